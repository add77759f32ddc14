// skyfolio-server-writer OPTION_FILE DATA_FOLDER TAG COUNT
// One workstation adding pictures: inserts COUNT image rows named "TAG n"
// on the server the option file names, each with its picture under its id
// in DATA_FOLDER/Images, stored together as the program's import does.
// Exits 0 when every row and picture was stored.

#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <string>

#include "controls/picture_tools.h"
#include "db/catalogue_db.h"
#include "main/image_files.h"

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
  int status = 0;
  for (int n = 0; n < count && status == 0; ++n) {
    ImageRecord record;
    record.name = tag + " " + std::to_string(n);
    record.captureDate = "2024-01-01";
    record.favorite = 'N';
    // The picture tells its row: its width is the id's last two digits plus
    // one. The id is known once the row is inserted, when the writer runs.
    PictureWriter writer = [&record](const std::string& path, std::string& why) {
      wxImage picture(1 + record.id % 100, 3);
      return SavePngAtomically(picture, path, why);
    };
    std::string reason;
    if (StoreImageWithPicture(record, location.dataFolder, writer, reason) != StoreOutcome::kStored) {
      std::fprintf(stderr, "image %d: %s: %s\n", n, reason.c_str(), mysql_error(DbHandle()));
      status = 1;
    }
  }
  DbClose();
  return status;
}
