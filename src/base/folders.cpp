/*
 * Works out the folders and file names the program uses: its own folder from the executable's
 * path, numbered images and thumbnails below the data folder, and the user's home and pictures
 * folders. The path builders only assemble text and do not touch the disk. The user's folders come
 * from the environment first, then from the account entry or the user-dirs.dirs file, with an
 * empty string when nothing is found. ImportStartFolder combines these lookups and checks that a
 * candidate exists before preferring it to the home folder.
 */
#include "base/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "base/text_util.h"

namespace {

constexpr char kSeparator = '/';

}  // namespace

std::string ApplicationFolderFromExecutable(const std::string& executablePath) {
  std::string folder = executablePath;
  for (const char* buildFolder : {"vc_mswud", "vc_mswu"}) {
    std::size_t at = folder.find(buildFolder);
    if (at != std::string::npos) {
      // Cutting "/opt/app/vc_mswu/prog" here leaves "/opt/app/", and the cut at the last slash
      // below makes it "/opt/app". Without a build folder that same cut removes the program's name
      // instead.
      folder.erase(at);
      break;
    }
  }
  std::size_t slash = folder.find_last_of(kSeparator);
  if (slash != std::string::npos) folder.erase(slash);
  return folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name; adding the separator would turn it into a path from the
  // root.
  if (folder.empty() || folder.back() == kSeparator) return folder + name;
  return folder + kSeparator + name;
}

std::string ImageFileName(int id) {
  char file[32];
  // Five digits is a minimum, not a limit: 42 gives "00042.png" and 123456 gives "123456.png".
  std::snprintf(file, sizeof file, "%05d.png", id);
  return file;
}

std::string ImageFilePath(const std::string& dataFolder, int id) {
  return JoinPath(JoinPath(dataFolder, kImagesFolderName), ImageFileName(id));
}

std::string ThumbnailFileName(int id) {
  char file[32];
  std::snprintf(file, sizeof file, "%05d.jpg", id);
  return file;
}

std::string ThumbnailFilePath(const std::string& dataFolder, int id) {
  return JoinPath(JoinPath(JoinPath(dataFolder, kImagesFolderName), kThumbnailFolderName), ThumbnailFileName(id));
}

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsFolder(const std::string& path) {
  // With an error code passed in, a missing or unreachable folder gives false instead of an
  // exception.
  std::error_code ignored;
  return !path.empty() && std::filesystem::is_directory(path, ignored);
}

// A folder line's value in user-dirs.dirs: "$HOME/Pictures" or an absolute
// path, in double quotes; "" for anything else.
std::string UserDirsValue(std::string_view value, const std::string& home) {
  value = TrimWhite(value);
  // The length test comes first because a single quote mark would match as both front and back,
  // and size() - 2 would then wrap around.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
  value = value.substr(1, value.size() - 2);
  constexpr std::string_view kHome = "$HOME";
  // The name must end after $HOME: with home "/home/me", "$HOME/Pictures" gives
  // "/home/me/Pictures", while "$HOMEX/a" falls through and gives an empty result.
  if (value.substr(0, kHome.size()) == kHome && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    if (home.empty()) return {};
    return home + std::string(value.substr(kHome.size()));
  }
  return !value.empty() && value.front() == '/' ? std::string(value) : std::string();
}

}  // namespace

std::string UserHomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid())) {
    // The entry belongs to the C library and later calls may overwrite it; returning a std::string
    // copies the text out.
    if (entry->pw_dir) return entry->pw_dir;
  }
  return {};
}

std::string UserPicturesFolder() {
  std::string pictures = Environment("XDG_PICTURES_DIR");
  if (!pictures.empty() && pictures.front() == '/') return pictures;

  const std::string home = UserHomeFolder();
  std::string config = Environment("XDG_CONFIG_HOME");
  // A relative value is treated like an unset one. The home folder is needed only for this
  // fallback, so its absence ends the search only here.
  if (config.empty() || config.front() != '/') {
    if (home.empty()) return {};
    config = JoinPath(home, ".config");
  }
  // If the file cannot be opened, the loop below reads no line and the result is empty.
  std::ifstream dirs(JoinPath(config, "user-dirs.dirs"));
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  for (std::string line; std::getline(dirs, line);) {
    std::string_view text = TrimWhite(line);
    // A line commented out with "#" does not start with the key and is passed over.
    if (text.substr(0, kKey.size()) == kKey) return UserDirsValue(text.substr(kKey.size()), home);
  }
  return {};
}

std::string ImportStartFolder(const std::string& lastImportFolder) {
  if (IsFolder(lastImportFolder)) return lastImportFolder;
  const std::string pictures = UserPicturesFolder();
  if (IsFolder(pictures)) return pictures;
  return UserHomeFolder();
}
