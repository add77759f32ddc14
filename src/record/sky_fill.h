#pragma once
/// What the record dialog takes from the sky data: the object's fields from
/// its catalogue numbers and the Moon's phase from the capture date.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/camera_data.h"
#include "sky/moon_phase.h"

struct SkyObject;

/// An object's fields as the record holds them (plain text).
struct ObjectFields {
  std::string name;
  std::string type;
  std::string constellation;
};

/// What an object lookup found: the earlier images' answer when they gave
/// a name or a constellation, else the catalogue's object (may be null).
ObjectFields FoundObjectFields(const ObjectFields& earlierImages, const SkyObject* catalogued);

/// How a lookup treats the fields it finds.
enum class LookupFill {
  kReplace,    ///< the user asked for it: every found value goes in
  kOnlyEmpty,  ///< it runs by itself: typed values stay
};

/// The values to put into the fields; an empty one leaves its field alone.
ObjectFields FieldsToFill(const ObjectFields& current, const ObjectFields& found, LookupFill fill);

/// The entry of `entries` that `value` names, ignoring case and blanks at
/// either end; -1 when none does (a read-only list takes nothing else).
int MatchingEntry(const std::vector<std::string>& entries, std::string_view value);

/// The Moon for a picture of `captureDate` (yyyy-mm-dd): at the file's own
/// time `taken` while the date is still the one that time gives, else at
/// local midnight at the end of that day. Nothing for a text that is not a
/// date.
std::optional<MoonPhase> MoonOnCaptureDate(std::string_view captureDate,
                                           const std::optional<LocalDateTime>& taken = std::nullopt);

/// The capture date an import starts with (yyyy-mm-dd): the camera's own
/// time by the night's rule when the file gives one, else `fileDate` (the
/// date of the file times).
std::string ImportCaptureDate(const std::optional<CameraData>& camera, std::string_view fileDate);

/// The exposure an import starts with when the picture has no camera-settings
/// file: the camera's ISO and exposure time when the file gives either, else
/// the import defaults' `defaultExposure`.
std::string ImportExposureDefault(const std::optional<CameraData>& camera, std::string_view defaultExposure);

/// The camera entry an import starts with: the entry the camera's model
/// names (ignoring case and outer blanks), else `defaultEntry`.
int ImportCameraEntry(const std::vector<std::string>& entries, const std::optional<CameraData>& camera,
                      int defaultEntry);

/// Whether the date may choose the phase entry: only over the empty entry
/// or one it chose itself; one the user picked, stored or copied stays.
bool DateMayChoosePhase(int currentEntry, bool currentChosenByDate);
