/*
 * Checks the view settings kept in the ini file's VIEW section: the kind of view, the tile size
 * and the thumbnail box. Tests write a file, read it through a new IniFile and compare, or save
 * settings and compare the file's whole text. The last test also calls ClampTileSize directly, one
 * step outside each end of its range.
 */
#include "db/view_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/ini_file.h"
#include "support/temp_folder.h"

namespace {

// Opens the file anew for each reading, so that what a test sees after a write has come from the
// disk.
ViewSettings ReadFrom(const std::string& path) {
  IniFile ini(path);
  return ReadViewSettings(ini);
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(ViewSettings, AFileWithoutThemGivesTheListWithThumbnails) {
  TempFolder folder;
  const std::string path = folder.Join("Skyfolio.ini");
  Write(path, "[GENERAL]\nDataFolder=/somewhere\n");
  const ViewSettings read = ReadFrom(path);
  EXPECT_EQ(read.view, CatalogueView::kList);
  EXPECT_EQ(read.tileSize, kDefaultTileSize);
  // Reading turns the thumbnails on when the key is absent, unlike a newly made record. The two
  // defaults differ, so they must not be merged.
  EXPECT_TRUE(read.thumbnailsInList);
  // A record made afresh shows the list as it always was.
  EXPECT_FALSE(ViewSettings().thumbnailsInList);
}

TEST(ViewSettings, WrittenValuesAreReadBackAndTheOtherLinesKept) {
  TempFolder folder;
  const std::string path = folder.Join("Skyfolio.ini");
  Write(path, "[GENERAL]\nDataFolder=/somewhere\n");
  // The view and the thumbnail setting both differ from what an absent key gives, so a value that
  // was not written would be noticed.
  ViewSettings written;
  written.view = CatalogueView::kGallery;
  written.tileSize = 250;
  written.thumbnailsInList = false;
  ASSERT_EQ(WriteViewSettings(path, written), 0);
  const ViewSettings read = ReadFrom(path);
  EXPECT_EQ(read.view, CatalogueView::kGallery);
  EXPECT_EQ(read.tileSize, 250);
  EXPECT_FALSE(read.thumbnailsInList);
  // Comparing the whole text fixes where the new section goes, after the existing lines, and the
  // order of its keys.
  EXPECT_EQ(ReadWholeFile(path),
            "[GENERAL]\nDataFolder=/somewhere\n[VIEW]\nView=gallery\nTileSize=250\nThumbnails=0\n");

  // True is also what an absent key gives, but a 0 left over from the first write would read as
  // false, so this shows the line was replaced.
  written.thumbnailsInList = true;
  ASSERT_EQ(WriteViewSettings(path, written), 0);
  EXPECT_TRUE(ReadFrom(path).thumbnailsInList);
}

// The preferences write the thumbnail box alone: the gallery keeps the view
// and the tile size, which a stale copy must not overwrite.
TEST(ViewSettings, TheThumbnailSettingIsWrittenAlone) {
  TempFolder folder;
  const std::string path = folder.Join("Skyfolio.ini");
  Write(path, "[VIEW]\nView=gallery\nTileSize=250\n");
  // Takes just the one value, so a caller has no view or tile size to pass along.
  ASSERT_EQ(WriteThumbnailsInList(path, false), 0);
  EXPECT_EQ(ReadWholeFile(path), "[VIEW]\nView=gallery\nTileSize=250\nThumbnails=0\n");
}

TEST(ViewSettings, ValuesOutOfRangeOrUnknownTakeTheNearestOrTheDefault) {
  const struct {
    const char* lines;
    CatalogueView view;
    int tileSize;
    bool thumbnails;
  } cases[] = {
      {"View=Gallery\nTileSize=20\nThumbnails=yes\n", CatalogueView::kGallery, kSmallestTileSize, true},
      {"View=gallery\nTileSize=5000\nThumbnails=0\n", CatalogueView::kGallery, kLargestTileSize, false},
      {"View=\nTileSize=big\nThumbnails=\n", CatalogueView::kList, kDefaultTileSize, true},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string path = folder.Join("Skyfolio.ini");
    Write(path, std::string("[VIEW]\n") + c.lines);
    const ViewSettings read = ReadFrom(path);
    // The name of the view is matched without regard to case: Gallery with a capital counts, and
    // an empty value gives the list.
    EXPECT_EQ(read.view, c.view) << c.lines;
    EXPECT_EQ(read.tileSize, c.tileSize) << c.lines;
    // Of the values tried here only 0 switches the thumbnails off; yes and an empty value leave
    // them on.
    EXPECT_EQ(read.thumbnailsInList, c.thumbnails) << c.lines;
  }
  // The range is 96 to 320 with both ends included; a size inside it passes through unchanged.
  EXPECT_EQ(ClampTileSize(95), 96);
  EXPECT_EQ(ClampTileSize(321), 320);
  EXPECT_EQ(ClampTileSize(200), 200);
}

}  // namespace
