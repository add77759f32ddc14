/*
 * Checks the arithmetic of the gallery without a window: the grid for a given width, the areas
 * inside a cell, the tile under a point, the tiles of a range of rows, the target of a key and the
 * row to scroll to. Positions come from the grid itself where they depend on its cell size, and
 * some tests set the column count by hand to get round numbers. Where a tile index is returned, -1
 * stands for no tile.
 */
#include "main/gallery_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GalleryGrid, ColumnsFillTheWidthAndNeverFallBelowOne) {
  const GalleryGrid grid = MakeGalleryGrid(1000, 160, 16);
  EXPECT_EQ(grid.columns, 1000 / grid.cellWidth);
  EXPECT_LE(grid.columns * grid.cellWidth, 1000);
  // With the check before it, this pins the count from both sides: the columns fit and one more
  // would not.
  EXPECT_GT((grid.columns + 1) * grid.cellWidth, 1000);
  // Too narrow for a single cell, yet one column remains, so dividing by the column count stays
  // possible.
  EXPECT_EQ(MakeGalleryGrid(10, 160, 16).columns, 1);
  EXPECT_EQ(MakeGalleryGrid(0, 160, 16).columns, 1);
}

TEST(GalleryGrid, TileSizesOutsideTheSliderAreBroughtIn) {
  EXPECT_EQ(MakeGalleryGrid(1000, 20, 16).tileSize, kSmallestTileSize);
  EXPECT_EQ(MakeGalleryGrid(1000, 5000, 16).tileSize, kLargestTileSize);
  EXPECT_EQ(MakeGalleryGrid(1000, 200, 16).tileSize, 200);
}

TEST(GalleryGrid, RowsHoldEveryTile) {
  GalleryGrid grid = MakeGalleryGrid(1000, 160, 16);
  // Set by hand, so the row counts below do not depend on the cell width. They round up: 5 tiles
  // in 4 columns take 2 rows.
  grid.columns = 4;
  EXPECT_EQ(grid.RowCount(0), 0);
  EXPECT_EQ(grid.RowCount(1), 1);
  EXPECT_EQ(grid.RowCount(4), 1);
  EXPECT_EQ(grid.RowCount(5), 2);
  EXPECT_EQ(grid.RowCount(100000), 25000);
}

TEST(GalleryGrid, PicturesAndTextLieInsideTheirCellWithoutOverlap) {
  const GalleryGrid grid = MakeGalleryGrid(1000, 128, 18);
  // A cell is at least as wide as its 128-pixel picture, so 1000 pixels hold at most 7 columns.
  // Tiles 7 and 13 are therefore below the first row, where a wrong row offset would show.
  for (std::size_t index : {0u, 1u, 7u, 13u}) {
    SCOPED_TRACE(index);
    const GridRect cell = grid.Cell(index);
    const GridRect picture = grid.PictureArea(index);
    const GridRect name = grid.TextLine(index, 0);
    const GridRect date = grid.TextLine(index, 1);
    EXPECT_EQ(picture.width, 128);
    EXPECT_EQ(picture.height, 128);
    EXPECT_GE(picture.x, cell.x);
    EXPECT_GE(picture.y, cell.y);
    EXPECT_GE(name.y, picture.y + picture.height);
    EXPECT_EQ(date.y, name.y + name.height);
    EXPECT_LE(date.y + date.height, cell.y + cell.height);
    EXPECT_LE(picture.x + picture.width, cell.x + cell.width);
  }
}

TEST(GalleryHitTest, FindsTheTileUnderAPointAndNoneInGapsOrPastTheEnd) {
  const GalleryGrid grid = MakeGalleryGrid(1000, 100, 16);
  const std::size_t count = static_cast<std::size_t>(grid.columns) + 2;  // a second row of two
  const GridRect second = grid.PictureArea(1);
  EXPECT_EQ(TileAtPoint(grid, count, second.x + 5, second.y + 5), 1);
  const GridRect nameOfSecond = grid.TextLine(1, 0);
  // The text lines belong to the tile for a hit, but not to its picture, as the PointOnPicture
  // checks show.
  EXPECT_EQ(TileAtPoint(grid, count, nameOfSecond.x + 1, nameOfSecond.y + 1), 1);
  EXPECT_TRUE(PointOnPicture(grid, 1, second.x + 5, second.y + 5));
  EXPECT_FALSE(PointOnPicture(grid, 1, nameOfSecond.x + 1, nameOfSecond.y + 1));

  // The gap left of the first picture, and the gap between the rows.
  EXPECT_EQ(TileAtPoint(grid, count, 1, 1), -1);
  EXPECT_EQ(TileAtPoint(grid, count, second.x + 5, grid.cellHeight - 1), -1);
  // The second row has tiles in its first two cells only.
  const GridRect afterLast = grid.PictureArea(count);
  // The area is computed for an index that has no tile; the hit test has to compare with the count
  // to refuse it.
  EXPECT_EQ(TileAtPoint(grid, count, afterLast.x + 5, afterLast.y + 5), -1);
  const GridRect last = grid.PictureArea(count - 1);
  EXPECT_EQ(TileAtPoint(grid, count, last.x + 5, last.y + 5), static_cast<long>(count - 1));
  // Right of the last column, and above or left of the grid.
  EXPECT_EQ(TileAtPoint(grid, count, grid.columns * grid.cellWidth + 2, second.y + 5), -1);
  EXPECT_EQ(TileAtPoint(grid, count, -3, 5), -1);
  EXPECT_EQ(TileAtPoint(grid, 0, second.x + 5, second.y + 5), -1);
}

