/*
 * Reads a tab-separated catalogue of sky objects once, on first use, and answers lookups by
 * designation or by part of a name. The queries go through Load, which runs ReadFile a single time
 * and keeps its status, so a failed read is not tried again. ReadFile builds the objects and their
 * index in locals and moves them into the members only when the whole file is good. The pointers
 * handed out point into objects_, which does not change after that load, so they last as long as
 * the catalogue.
 */
#include "sky/object_catalogue.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

#include "base/folders.h"

namespace {

constexpr std::size_t kFieldCount = 9;

// One key per designation: catalogue numbers stay below a million.
int IndexKey(const Designation& designation) {
  // The catalogue's enum value fills the millions: value 2 with number 224 gives 2000224. A number
  // of a million or more would run into the next catalogue's keys.
  return static_cast<int>(designation.catalogue) * 1000000 + designation.number;
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// The views point into the text behind `line` and must not outlive it. Empty fields are kept, so
// "a,,b" gives three, and blank columns at the end of a line still count towards kFieldCount.
std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// A plain decimal, whole field: from_chars reads it the same under any locale.
bool ReadDecimal(std::string_view field, double& value) {
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  auto [stop, error] = std::from_chars(field.data(), end, value);
  // For "12x" from_chars succeeds with 12 and stops at the x; comparing `stop` with the end
  // refuses it.
  return error == std::errc() && stop == end;
}

// An empty field succeeds and leaves `value` unset; text that is not a plain decimal fails.
bool ReadOptionalDecimal(std::string_view field, std::optional<double>& value) {
  if (field.empty()) return true;
  double read = 0;
  if (!ReadDecimal(field, read)) return false;
  value = read;
  return true;
}

// Fills `object` while checking, so after false it may be half filled and must be dropped.
bool ReadObject(std::string_view line, SkyObject& object) {
  std::vector<std::string_view> fields = SplitFields(line, '\t');
  if (fields.size() != kFieldCount) return false;
  for (std::string_view text : SplitFields(fields[0], ',')) {
    Designation designation = ParseCompactDesignation(text);
    if (!designation) return false;
    object.designations.push_back(designation);
  }
  object.name = fields[1];
  object.type = fields[2];
  object.constellation = fields[3];
  // Right ascension leaves out 360, which is the same direction as 0, while declination takes in
  // both poles. A NaN, which from_chars can read, fails these range tests too.
  return !object.type.empty() && ReadDecimal(fields[4], object.rightAscension) &&
         ReadDecimal(fields[5], object.declination) && object.rightAscension >= 0 && object.rightAscension < 360 &&
         object.declination >= -90 && object.declination <= 90 && ReadOptionalDecimal(fields[6], object.majorAxis) &&
         ReadOptionalDecimal(fields[7], object.minorAxis) && ReadOptionalDecimal(fields[8], object.positionAngle);
}

}  // namespace

ObjectCatalogue::ObjectCatalogue(std::string path) : path_(std::move(path)) {}

int ObjectCatalogue::Load() {
  // Threads that arrive together wait here until the one read is finished.
  std::call_once(loaded_, [this] { status_ = ReadFile(); });
  return status_;
}

int ObjectCatalogue::ReadFile() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    errorText_ = "Unable to read the object catalogue '" + path_ + "'.";
    return 1;
  }
  std::vector<SkyObject> objects;
  std::unordered_map<int, std::size_t> index;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    SkyObject object;
    bool read = ReadObject(line, object);
    if (read) {
      // objects.size() is the place this object is about to take. emplace refuses a key that is
      // already there, so a designation listed twice counts as damage.
      for (const Designation& designation : object.designations)
        if (!index.emplace(IndexKey(designation), objects.size()).second) read = false;
    }
    if (!read) {
      errorText_ = "The object catalogue '" + path_ + "' is damaged at line " + std::to_string(lineNumber) + ".";
      return 1;
    }
    objects.push_back(std::move(object));
  }
  // getline ends the loop both at the end of the file and on a read error; bad() tells the two
  // apart.
  if (in.bad()) {
    errorText_ = "Unable to read the object catalogue '" + path_ + "'.";
    return 1;
  }
  if (objects.empty()) {
    errorText_ = "The object catalogue '" + path_ + "' holds no objects.";
    return 1;
  }
  objects_ = std::move(objects);
  index_ = std::move(index);
  foldedNames_.reserve(objects_.size());
  // Entry i belongs to objects_[i]; empty names are kept so that the two stay in step for
  // ObjectsNamed.
  for (const SkyObject& object : objects_) foldedNames_.push_back(FoldCase(object.name));
  return 0;
}

const SkyObject* ObjectCatalogue::Find(const Designation& designation) {
  if (!designation || Load() != 0) return nullptr;
  auto found = index_.find(IndexKey(designation));
  return found == index_.end() ? nullptr : &objects_[found->second];
}

const SkyObject* ObjectCatalogue::Lookup(std::string_view text) { return Find(FindDesignation(text)); }

std::vector<const SkyObject*> ObjectCatalogue::ObjectsNamed(std::string_view part) {
  std::vector<const SkyObject*> named;
  if (Load() != 0) return named;
  // An empty `part` is found in every string, so it returns every object that has a name.
  std::string folded = FoldCase(part);
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (!foldedNames_[i].empty() && foldedNames_[i].find(folded) != std::string::npos) named.push_back(&objects_[i]);
  return named;
}

const std::string& ObjectCatalogue::ErrorText() {
  Load();
  return errorText_;
}

const std::vector<SkyObject>& ObjectCatalogue::Objects() {
  Load();
  return objects_;
}

std::string ObjectCataloguePath(const std::string& programFolder) {
  return JoinPath(programFolder, kObjectCatalogueFileName);
}
