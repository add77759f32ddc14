/*
 * Chooses the values that an object lookup, a capture date or a picture's camera data give the
 * record's fields. The functions keep no state and change none of their arguments, so applying a
 * result is left to the caller. Where the camera data lacks a value, the import functions fall
 * back to the default passed in.
 */
#include "record/sky_fill.h"

#include <cstdio>

#include "base/text_util.h"
#include "controls/date_rules.h"
#include "sky/capture_moment.h"
#include "sky/object_catalogue.h"

// One source answers for all three fields: earlier images that give just a constellation keep
// their empty name, and the catalogue does not fill it.
ObjectFields FoundObjectFields(const ObjectFields& earlierImages, const SkyObject* catalogued) {
  // The user's own earlier naming of the same numbers beats the catalogue.
  if (!earlierImages.name.empty() || !earlierImages.constellation.empty()) return earlierImages;
  if (!catalogued) return {};
  return {catalogued->name, catalogued->type, catalogued->constellation};
}

ObjectFields FieldsToFill(const ObjectFields& current, const ObjectFields& found, LookupFill fill) {
  auto pick = [fill](const std::string& now, const std::string& value) {
    // Blanks alone count as empty here. With kReplace an empty found value still comes back empty,
    // so it does not clear the field.
    if (fill == LookupFill::kOnlyEmpty && !TrimWhite(now).empty()) return std::string();
    return value;
  };
  return {pick(current.name, found.name), pick(current.type, found.type),
          pick(current.constellation, found.constellation)};
}

int MatchingEntry(const std::vector<std::string>& entries, std::string_view value) {
  const std::string_view wanted = TrimWhite(value);
  if (wanted.empty()) return -1;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (EqualsNoCase(TrimWhite(entries[index]), wanted)) return static_cast<int>(index);
  }
  return -1;
}

std::optional<MoonPhase> MoonOnCaptureDate(std::string_view captureDate, const std::optional<LocalDateTime>& taken) {
  if (!IsValidDateText(captureDate, false)) return std::nullopt;
  CivilDate date;
  if (!ReadStoredDate(captureDate, date.year, date.month, date.day)) return std::nullopt;
  // A date the user changed is no longer the night the camera's time is from.
  if (taken && CaptureDateOf(*taken) == date) return MoonPhaseAt(SkyMoment(taken, date));
  // With `taken` at 2024-03-11 02:00 the capture date is 2024-03-10 and 02:00 is used; once the
  // date is changed to 2024-03-12, this takes midnight at the start of 2024-03-13.
  return MoonPhaseAt(EndOfDayMoment(date));
}

std::string ImportCaptureDate(const std::optional<CameraData>& camera, std::string_view fileDate) {
  if (!camera || !camera->taken) return std::string(fileDate);
  const CivilDate date = CaptureDateOf(*camera->taken);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string ImportExposureDefault(const std::optional<CameraData>& camera, std::string_view defaultExposure) {
  std::string text = camera ? ExposureText(camera->iso, camera->exposureSeconds) : std::string();
  if (text.empty()) return std::string(defaultExposure);
  return text;
}

int ImportCameraEntry(const std::vector<std::string>& entries, const std::optional<CameraData>& camera,
                      int defaultEntry) {
  if (!camera) return defaultEntry;
  const int named = MatchingEntry(entries, camera->model);
  // An unlisted or empty model gives -1, while 0 is a real match.
  return named >= 0 ? named : defaultEntry;
}

bool DateMayChoosePhase(int currentEntry, bool currentChosenByDate) { return currentEntry <= 0 || currentChosenByDate; }
