// skyfolio-server-writer OPTION_FILE DATA_FOLDER TAG COUNT
// One workstation adding pictures: inserts COUNT image rows named "TAG n"
// through the program's store, on the server the option file names, and
// writes each row's picture under its id in DATA_FOLDER/Images the way the
// program does. Exits 0 when every row and picture was stored.

#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/folders.h"
#include "controls/picture_tools.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s OPTION_FILE DATA_FOLDER TAG COUNT\n", argv[0]);
    return 2;
  }
  wxInitializer toolkit;
  wxImage::AddHandler(new wxPNGHandler);
  CatalogueLocation location;
  location.server = true;
  location.optionFile = argv[1];
  location.dataFolder = argv[2];
  std::string tag = argv[3];
  int count = std::stoi(argv[4]);
  std::string errorText;
  if (DbConnect(location, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::filesystem::create_directories(std::filesystem::path(location.dataFolder) / "Images");
  int status = 0;
  for (int n = 0; n < count && status == 0; ++n) {
    ImageRecord record;
    record.name = tag + " " + std::to_string(n);
    record.captureDate = "2024-01-01";
    record.favorite = 'N';
    if (ImageInsert(record) != 0) {
      std::fprintf(stderr, "insert %d failed: %s\n", n, mysql_error(DbHandle()));
      status = 1;
      break;
    }
    // The picture tells its row: its width is the id's last two digits plus one.
    wxImage picture(1 + record.id % 100, 3);
    std::string reason;
    if (!SavePngAtomically(picture, ImageFilePath(location.dataFolder, record.id), reason)) {
      std::fprintf(stderr, "picture %d: %s\n", record.id, reason.c_str());
      status = 1;
    }
  }
  DbClose();
  return status;
}
