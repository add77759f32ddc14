#include "controls/file_name_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FileNameCase {
  std::string path;
  bool isImage;
};

TEST(FileNameRules, PictureExtensions) {
  const FileNameCase cases[] = {
      {"Moon.PNG", true},
      {"m42.Jpeg", true},
      {"frame.tiff", true},
      {"photo.pngx", true},
      {"/home/sky/M 31/stack.v2.JPG", true},
      {"C:\\Pictures\\ngc7000.bmp", true},
      {"M42_master.fits", true},
      {"light.FIT", true},
      {"dark.fts", true},
      {"stack.fits.fz", true},
      {"m42.fits[1]", true},
      {"notes.txt", false},
      {"archive.tar.gz", false},
      {"stack.fits.gz", false},
      {"photo.", false},
      {"/data/m31.v2/notes", false},  // a dot in a folder name makes the rest the extension
      {"gifted", true},               // without a dot the whole path counts
      {"notes", false},
      {"", false},
      // Any length the system takes: a long $TMPDIR makes every pasted path long.
      {std::string(251, 'a') + ".png", true},  // 255 bytes
      {std::string(252, 'a') + ".png", true},  // 256 bytes
      {std::string(100000, 'a') + ".png", true},
      {std::string(100000, 'a') + ".txt", false},
  };
  for (const FileNameCase& c : cases) {
    SCOPED_TRACE("path \"" + c.path.substr(0, 60) + "\" of " + std::to_string(c.path.size()) + " bytes");
    EXPECT_EQ(IsImageFileName(c.path), c.isImage);
  }
}

}  // namespace
