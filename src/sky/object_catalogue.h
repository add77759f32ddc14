#pragma once
/// The built-in catalogue of NGC, IC, Messier and Caldwell objects, read
/// from the file the build makes from the OpenNGC data (sky_objects.tsv,
/// beside the program as the schema is).

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sky/designation.h"

/// The object catalogue's file name in the program folder.
inline constexpr const char* kObjectCatalogueFileName = "sky_objects.tsv";

/// The credit the data's licence (CC BY-SA 4.0) asks for wherever the
/// catalogue is shipped or shown.
inline constexpr const char* kObjectCatalogueCredit =
    "Object names and positions from OpenNGC, by Mattia Verga,\nunder the Creative Commons BY-SA 4.0 licence.";

struct SkyObject {
  /// Every number the object goes by, its own first (NGC 224, then M 31).
  std::vector<Designation> designations;
  /// Empty when the object has no name in common use.
  std::string name;
  /// One of the program's object types ("Galaxy", "Open Cluster", ...).
  std::string type;
  /// The IAU abbreviation ("And"); empty when the data gives none.
  std::string constellation;
  /// J2000, in degrees.
  double rightAscension = 0;
  double declination = 0;
  /// Arc-minutes and degrees, each when the data has it.
  std::optional<double> majorAxis;
  std::optional<double> minorAxis;
  std::optional<double> positionAngle;
};

class ObjectCatalogue {
 public:
  /// Nothing is read until the first lookup.
  explicit ObjectCatalogue(std::string path);

  /// The object named by the first designation in `text` ("M 42, M 43" is
  /// M 42), or nullptr: no designation, one the catalogue lacks, or a file
  /// that could not be loaded (see ErrorText).
  const SkyObject* Lookup(std::string_view text);
  const SkyObject* Find(const Designation& designation);

  /// Objects whose name holds `part`, compared without regard to case, in
  /// the file's order (NGC, IC, then the others by number).
  std::vector<const SkyObject*> ObjectsNamed(std::string_view part);

  /// Loads the file now if it is not loaded yet. Returns 0 when the
  /// catalogue is usable, 1 when the file is missing or broken.
  int Load();

  /// Why the file could not be loaded; empty when it was.
  const std::string& ErrorText();

  /// The whole catalogue, in the file's order (empty when not loadable).
  const std::vector<SkyObject>& Objects();

 private:
  int ReadFile();

  std::string path_;
  std::once_flag loaded_;
  int status_ = 1;
  std::string errorText_;
  std::vector<SkyObject> objects_;
  // The names folded to lower case, for ObjectsNamed.
  std::vector<std::string> foldedNames_;
  std::unordered_map<int, std::size_t> index_;
};

/// The catalogue file in `programFolder`.
std::string ObjectCataloguePath(const std::string& programFolder);
