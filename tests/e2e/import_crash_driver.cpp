// skyfolio-import-crash-driver DATA_FOLDER
// Imports pictures into a catalogue the way the main window does (row and
// picture stored together) and runs the commands it reads from standard
// input, one per line:
//   import N   imports N generated pictures; prints the id of each as soon
//              as its import has returned
//   tidy       the start-up tidying of the Images folder; prints
//              "TIDIED <removed> <moved> <failures>"
//   check      checks every row against its picture and every picture
//              against its row; prints "BAD <what>" per fault, then
//              "CHECKED <rows> <files>"
//   quit       (or the end of the input) closes the catalogue and ends
// The import-crash test kills it during a stream of imports.

#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "base/folders.h"
#include "controls/picture_tools.h"
#include "db/catalogue_db.h"
#include "main/image_files.h"
#include "support/test_pictures.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

int Import(const std::string& dataFolder, long count) {
  // The check compares sizes only, so one picture serves every import.
  wxImage picture = PatternPicture(kWidth, kHeight);
  for (long n = 1; n <= count; ++n) {
    ImageRecord record;
    record.captureDate = "2024-03-09";
    record.name = "Crash import " + std::to_string(n);
    record.favorite = 'N';
    std::string reason;
    PictureWriter writer = [&](const std::string& path, std::string& why) {
      return SavePngAtomically(picture, path, why);
    };
    if (StoreImageWithPicture(record, dataFolder, writer, reason) != StoreOutcome::kStored) {
      std::fprintf(stderr, "import %ld failed: %s\n", n, reason.c_str());
      return 1;
    }
    std::printf("%d\n", record.id);
    std::fflush(stdout);
  }
  return 0;
}

int Check(const std::string& dataFolder) {
  std::set<int> rows;
  {
    ResultSet result = DbQuery("select id from image;");
    while (result.Next()) rows.insert(result.Int(0));
  }
  for (int id : rows) {
    wxImage picture;
    std::string reason;
    if (!LoadPictureQuietly(ImageFilePath(dataFolder, id), picture, reason)) {
      std::printf("BAD row %d: %s\n", id, reason.c_str());
    } else if (picture.GetWidth() != kWidth || picture.GetHeight() != kHeight) {
      std::printf("BAD row %d: picture of %dx%d\n", id, picture.GetWidth(), picture.GetHeight());
    }
  }
  int files = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fs::path(dataFolder) / "Images", error)) {
    if (entry.is_directory()) continue;
    ++files;
    const std::string name = entry.path().filename().string();
    const int id = IdOfPictureName(name);
    if (id == 0 || rows.count(id) == 0) std::printf("BAD file %s without a row\n", name.c_str());
  }
  std::printf("CHECKED %zu %d\n", rows.size(), files);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  wxInitializer toolkit;
  wxImage::AddHandler(new wxPNGHandler);
  const std::string dataFolder = argv[1];
  std::string errorText;
  if (DbConnect(dataFolder, errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::printf("CONNECTED\n");
  std::fflush(stdout);

  int status = 0;
  std::string line;
  while (status == 0 && std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "import") {
      long count = 0;
      words >> count;
      status = Import(dataFolder, count);
    } else if (command == "tidy") {
      TidyReport report = TidyImageFolder(dataFolder);
      std::printf("TIDIED %d %d %d\n", report.temporariesRemoved, report.orphansMoved, report.failures);
      std::fflush(stdout);
    } else if (command == "check") {
      status = Check(dataFolder);
    } else if (command == "quit") {
      break;
    } else if (!command.empty()) {
      std::fprintf(stderr, "unknown command: %s\n", command.c_str());
      status = 2;
    }
  }
  DbClose();
  return status;
}
