/*
 * Places tiles by index, row by row from the left, and turns points, row spans and keys back into
 * indexes. MakeGalleryGrid fixes the sizes and column count that the other grid functions read, so
 * a grid should come from it: a default one has zero cell sizes, by which TileAtPoint would
 * divide. Nothing here keeps state, so a new width or tile size needs a new grid.
 */
#include "main/gallery_layout.h"

#include <algorithm>

int GalleryGrid::RowCount(std::size_t count) const {
  // Rounds up so that a partly filled last row counts: 10 tiles in 4 columns give 13 / 4 = 3 rows,
  // and no tiles give 0.
  return static_cast<int>((count + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
}

GridRect GalleryGrid::Cell(std::size_t index) const {
  const auto column = static_cast<int>(index % static_cast<std::size_t>(columns));
  const auto row = static_cast<int>(index / static_cast<std::size_t>(columns));
  return {column * cellWidth, row * cellHeight, cellWidth, cellHeight};
}

GridRect GalleryGrid::PictureArea(std::size_t index) const {
  const GridRect cell = Cell(index);
  return {cell.x + gap, cell.y + gap, tileSize, tileSize};
}

GridRect GalleryGrid::TextLine(std::size_t index, int line) const {
  const GridRect picture = PictureArea(index);
  return {picture.x, picture.y + picture.height + gap / 2 + line * lineHeight, tileSize, lineHeight};
}

GalleryGrid MakeGalleryGrid(int clientWidth, int tileSize, int lineHeight) {
  GalleryGrid grid;
  grid.tileSize = ClampTileSize(tileSize);
  grid.lineHeight = std::max(1, lineHeight);
  // Wide enough for the selection frame and a little air between tiles.
  grid.gap = std::max(6, grid.tileSize / 16);
  grid.cellWidth = grid.tileSize + 2 * grid.gap;
  // Must agree with TextLine: gap, picture, half a gap, two text lines, gap. A tile size of 160
  // with lines of 16 has a gap of 10 and a cell 217 high.
  grid.cellHeight = grid.tileSize + 2 * grid.gap + grid.gap / 2 + 2 * grid.lineHeight;
  grid.columns = std::max(1, clientWidth / grid.cellWidth);
  return grid;
}

long TileAtPoint(const GalleryGrid& grid, std::size_t count, int x, int y) {
  // Right of the last column, the division below would yield the first tile of the next row; a
  // slightly negative coordinate would round to row or column 0.
  if (x < 0 || y < 0 || x >= grid.columns * grid.cellWidth) return -1;
  const std::size_t index = static_cast<std::size_t>(y / grid.cellHeight) * static_cast<std::size_t>(grid.columns) +
                            static_cast<std::size_t>(x / grid.cellWidth);
  if (index >= count) return -1;
  const GridRect picture = grid.PictureArea(index);
  const GridRect withText{picture.x, picture.y, picture.width, grid.TextLine(index, 1).y + grid.lineHeight - picture.y};
  return withText.Contains(x, y) ? static_cast<long>(index) : -1;
}

bool PointOnPicture(const GalleryGrid& grid, std::size_t index, int x, int y) {
  return grid.PictureArea(index).Contains(x, y);
}

TileRange TilesInRows(const GalleryGrid& grid, std::size_t count, int firstRow, int rows) {
  const auto columns = static_cast<std::size_t>(grid.columns);
  // Both ends are capped at the count, so rows past the last tile give an empty range.
  const std::size_t first = std::min(count, static_cast<std::size_t>(std::max(0, firstRow)) * columns);
  const std::size_t end = std::min(count, first + static_cast<std::size_t>(std::max(0, rows)) * columns);
  return {first, end};
}

long NavigateGallery(long current, GalleryKey key, std::size_t count, int columns, int pageRows) {
  if (count == 0) return -1;
  const long last = static_cast<long>(count) - 1;
  const long width = std::max(1, columns);
  if (current < 0 || current > last) {
    // Nothing selected yet: any move starts at an end of the grid.
    return key == GalleryKey::kEnd ? last : 0;
  }
  const long page = width * std::max(1, pageRows);
  switch (key) {
    case GalleryKey::kLeft:
      return std::max(0L, current - 1);
    case GalleryKey::kRight:
      return std::min(last, current + 1);
    case GalleryKey::kUp:
      return current - width >= 0 ? current - width : current;
    case GalleryKey::kDown:
      if (current + width <= last) return current + width;
      // A next row that ends before this column: its last tile.
      return current / width < last / width ? last : current;
    case GalleryKey::kPageUp:
      return current - page >= 0 ? current - page : current % width;
    case GalleryKey::kPageDown: {
      if (current + page <= last) return current + page;
      // Short of a whole page: this column in the last row, or the last
      // tile when that row ends before it.
      const long sameColumnInLastRow = last / width * width + current % width;
      // With the same 10 tiles and a two-row page, 3 aims for 11 and lands on 9.
      return std::min(last, sameColumnInLastRow);
    }
    case GalleryKey::kHome:
      return 0;
    case GalleryKey::kEnd:
      return last;
  }
  return current;
}

int FirstRowShowing(int firstRow, int visibleRows, int row) {
  const int shown = std::max(1, visibleRows);
  if (row < firstRow) return row;
  // Makes the row the last whole one shown: row 5 with three visible starts at 3.
  if (row >= firstRow + shown) return row - shown + 1;
  return firstRow;
}
