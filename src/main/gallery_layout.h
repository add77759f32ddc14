#pragma once
/// The arithmetic of the gallery's grid of tiles: how many fit in a row,
/// where each one sits, which tile a point falls on and which tile a key
/// moves to. Coordinates are those of the whole grid, as if nothing were
/// scrolled.

#include <cstddef>

#include "thumbs/gallery_settings.h"

struct GridRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

/// One tile is a square picture area of `tileSize` with two lines of text
/// below it (name, date); cells are the tiles with the gaps around them.
struct GalleryGrid {
  int tileSize = kDefaultTileSize;
  int lineHeight = 0;
  int gap = 0;
  int columns = 1;
  int cellWidth = 0;
  int cellHeight = 0;

  /// Grid rows needed for `count` tiles.
  int RowCount(std::size_t count) const;
  /// The cell of tile `index`: the tile with its share of the gaps.
  GridRect Cell(std::size_t index) const;
  /// The square that tile `index`'s picture is fitted into.
  GridRect PictureArea(std::size_t index) const;
  /// Line `line` (0: name, 1: date) of tile `index`'s text.
  GridRect TextLine(std::size_t index, int line) const;
};

/// The grid for a window `clientWidth` wide, tiles of `tileSize` (clamped)
/// and text lines `lineHeight` high. At least one column, however narrow.
GalleryGrid MakeGalleryGrid(int clientWidth, int tileSize, int lineHeight);

/// The tile whose picture or text lies under (x, y), or -1 over a gap or
/// past the last of `count` tiles.
long TileAtPoint(const GalleryGrid& grid, std::size_t count, int x, int y);

/// Whether (x, y) lies on tile `index`'s picture area.
bool PointOnPicture(const GalleryGrid& grid, std::size_t index, int x, int y);

/// Tiles [first, end) that grid rows [firstRow, firstRow + rows) hold.
struct TileRange {
  std::size_t first = 0;
  std::size_t end = 0;
};
TileRange TilesInRows(const GalleryGrid& grid, std::size_t count, int firstRow, int rows);

enum class GalleryKey { kLeft, kRight, kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

/// The tile a key moves the selection to from `current` (-1: none) among
/// `count` tiles in rows of `columns`, a page being `pageRows` grid rows.
/// Up and Down keep the column and stay put at the first or last row; Down
/// onto a short last row without a tile under the current one goes to the
/// last tile. -1 only when there are no tiles.
long NavigateGallery(long current, GalleryKey key, std::size_t count, int columns, int pageRows);

/// The first grid row to show so that `row` is in view, for a window
/// showing `visibleRows` whole rows from `firstRow` on: unchanged when it
/// already is, else the least scroll that brings it in.
int FirstRowShowing(int firstRow, int visibleRows, int row);
