/*
 * Copies small files with CopyPictureFile inside a temporary folder and reads the results back. A
 * success must replace the whole target, while a failure must neither harm an existing target nor
 * create a missing folder.
 */
#include "viewer/picture_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

TEST(PictureExport, CopiesAndReplacesLeavingNothingElse) {
  TempFolder folder;
  const std::string source = folder.Join("00042.png");
  const std::string target = folder.Join("out.png");
  // The explicit length carries the string past its embedded zero byte. Without it the content
  // would end after eight bytes, and a copy that stops at a zero byte would go unnoticed.
  const std::string content("\x89PNG\r\n\x1a\n\0binary", 16);
  WriteFile(source, content);
  WriteFile(target, "an older picture");

  std::string reason;
  ASSERT_TRUE(CopyPictureFile(source, target, reason)) << reason;
  EXPECT_EQ(ReadWholeFile(target), content);
  // Source and target make two; a temporary file left behind by the copy would make three.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder.Path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

TEST(PictureExport, FailuresKeepWhatWasThere) {
  TempFolder folder;
  const std::string target = folder.Join("out.png");
  WriteFile(target, "kept");
  std::string reason;
  EXPECT_FALSE(CopyPictureFile(folder.Join("missing.png"), target, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(ReadWholeFile(target), "kept");

  WriteFile(folder.Join("source.png"), "picture");
  EXPECT_FALSE(CopyPictureFile(folder.Join("source.png"), folder.Join("no such folder/out.png"), reason));
  EXPECT_FALSE(fs::exists(folder.Join("no such folder")));
}

}  // namespace
