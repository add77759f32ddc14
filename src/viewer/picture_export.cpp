#include "viewer/picture_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "controls/picture_rules.h"

namespace fs = std::filesystem;

bool CopyPictureFile(const std::string& source, const std::string& target, std::string& reason) {
  reason.clear();
  std::error_code error;
  if (!fs::is_regular_file(source, error)) {
    reason = "No picture file '" + source + "'";
    return false;
  }
  fs::path targetPath(target);
  std::string pattern = (targetPath.parent_path() / TemporaryPictureTemplate(targetPath.filename().string())).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) {
    reason = "Cannot create a file beside '" + target + "': " + std::strerror(errno);
    return false;
  }
  ::fchmod(descriptor, 0644);
  ::close(descriptor);
  const std::string temporary(name.data());
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(temporary, target, error);
  if (error) {
    reason = "Cannot copy '" + source + "' to '" + target + "': " + error.message();
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
