/*
 * Checks how the gallery's view and tile size travel to and from an ini file on disk. The load
 * cases write raw text into a fresh temporary folder, load it and compare both fields. The save
 * cases go through SaveGalleryView and load again, then also look at the file's text, so that
 * other sections are seen to survive.
 */
#include "thumbs/gallery_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

struct StoredCase {
  // Printed with a failed check, because the generated test names carry only an index.
  const char* name;
  const char* content;
  bool gallery;
  int tileSize;
};

class GalleryViewLoad : public ::testing::TestWithParam<StoredCase> {};

TEST_P(GalleryViewLoad, ReadsTheViewSection) {
  const StoredCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.Join("Skyfolio.ini");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadGalleryView opens it.
  std::ofstream(path, std::ios::binary) << c.content;
  const GalleryViewSettings settings = LoadGalleryView(path);
  EXPECT_EQ(settings.gallery, c.gallery) << c.name;
  EXPECT_EQ(settings.tileSize, c.tileSize) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryViewLoad,
    ::testing::Values(
        StoredCase{"no section", "[GENERAL]\nDataFolder=/data\n", false, kDefaultTileSize},
        StoredCase{"gallery and size", "[VIEW]\nView=gallery\nTileSize=240\n", true, 240},
        StoredCase{"list", "[VIEW]\nView=list\nTileSize=96\n", false, 96},
        StoredCase{"unknown view, size too large", "[VIEW]\nView=icons\nTileSize=4000\n", false, kLargestTileSize},
        StoredCase{"size too small", "[VIEW]\nView=gallery\nTileSize=12\n", true, kSmallestTileSize},
        StoredCase{"size not a number", "[VIEW]\nTileSize=large\n", false, kDefaultTileSize},
        StoredCase{"size with trailing letters", "[VIEW]\nTileSize=200px\n", false, 200},
        StoredCase{"keys of another section", "[GENERAL]\nView=gallery\nTileSize=200\n", false, kDefaultTileSize}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return "case" + std::to_string(info.index); });

TEST(GalleryViewSave, ComesBackAndKeepsTheOtherLines) {
  TempFolder folder;
  const std::string path = folder.Join("Skyfolio.ini");
  std::ofstream(path, std::ios::binary) << "[GENERAL]\nDataFolder=/data\n";
  ASSERT_EQ(SaveGalleryView(path, {true, 288}), 0);
  GalleryViewSettings settings = LoadGalleryView(path);
  EXPECT_TRUE(settings.gallery);
  EXPECT_EQ(settings.tileSize, 288);
  // 1000 lies above the range, so the file itself gets 320, as the text check below shows, and not
  // just the loaded value.
  ASSERT_EQ(SaveGalleryView(path, {false, 1000}), 0);
  settings = LoadGalleryView(path);
  EXPECT_FALSE(settings.gallery);
  EXPECT_EQ(settings.tileSize, kLargestTileSize);
  const std::string text = ReadWholeFile(path);
  EXPECT_NE(text.find("[GENERAL]\nDataFolder=/data\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[VIEW]\nView=list\nTileSize=320\n"), std::string::npos) << text;
}

// The parent folder does not exist, so the file cannot be opened; the result is 1, where a
// successful save gives 0.
TEST(GalleryViewSave, AFileThatCannotBeWrittenIsReported) {
  TempFolder folder;
  EXPECT_EQ(SaveGalleryView(folder.Join("no such folder/Skyfolio.ini"), {true, 200}), 1);
}

}  // namespace
