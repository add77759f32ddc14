#pragma once
/// Test helper: a fresh temporary folder, and reading back what was written
/// in it. Needs nothing of the program, so the sanitised test build can use
/// it too.

#include <string>

/// A new folder under the temporary directory, removed with its contents at
/// destruction. Its name holds a blank and a non-ASCII letter on purpose.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path; }
  std::string Join(const std::string& name) const;

 private:
  std::string path;
};

/// The whole content of the file at `path`, byte for byte; "" when it cannot
/// be read.
std::string ReadWholeFile(const std::string& path);
