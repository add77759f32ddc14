/*
 * Builds the record proposed for each found picture, filling its fields from the first source that
 * has a usable value. ReadImportChoices gathers the lists and defaults beforehand. ProposeAll then
 * loads the catalogue and lets several threads read each file's metadata and pass it to
 * ProposeRecord. The threads share the choices, the catalogue and the name index, while each
 * result goes to its own slot. Within a record the order matters: the Moon needs the date, and the
 * tick judges the finished record.
 */
#include "archive/proposed_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exiv2/exiv2.hpp>
#include <system_error>
#include <thread>

#include "base/text_util.h"
#include "controls/date_rules.h"
#include "db/equipment_store.h"
#include "db/settings_store.h"
#include "fits/fits_reader.h"
#include "record/capture_settings.h"
#include "record/sky_fill.h"
#include "sky/camera_data.h"
#include "sky/constellation.h"
#include "sky/object_catalogue.h"

namespace {

// The exposure and name fields' limits as the record dialog sets them.
constexpr std::size_t kExposureChars = 255;
constexpr std::size_t kNameChars = 31;

std::string DateText(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// The entry of `entries` that `value` names, spelt as the entry is; else
// `fallback` as it is (a default the list has lost still shows, as in the
// record dialog).
std::string ChosenEntry(const std::vector<std::string>& entries, std::string_view value, std::string_view fallback) {
  const int found = MatchingEntry(entries, value);
  return found < 0 ? std::string(fallback) : entries[static_cast<std::size_t>(found)];
}

std::vector<std::string> Descriptions(const std::vector<ScopeChoice>& scopes) {
  std::vector<std::string> descriptions;
  for (const ScopeChoice& scope : scopes) descriptions.push_back(scope.description);
  return descriptions;
}

struct ObjectFound {
  Designation designation;
  const SkyObject* object = nullptr;
  std::string name;  // a name the file gives that the catalogue does not know
};

// An object text in the metadata settles the matter: the path's names are not consulted once it is
// more than white space, even if the catalogue does not know it. The text is tried as a
// designation, then as a common name, and is otherwise kept as a plain name without a designation.
ObjectFound ObjectOf(const FoundPicture& file, const std::string& rootName, const PictureMetadata& metadata,
                     ObjectCatalogue& catalogue, const CommonNameIndex& names) {
  auto find = [&catalogue](const Designation& designation) { return catalogue.Find(designation); };
  const std::string_view named = TrimWhite(metadata.object);
  if (!named.empty()) {
    if (Designation designation = FindDesignation(named)) return {designation, find(designation), {}};
    if (const SkyObject* object = names.Find(named)) {
      // The first designation is the starting value and a Messier number replaces it, so an object
      // listed as NGC 224 and M 31 is filed as M 31. An object without designations keeps the
      // empty one.
      Designation designation = object->designations.empty() ? Designation{} : object->designations.front();
      for (const Designation& each : object->designations)
        if (each.catalogue == SkyCatalogue::kMessier) designation = each;
      return {designation, object, {}};
    }
    return {{}, nullptr, std::string(named)};
  }
  const ObjectFromNames fromNames = FindObjectInPath(file.shownPath, rootName, names, find);
  return {fromNames.designation, fromNames.object, {}};
}

}  // namespace

PictureMetadata ReadPictureMetadata(const std::string& path) {
  PictureMetadata metadata;
  // The file's name decides the reader: a FITS name whose header cannot be read gives empty
  // metadata and is not tried as a camera file.
  if (IsFitsFileName(path)) {
    const std::optional<FitsHeader> header = ReadFitsHeader(path);
    if (!header) return metadata;
    FitsRecordValues values = RecordValuesOf(*header);
    metadata.taken = values.taken;
    // The bare date is kept only when there is no full time, so a FITS file never hands on both.
    if (!values.taken) metadata.captureDate = std::move(values.captureDate);
    metadata.exposure = std::move(values.exposure);
    metadata.camera = std::move(values.camera);
    metadata.scope = std::move(values.scope);
    metadata.filter = std::move(values.filter);
    // OBJECT as the header writes it: the designation is found again with
    // the catalogue's name, type and constellation.
    metadata.object = values.catalogNumbers.empty() ? std::move(values.name) : std::move(values.catalogNumbers);
    metadata.position = values.position;
    metadata.aperture = values.aperture;
    metadata.focalLength = values.focalLength;
    return metadata;
  }
  if (const std::optional<CameraData> camera = ReadCameraData(path)) {
    metadata.taken = camera->taken;
    metadata.exposure = ExposureText(camera->iso, camera->exposureSeconds);
    metadata.camera = camera->model;
  }
  return metadata;
}

ImportChoices ReadImportChoices(std::string defaultScope, std::string defaultCamera, std::string defaultFilter,
                                std::string defaultExposure) {
  ImportChoices choices;
  choices.types = ReadSettingsList("type", true);
  choices.constellations = ReadSettingsList("constellation", true);
  for (const std::string& description : ReadTableColumn("scope", "description", true)) {
    ScopeChoice scope;
    scope.description = description;
    // The optics are looked up once per scope here, so ProposeRecord can take them from the list
    // for every picture.
    ScopeLookupByDescription(description, scope.aperture, scope.focalLength, scope.fRatio);
    choices.scopes.push_back(std::move(scope));
  }
  choices.cameras = ReadTableColumn("camera", "description", true);
  choices.filters = ReadSettingsList("filter", true);
  choices.defaultScope = std::move(defaultScope);
  choices.defaultCamera = std::move(defaultCamera);
  choices.defaultFilter = std::move(defaultFilter);
  choices.defaultExposure = std::move(defaultExposure);
  return choices;
}

std::optional<LocalDateTime> EarliestFileTime(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  // A file copied today that kept its modification time from 2019 gives the 2019 time. st_ctime is
  // the last change of the inode, not the creation, so it can be later than the modification time.
  const std::time_t earliest = std::min({status.st_atime, status.st_mtime, status.st_ctime});
  return LocalDateTimeOf(earliest);
}

ProposedPicture ProposeRecord(const FoundPicture& file, const std::string& rootName, const PictureMetadata& metadata,
                              const ImportChoices& choices, ObjectCatalogue& catalogue, const CommonNameIndex& names) {
  ProposedPicture picture;
  picture.file = file;
  ImageRecord& record = picture.record;

  // File times are the last resort, used when the metadata has neither a time nor a date. A bare
  // date is copied as it stands and leaves picture.taken unset, so the Moon is then worked out
  // without a time of day.
  if (metadata.taken || metadata.captureDate.empty()) {
    picture.taken = metadata.taken ? metadata.taken : EarliestFileTime(file.path);
    if (picture.taken) record.captureDate = DateText(CaptureDateOf(*picture.taken));
  } else {
    record.captureDate = metadata.captureDate;
  }

  const ObjectFound found = ObjectOf(file, rootName, metadata, catalogue, names);
  if (found.designation) record.catalogNumbers = DisplayDesignation(found.designation);
  if (found.object) {
    record.name = found.object->name;
    // The empty fallback leaves the field blank when the list lacks the catalogue's type; the
    // constellation below is treated the same way.
    record.type = ChosenEntry(choices.types, found.object->type, {});
    record.constellation = ChosenEntry(choices.constellations, found.object->constellation, {});
  } else if (!found.name.empty()) {
    // A header's OBJECT may say more than the field holds.
    record.name = std::string(Utf8FirstChars(found.name, kNameChars));
  }
  // Blank here covers two cases: no object was identified, or its constellation is not in the
  // list. The position is then the second chance, and its answer must match the list too.
  if (record.constellation.empty() && metadata.position) {
    record.constellation = ChosenEntry(
        choices.constellations, ConstellationAt(metadata.position->rightAscension, metadata.position->declination), {});
  }

  // The header's scope counts only if it matches an entry. A default that is no longer in the list
  // is still used as text, but the loop below then finds no optics for it.
  const std::string scope = ChosenEntry(Descriptions(choices.scopes), metadata.scope, choices.defaultScope);
  record.scope = scope;
  for (const ScopeChoice& choice : choices.scopes) {
    if (choice.description != scope) continue;
    record.aperture = choice.aperture;
    record.focalLength = choice.focalLength;
    record.fRatio = choice.fRatio;
    break;
  }
  // The header's optics serve only a record with no scope at all, so they never mix with the
  // values of a named telescope.
  if (scope.empty()) {
    record.aperture = metadata.aperture;
    record.focalLength = metadata.focalLength;
    // Both values must be positive, which also rules out a division by zero. For 1000 mm and 203
    // mm, 10.0 * 1000 / 203 is 49.26, rounded to 49, giving 4.9; the 10.0 keeps the division from
    // being done in integers.
    if (metadata.aperture > 0 && metadata.focalLength > 0) {
      // To a tenth, as the record dialog writes it.
      record.fRatio = static_cast<float>(std::round(10.0 * metadata.focalLength / metadata.aperture) / 10.0);
    }
  }
  record.camera = ChosenEntry(choices.cameras, metadata.camera, choices.defaultCamera);
  record.filter = ChosenEntry(choices.filters, metadata.filter, choices.defaultFilter);
  // This picks only the fallback handed to ReadCaptureSettings, not yet the final exposure.
  const std::string& exposureDefault = metadata.exposure.empty() ? choices.defaultExposure : metadata.exposure;
  record.exposure = ReadCaptureSettings(file.path, exposureDefault, kExposureChars);
  record.favorite = 'N';

  // The date and time must be settled before this point, since both are passed on. Without a
  // result the phase field is left untouched.
  if (const std::optional<MoonPhase> moon = MoonOnCaptureDate(record.captureDate.str(), picture.taken)) {
    record.phaseOfMoon = MoonPhaseEntry(moon->illuminated);
  }
  // importedBefore still has its initial false here, so this first tick reflects the record's
  // checks alone.
  picture.ticked = MayBeTicked(picture);
  return picture;
}

std::vector<ProposedPicture> ProposeAll(const FolderWalk& walk, const std::string& rootName,
                                        const ImportChoices& choices, ObjectCatalogue& catalogue, unsigned workers) {
  catalogue.Load();  // once, before the threads share it
  // Reading files side by side is safe in the EXIF library once its XMP
  // parser is set up, which is not: done here, before the threads.
  Exiv2::XmpParser::initialize();
  // The index stores pointers into the list it is given, so it is built after Load, and that list
  // must stay in place while the threads use the index.
  const CommonNameIndex names(catalogue.Objects());
  // All slots exist before the threads start, so the vector never reallocates under them, and
  // writing by index keeps the walk's order without a lock.
  std::vector<ProposedPicture> proposed(walk.pictures.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic next++ hands each index to one thread. With three pictures and two threads, 0, 1
    // and 2 are worked on, while 3 and 4 end the two loops.
    for (std::size_t index = next++; index < walk.pictures.size(); index = next++) {
      const FoundPicture& file = walk.pictures[index];
      proposed[index] = ProposeRecord(file, rootName, ReadPictureMetadata(file.path), choices, catalogue, names);
    }
  };
  std::vector<std::thread> helpers;
  // Counting starts at 1 because the calling thread works too: four workers mean three helpers,
  // and 0 or 1 means none.
  for (unsigned n = 1; n < workers; ++n) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // Failing to start a thread costs only speed: the helpers already running and the calling
      // thread draw from the same counter until every picture is taken.
      break;
    }
  }
  work();
  // work() returns when no index is left, but a helper may still be busy with its last file. The
  // join must come before the result is returned and the locals that the lambda refers to are
  // gone.
  for (std::thread& helper : helpers) helper.join();
  return proposed;
}

std::string RecordProblem(const ImageRecord& record) {
  if (!IsValidDateText(record.captureDate.str(), false)) return "You must enter a valid date!";
  // Trimming makes a field of blanks count as empty. The date is checked first, so a record with
  // both problems reports the date.
  if (TrimWhite(record.catalogNumbers.str()).empty() && TrimWhite(record.name.str()).empty()) {
    return "Please provide either a name or a catalog number!";
  }
  return {};
}

bool MayBeTicked(const ProposedPicture& picture) {
  return !picture.importedBefore && RecordProblem(picture.record).empty();
}
