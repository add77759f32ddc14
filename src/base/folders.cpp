#include "base/folders.h"

#include <cstdio>

namespace {

constexpr char kSeparator = '/';

}  // namespace

std::string ApplicationFolderFromExecutable(const std::string& executablePath) {
  std::string folder = executablePath;
  for (const char* buildFolder : {"vc_mswud", "vc_mswu"}) {
    std::size_t at = folder.find(buildFolder);
    if (at != std::string::npos) {
      folder.erase(at);
      break;
    }
  }
  std::size_t slash = folder.find_last_of(kSeparator);
  if (slash != std::string::npos) folder.erase(slash);
  return folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == kSeparator) return folder + name;
  return folder + kSeparator + name;
}

std::string ImageFileName(int id) {
  char file[32];
  std::snprintf(file, sizeof file, "%05d.png", id);
  return file;
}

std::string ImageFilePath(const std::string& dataFolder, int id) {
  return JoinPath(JoinPath(dataFolder, kImagesFolderName), ImageFileName(id));
}
