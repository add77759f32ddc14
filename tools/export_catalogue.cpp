// Takes a whole catalogue out into open formats:
//   skyfolio-export DATA_FOLDER OUT_FOLDER [--copy]
// OUT_FOLDER must be missing or empty; it receives catalogue.json, images.csv
// and Images/ (hard links where the file system allows, copies with --copy
// or elsewhere). A catalogue that a running program holds is refused.

#include <cstdio>
#include <cstring>
#include <string>

#include "db/catalogue_db.h"
#include "transfer/catalogue_transfer.h"

int main(int argc, char** argv) {
  bool forceCopies = argc == 4 && std::strcmp(argv[3], "--copy") == 0;
  if (argc != 3 && !forceCopies) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER OUT_FOLDER [--copy]\n", argv[0]);
    return 2;
  }
  std::string dataFolder = argv[1];
  std::string outFolder = argv[2];
  if (!IsUsableExportFolder(outFolder)) {
    std::fprintf(stderr, "The folder '%s' is not empty; an export needs an empty folder.\n", outFolder.c_str());
    return 1;
  }
  std::string errorText;
  if (DbConnect(dataFolder, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  ExportOptions options;
  options.forceCopies = forceCopies;
  ExportSummary summary;
  int status = ExportCatalogue(DbHandle(), dataFolder, outFolder, options, summary, errorText);
  DbClose();
  if (status != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::fputs(ExportSummaryText(summary, outFolder).c_str(), stdout);
  return 0;
}