TEST(GalleryRows, TheRowsInViewHoldTheirTilesOnly) {
  GalleryGrid grid = MakeGalleryGrid(1000, 100, 16);
  grid.columns = 5;
  // `end` is one past the last tile. Rows 2 and 3 of 5 columns hold tiles 10 to 19; three rows
  // from row 4 would end at 35 and are cut to the 23 tiles there are; row 9 lies past them all and
  // gives an empty range.
  const TileRange middle = TilesInRows(grid, 23, 2, 2);
  EXPECT_EQ(middle.first, 10u);
  EXPECT_EQ(middle.end, 20u);
  const TileRange last = TilesInRows(grid, 23, 4, 3);
  EXPECT_EQ(last.first, 20u);
  EXPECT_EQ(last.end, 23u);
  const TileRange past = TilesInRows(grid, 23, 9, 3);
  EXPECT_EQ(past.first, past.end);
}

// A `from` of -1 means that nothing is selected.
struct MoveCase {
  const char* name;
  long from;
  GalleryKey key;
  long to;
};

// 4 columns, 10 tiles (the last row holds 8 and 9), pages of 2 rows:
//   0 1 2 3
//   4 5 6 7
//   8 9
class GalleryMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(GalleryMoves, LandOnTheTileTheKeyPointsAt) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(NavigateGallery(c.from, c.key, 10, 4, 2), c.to) << c.name;
}

// A page is 2 rows of 4, so 8 tiles. Page down from 1 gives 9. From 4 it would give 12, so the
// last row's tile in the same column is taken, 8; from 3 that column has no tile there, so the
// last tile is. Page up from 6 would give -2 and stops at 2. The tests are named by index because
// googletest allows no blanks in parameter names.
INSTANTIATE_TEST_SUITE_P(
    Edges, GalleryMoves,
    ::testing::Values(
        MoveCase{"left at the first tile stays", 0, GalleryKey::kLeft, 0},
        MoveCase{"left at a row start goes to the row above's end", 4, GalleryKey::kLeft, 3},
        MoveCase{"right at a row end goes to the next row", 3, GalleryKey::kRight, 4},
        MoveCase{"right at the last tile stays", 9, GalleryKey::kRight, 9},
        MoveCase{"up in the first row stays", 2, GalleryKey::kUp, 2},
        MoveCase{"up keeps the column", 9, GalleryKey::kUp, 5},
        MoveCase{"down keeps the column", 1, GalleryKey::kDown, 5},
        MoveCase{"down onto a short last row without a tile below goes to the last", 6, GalleryKey::kDown, 9},
        MoveCase{"down in the last row stays", 8, GalleryKey::kDown, 8},
        MoveCase{"page down a whole page", 1, GalleryKey::kPageDown, 9},
        MoveCase{"page down short of a page keeps the column in the last row", 4, GalleryKey::kPageDown, 8},
        MoveCase{"page down short of a page past the short row goes to the last", 3, GalleryKey::kPageDown, 9},
        MoveCase{"page up a whole page", 9, GalleryKey::kPageUp, 1},
        MoveCase{"page up short of a page keeps the column in the first row", 6, GalleryKey::kPageUp, 2},
        MoveCase{"home", 7, GalleryKey::kHome, 0}, MoveCase{"end", 2, GalleryKey::kEnd, 9},
        MoveCase{"no selection: an arrow starts at the first tile", -1, GalleryKey::kDown, 0},
        MoveCase{"no selection: end starts at the last tile", -1, GalleryKey::kEnd, 9}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return "case" + std::to_string(info.index); });

// A plain test can share the suite name, since the parameterized one is registered with the prefix
// "Edges/".
TEST(GalleryMoves, NoTilesGiveNoTarget) {
  for (GalleryKey key : {GalleryKey::kLeft, GalleryKey::kDown, GalleryKey::kHome, GalleryKey::kEnd}) {
    EXPECT_EQ(NavigateGallery(-1, key, 0, 4, 2), -1);
  }
}

TEST(GalleryMoves, OneColumnMovesByOne) {
  EXPECT_EQ(NavigateGallery(3, GalleryKey::kDown, 10, 1, 4), 4);
  EXPECT_EQ(NavigateGallery(3, GalleryKey::kPageDown, 10, 1, 4), 7);
  // 8 + 4 rows would be tile 12, so the move stops at the last of the 10 tiles, 9.
  EXPECT_EQ(NavigateGallery(8, GalleryKey::kPageDown, 10, 1, 4), 9);
}

// The arguments are the first row shown, the number of rows that fit and the wanted row. Rows 10
// to 13 are in view at first; for row 30 the first becomes 30 - 4 + 1 = 27. With no room for a
// whole row the wanted row itself comes first, where the same sum would give 31.
TEST(GalleryScroll, ARowOutOfViewIsBroughtInWithTheLeastScroll) {
  EXPECT_EQ(FirstRowShowing(10, 4, 12), 10);  // in view already
  EXPECT_EQ(FirstRowShowing(10, 4, 14), 11);  // just below: one row down
  EXPECT_EQ(FirstRowShowing(10, 4, 30), 27);
  EXPECT_EQ(FirstRowShowing(10, 4, 9), 9);  // above: it becomes the first
  EXPECT_EQ(FirstRowShowing(10, 0, 30), 30);
}

}  // namespace
