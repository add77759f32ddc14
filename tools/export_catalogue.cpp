// Takes a whole catalogue out into open formats:
//   skyfolio-export DATA_FOLDER OUT_FOLDER [--copy]
// DATA_FOLDER is the embedded catalogue's folder, or a working folder whose
// Skyfolio.ini says where the catalogue lives (a MariaDB server included).
// OUT_FOLDER must be missing or empty; it receives catalogue.json, images.csv
// and Images/ (hard links where the file system allows, copies with --copy
// or elsewhere). A catalogue that a running program holds is refused.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/version.h"
#include "db/catalogue_db.h"
#include "db/catalogue_location.h"
#include "transfer/catalogue_transfer.h"

namespace {

// The catalogue as the folder's Skyfolio.ini places it, as the program would
// find it when started there; a folder without one is an embedded catalogue.
CatalogueLocation LocateCatalogue(const std::string& folder) {
  namespace fs = std::filesystem;
  CatalogueLocation location;
  location.dataFolder = folder;
  // The program's own INI name, looked for in the given folder rather than the working one.
  const fs::path iniPath = fs::path(folder) / fs::path(kIniFileName).filename();
  std::error_code ignored;
  if (!fs::is_regular_file(iniPath, ignored)) return location;
  IniFile ini(iniPath.string());
  if (ini.Load() != 0) return location;
  std::vector<std::string> warnings;
  location = ReadCatalogueLocation(ini, folder, warnings);
  for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  // The program reads a relative folder from where it runs: the working folder.
  if (fs::path(location.dataFolder).is_relative())
    location.dataFolder = (fs::path(folder) / location.dataFolder).string();
  return location;
}

}  // namespace

int main(int argc, char** argv) {
  bool forceCopies = argc == 4 && std::strcmp(argv[3], "--copy") == 0;
  if (argc != 3 && !forceCopies) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER OUT_FOLDER [--copy]\n", argv[0]);
    return 2;
  }
  const CatalogueLocation location = LocateCatalogue(argv[1]);
  const std::string& dataFolder = location.dataFolder;
  std::string outFolder = argv[2];
  if (!IsUsableExportFolder(outFolder)) {
    std::fprintf(stderr, "The folder '%s' is not empty; an export needs an empty folder.\n", outFolder.c_str());
    return 1;
  }
  std::string errorText;
  if (DbConnect(location, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  ExportOptions options;
  options.forceCopies = forceCopies;
  ExportSummary summary;
  int status = 0;
  {
    // Reading a large catalogue may rightly take longer than a statement may.
    DbUnlimitedWait longWork;
    status = ExportCatalogue(DbHandle(), dataFolder, outFolder, options, summary, errorText);
  }
  DbClose();
  if (status != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::fputs(ExportSummaryText(summary, outFolder).c_str(), stdout);
  return 0;
}
