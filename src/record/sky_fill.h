#pragma once
/// What the record dialog takes from the sky data: the object's fields from
/// its catalogue numbers and the Moon's phase from the capture date.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// The Moon for a picture of `captureDate` (yyyy-mm-dd) whose file gives no
/// time: local midnight at the end of that day. Nothing for a text that is
/// not a date.
std::optional<MoonPhase> MoonOnCaptureDate(std::string_view captureDate);

/// Whether the date may choose the phase entry: only over the empty entry
/// or one it chose itself; one the user picked, stored or copied stays.
bool DateMayChoosePhase(int currentEntry, bool currentChosenByDate);
