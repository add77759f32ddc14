// skyfolio-archive-import-driver DATA_FOLDER ARCHIVE_FOLDER
// Imports every picture of ARCHIVE_FOLDER into the catalogue in DATA_FOLDER
// as the folder import does (records proposed, pictures prepared on every
// core, rows stored in order) and prints the id of each row once it is
// stored. The kill test ends it with SIGKILL part-way.

#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "archive/archive_import.h"
#include "archive/archive_picture.h"
#include "archive/folder_walk.h"
#include "controls/file_name_rules.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER ARCHIVE_FOLDER\n", argv[0]);
    return 2;
  }
  wxInitializer toolkit;
  wxInitAllImageHandlers();
  const std::string dataFolder = argv[1];
  std::string errorText;
  if (DbConnect(dataFolder, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  const FolderWalk walk = WalkPictureFolder(argv[2], [](std::string_view name) { return IsImageFileName(name); });
  std::vector<ArchiveItem> items;
  for (const FoundPicture& picture : walk.pictures) {
    ArchiveItem item;
    item.sourcePath = picture.path;
    item.shownPath = picture.shownPath;
    item.record.captureDate = "2024-03-09";
    item.record.name = picture.shownPath;
    items.push_back(std::move(item));
  }
  std::unordered_set<std::string> known;
  ImageReadSourceHashes(known);
  int status = 0;
  {
    ArchiveImport import(std::move(items), dataFolder, std::move(known), PrepareArchivePicture,
                         ArchiveImport::WorkersForThisMachine());
    std::size_t printed = 0;
    while (import.StoreNext(std::chrono::milliseconds(50))) {
      const auto& ids = import.Summary().storedIds;
      for (; printed < ids.size(); ++printed) {
        std::printf("%d\n", ids[printed]);
        std::fflush(stdout);
      }
    }
    if (import.Summary().failed != 0) status = 1;
  }
  DbClose();
  return status;
}
