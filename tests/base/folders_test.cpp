/*
 * Checks how the program works out its folders: its own from the path of the executable, the
 * picture files from a data folder and an id, and the import dialog's start folder from settings,
 * environment and the desktop's user-dirs.dirs. The tests that depend on the environment set HOME
 * and the XDG variables through ScopedVariable and build their folders in a TempFolder, so the
 * user's own setup does not decide the result.
 */
#include "base/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scoped_state.h"
#include "support/temp_folder.h"

namespace {

// The file name goes first, then a trailing build folder: "/dev/Skyfolio/vc_mswud/Skyfolio"
// becomes "/dev/Skyfolio". A path without a slash comes back whole.
TEST(Folders, ApplicationFolderCutsBuildFoldersAndFileName) {
  EXPECT_EQ(ApplicationFolderFromExecutable("/opt/stars/Skyfolio"), "/opt/stars");
  EXPECT_EQ(ApplicationFolderFromExecutable("/dev/Skyfolio/vc_mswu/Skyfolio"), "/dev/Skyfolio");
  EXPECT_EQ(ApplicationFolderFromExecutable("/dev/Skyfolio/vc_mswud/Skyfolio"), "/dev/Skyfolio");
  EXPECT_EQ(ApplicationFolderFromExecutable("Skyfolio"), "Skyfolio");
}

// Five digits is a minimum: 7 is padded to 00007, while 123456 is not cut.
TEST(Folders, ImageFilesAreNamedWithFiveOrMoreDigits) {
  EXPECT_EQ(ImageFilePath("/data", 7), "/data/Images/00007.png");
  EXPECT_EQ(ImageFilePath("/data", 42), "/data/Images/00042.png");
  EXPECT_EQ(ImageFilePath("/data", 123456), "/data/Images/123456.png");
}

// The import's file dialog must not open in the working folder, among the
// catalogue's own files: it starts in the last import's folder, else the
// pictures folder, else home.
TEST(Folders, TheImportDialogStartsInTheLastFolderThenPicturesThenHome) {
  TempFolder root;
  namespace fs = std::filesystem;
  const std::string home = root.Join("home");
  const std::string last = root.Join("last import");
  const std::string pictures = JoinPath(home, "Bilder");
  const std::string environmentPictures = root.Join("Pictures from the environment");
  for (const std::string& folder : {home, last, pictures, environmentPictures}) fs::create_directories(folder);
  fs::create_directories(JoinPath(home, ".config"));
  std::ofstream(JoinPath(home, ".config/user-dirs.dirs"))
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const std::string missing = root.Join("missing");
  const std::string configHome = root.Join("config");
  fs::create_directories(configHome);
  // This second user-dirs.dirs names another folder than the one in ~/.config, so the result tells
  // which of the two was read.
  std::ofstream(JoinPath(configHome, "user-dirs.dirs")) << "XDG_PICTURES_DIR=\"" << last << "\"\n";

  // A last import folder counts only if it exists and is a folder. A pictures folder set in the
  // environment wins over user-dirs.dirs even when it is missing: the last row goes straight to
  // home, although ~/.config still names the existing "Bilder".
  const struct {
    const char* name;
    std::string lastImport;
    const char* environmentPictures;  // XDG_PICTURES_DIR; nullptr: unset
    const char* configHome;           // XDG_CONFIG_HOME; nullptr: unset
    std::string expected;
  } cases[] = {
      {"last import's folder", last, nullptr, nullptr, last},
      {"no last import: user-dirs.dirs in ~/.config", "", nullptr, nullptr, pictures},
      {"last folder gone", root.Join("gone"), nullptr, nullptr, pictures},
      {"last import names a file", JoinPath(home, ".config/user-dirs.dirs"), nullptr, nullptr, pictures},
      {"pictures from the environment", "", environmentPictures.c_str(), nullptr, environmentPictures},
      {"user-dirs.dirs in XDG_CONFIG_HOME", "", nullptr, configHome.c_str(), last},
      {"pictures folder missing: home", "", missing.c_str(), nullptr, home},
  };
  ScopedVariable homeVariable("HOME", home.c_str());
  for (const auto& c : cases) {
    // Both variables are set or unset anew for each row, so nothing carries over from the row
    // before or from the shell.
    ScopedVariable picturesVariable("XDG_PICTURES_DIR", c.environmentPictures);
    ScopedVariable configVariable("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(ImportStartFolder(c.lastImport), c.expected) << c.name;
  }

  // Without any user-dirs.dirs the pictures folder is unknown.
  fs::remove(JoinPath(home, ".config/user-dirs.dirs"));
  ScopedVariable picturesVariable("XDG_PICTURES_DIR", nullptr);
  ScopedVariable configVariable("XDG_CONFIG_HOME", nullptr);
  // The "Bilder" folder still exists under home, but no setting names it any more, so it is not
  // guessed.
  EXPECT_EQ(UserPicturesFolder(), "");
  EXPECT_EQ(ImportStartFolder(""), home);
}

// $HOME is replaced only as a whole word, so "$HOMEWORK/x" gives nothing. The value must be quoted
// and absolute. The folder need not exist: "Pictures" is never created here, yet its path is
// returned.
TEST(Folders, PicturesFolderLinesOfUserDirs) {
  TempFolder home;
  ScopedVariable homeVariable("HOME", home.Path().c_str());
  ScopedVariable picturesVariable("XDG_PICTURES_DIR", nullptr);
  ScopedVariable configVariable("XDG_CONFIG_HOME", home.Path().c_str());
  const struct {
    const char* line;
    std::string expected;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"", JoinPath(home.Path(), "Pictures")},
      {"  XDG_PICTURES_DIR=\"/srv/astro photos\"  ", "/srv/astro photos"},
      {"XDG_PICTURES_DIR=\"$HOME\"", home.Path()},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", ""},
      {"XDG_PICTURES_DIR=\"relative/x\"", ""},
      {"XDG_PICTURES_DIR=$HOME/unquoted", ""},
      {"# XDG_PICTURES_DIR=\"/commented\"", ""},
  };
  for (const auto& c : cases) {
    // Truncating leaves just this row's line in the file, so an earlier row cannot answer for it.
    std::ofstream(home.Join("user-dirs.dirs"), std::ios::trunc) << c.line << "\n";
    EXPECT_EQ(UserPicturesFolder(), c.expected) << c.line;
  }
}

}  // namespace
