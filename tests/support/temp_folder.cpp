/*
 * Makes a uniquely named folder for the life of one object and reads files back as raw bytes.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "skyfolio test \xCE\xA9 XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer ending in a null byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    ADD_FAILURE() << "cannot create a temporary folder";
    return;
  }
  path = buffer.data();
}

TempFolder::~TempFolder() {
  std::error_code error;
  // An empty path means creation failed, so there is nothing to remove.
  if (!path.empty()) fs::remove_all(path, error);
}

std::string TempFolder::Join(const std::string& name) const { return (fs::path(path) / name).string(); }

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
