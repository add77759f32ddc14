/*
 * Copies a picture into a temporary file and renames it onto the target only once the copy has
 * succeeded, so a failed copy leaves an existing target as it was.
 */
#include "viewer/picture_export.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "controls/picture_rules.h"

namespace fs = std::filesystem;

bool CopyPictureFile(const std::string& source, const std::string& target, std::string& reason) {
  reason.clear();
  std::error_code error;
  if (!fs::is_regular_file(source, error)) {
    reason = "No picture file '" + source + "'";
    return false;
  }
  const CreatedFile created = CreateTemporaryPictureFile(target);
  if (created.descriptor < 0) {
    reason = "Cannot create a file beside '" + target + "': " + std::strerror(errno);
    return false;
  }
  ::close(created.descriptor);
  const std::string& temporary = created.name;
  // The temporary file exists already, so this copy would fail without overwrite_existing.
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(temporary, target, error);
  if (error) {
    reason = "Cannot copy '" + source + "' to '" + target + "': " + error.message();
    // Reached from a failed copy or a failed rename.
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
