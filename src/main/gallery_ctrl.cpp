/*
 * Draws the model's rows as a grid of thumbnail tiles that scrolls by whole grid rows. UpdateGrid
 * derives the layout from the window width, tile size and font, and painting, hit testing and
 * scrolling all work from that one grid. The selection is not stored here: it is asked for and
 * changed through the handlers, followed by a repaint. Painting takes pictures from scaled, which
 * TileBitmap fills from the thumbnail cache, and draws a placeholder where there is none yet;
 * ThumbnailReady then repaints the tiles concerned.
 */
#include "main/gallery_ctrl.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "controls/picture_tools.h"
#include "main/image_list_model.h"
#include "thumbs/thumbnail_cache.h"

namespace {

const wxColour kGround(80, 80, 80);
const wxColour kPlaceholder(64, 64, 64);
const wxColour kPlaceholderEdge(110, 110, 110);

// Enough for every tile a large window shows at the largest size, several
// times over: scrolling back and forth does not scale them again.
constexpr std::size_t kScaledBytesBudget = std::size_t{32} << 20;

// Counts four bytes a pixel whatever the bitmap's real depth: 200 by 150 gives 120000. The casts
// come before the products, so these are not computed in int.
std::size_t BitmapBytes(const wxBitmap& bitmap) {
  return static_cast<std::size_t>(bitmap.GetWidth()) * static_cast<std::size_t>(bitmap.GetHeight()) * 4;
}

// Writes `key` only when it returns true, so a caller must not read it after false.
bool KeyOf(int keyCode, GalleryKey& key) {
  switch (keyCode) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
      key = GalleryKey::kLeft;
      return true;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
      key = GalleryKey::kRight;
      return true;
    case WXK_UP:
    case WXK_NUMPAD_UP:
      key = GalleryKey::kUp;
      return true;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      key = GalleryKey::kDown;
      return true;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
      key = GalleryKey::kPageUp;
      return true;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
      key = GalleryKey::kPageDown;
      return true;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
      key = GalleryKey::kHome;
      return true;
    case WXK_END:
    case WXK_NUMPAD_END:
      key = GalleryKey::kEnd;
      return true;
    default:
      return false;
  }
}

// Grid rectangles count y from the top of the first grid row; topOffset is the height scrolled out
// of view above the window.
wxRect ToRect(const GridRect& rect, int topOffset) { return {rect.x, rect.y - topOffset, rect.width, rect.height}; }

}  // namespace

// wxWANTS_CHARS brings the arrow, Tab and Enter keys to OnKeyDown, which would otherwise go to
// dialog navigation.
wxGalleryCtrl::wxGalleryCtrl(wxWindow* parent, wxWindowID id, const ImageListModel& model, ThumbnailCache& thumbnails,
                             const wxString& name)
    : wxVScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE, name),
      model(model),
      thumbnails(thumbnails) {
  // The background is not erased before a paint, which the buffered paint DC requires and which
  // avoids flicker; DrawTiles has to fill the ground itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(kGround);
  SetForegroundColour(*wxWHITE);
  UpdateGrid();
  Bind(wxEVT_PAINT, &wxGalleryCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &wxGalleryCtrl::OnSize, this);
  Bind(wxEVT_KEY_DOWN, &wxGalleryCtrl::OnKeyDown, this);
  Bind(wxEVT_LEFT_DOWN, &wxGalleryCtrl::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &wxGalleryCtrl::OnLeftDoubleClick, this);
  Bind(wxEVT_RIGHT_DOWN, &wxGalleryCtrl::OnRightDown, this);
  Bind(wxEVT_MOTION, &wxGalleryCtrl::OnMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &wxGalleryCtrl::OnLeave, this);
  // The dotted frame of the selected tile depends on the focus, so gaining or losing it needs a
  // repaint.
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    Refresh();
    event.Skip();
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    Refresh();
    event.Skip();
  });
}

// The scroll offsets elsewhere are row number times cellHeight, so the rows must all have this
// same height.
wxCoord wxGalleryCtrl::OnGetRowHeight(size_t) const { return grid.cellHeight; }

void wxGalleryCtrl::UpdateGrid() {
  const int lineHeight = GetCharHeight() + 2;
  const GalleryGrid before = grid;
  // The new grid must be in place before SetRowCount, since the base class asks OnGetRowHeight for
  // heights.
  grid = MakeGalleryGrid(GetClientSize().x, tileSize, lineHeight);
  const bool changed = before.columns != grid.columns || before.cellHeight != grid.cellHeight;
  const auto rows = static_cast<std::size_t>(grid.RowCount(tileCount));
  // A narrower window may change the columns and yet leave the row count as it was: 5 tiles take 2
  // rows at 4 columns and at 3. Both conditions are therefore tested.
  if (changed || GetRowCount() != rows) {
    SetRowCount(rows);
    if (changed) RefreshAll();
  }
}

void wxGalleryCtrl::ShowModelRows() {
  tileCount = model.RowCount();
  // The same record may now sit elsewhere, so only the scaled pictures stay.
  SetRowCount(0);
  // With the count at 0, UpdateGrid sets it again even if the new rows fill as many grid rows as
  // the old ones.
  UpdateGrid();
  ScrollToRow(0);
  ShowSelection();
  Refresh();
}

void wxGalleryCtrl::ShowMoreModelRows() {
  tileCount = model.RowCount();
  UpdateGrid();
  Refresh();
}

long wxGalleryCtrl::Selection() const {
  const long row = handlers.selectedRow ? handlers.selectedRow() : -1;
  // The list may hold another number of rows than the gallery at the moment; a row past tileCount
  // counts as no selection.
  return row >= 0 && static_cast<std::size_t>(row) < tileCount ? row : -1;
}

// Counts whole rows only, but at least 1, so that paging moves on even in a window lower than one
// tile.
int wxGalleryCtrl::PageRows() const { return std::max(1, GetClientSize().y / std::max(1, grid.cellHeight)); }

void wxGalleryCtrl::ShowSelection() {
  const long selected = Selection();
  if (selected >= 0) {
    // With 5 columns, tile 12 is in grid row 2. The division relies on grid.columns being at least
    // 1.
    const int row = static_cast<int>(static_cast<std::size_t>(selected) / static_cast<std::size_t>(grid.columns));
    const int first = FirstRowShowing(FirstShownRow(), PageRows(), row);
    if (first != FirstShownRow()) ScrollToRow(static_cast<size_t>(first));
  }
  Refresh();
}

void wxGalleryCtrl::SetTileSize(int size) {
  size = ClampTileSize(size);
  if (size == tileSize) return;
  // The first tile in view stays in view at the new size.
  const std::size_t firstTile = static_cast<std::size_t>(FirstShownRow()) * static_cast<std::size_t>(grid.columns);
  tileSize = size;
  // These pictures were scaled for the old size, and their key, the record id, does not tell sizes
  // apart.
  scaled.clear();
  scaledOrder.clear();
  scaledBytes = 0;
  UpdateGrid();
  // With row 6 first at 4 columns the first tile is 24; at 3 columns it is found in row 8.
  ScrollToRow(firstTile / static_cast<std::size_t>(grid.columns));
  RefreshAll();
}

void wxGalleryCtrl::ThumbnailReady(int id) {
  if (scaled.erase(id) != 0) {
    scaledOrder.erase(std::remove(scaledOrder.begin(), scaledOrder.end(), id), scaledOrder.end());
  }
  // One row more than PageRows covers the row cut off at the bottom. Tiles out of view need
  // nothing, as they look up their picture when painted.
  const TileRange shown = TilesInRows(grid, tileCount, FirstShownRow(), PageRows() + 1);
  for (std::size_t index = shown.first; index < shown.end; ++index) {
    if (model.RowId(index) == id) RefreshRect(TileRectInWindow(index));
  }
}

wxRect wxGalleryCtrl::TileRectInWindow(std::size_t index) const {
  return ToRect(grid.Cell(index), FirstShownRow() * grid.cellHeight);
}

long wxGalleryCtrl::TileAtWindowPoint(const wxPoint& point, bool pictureOnly) const {
  // The reverse of TileRectInWindow: with row 4 first and cells 150 high, a point at y 20 in the
  // window is at 620 in the grid.
  const int y = point.y + FirstShownRow() * grid.cellHeight;
  const long index = TileAtPoint(grid, tileCount, point.x, y);
  if (index < 0 || !pictureOnly) return index;
  return PointOnPicture(grid, static_cast<std::size_t>(index), point.x, y) ? index : -1;
}

// Returns the picture scaled to the current tile size, or nullptr when the cache has no usable
// thumbnail; that outcome is not remembered, so the next paint asks again. The pointer leads into
// scaled and is good only until that entry is erased.
const wxBitmap* wxGalleryCtrl::TileBitmap(int id) {
  auto found = scaled.find(id);
  if (found != scaled.end()) return &found->second;
  const wxImage* thumbnail = thumbnails.Find(id);
  if (!thumbnail || !thumbnail->IsOk()) return nullptr;
  // Thumbnails are made at the largest tile size: smaller tiles shrink them.
  wxBitmap bitmap(ScaleToFit(*thumbnail, PixelSize{grid.tileSize, grid.tileSize}));
  if (!bitmap.IsOk()) return nullptr;
  scaledBytes += BitmapBytes(bitmap);
  // The new picture is not in scaledOrder yet, so it cannot be dropped here, and the loop ends
  // even if that picture alone exceeds the budget. A hit above does not move its id: the front is
  // the picture scaled longest ago, not the one shown longest ago.
  while (scaledBytes > kScaledBytesBudget && !scaledOrder.empty()) {
    auto oldest = scaled.find(scaledOrder.front());
    scaledOrder.pop_front();
    if (oldest == scaled.end()) continue;
    scaledBytes -= BitmapBytes(oldest->second);
    scaled.erase(oldest);
  }
  scaledOrder.push_back(id);
  return &scaled.emplace(id, bitmap).first->second;
}

// Draws from back to front: selection, picture, then text. The font must already be set on `dc`,
// because the text is measured with it.
void wxGalleryCtrl::DrawTile(wxDC& dc, std::size_t index, long selected, int topOffset) {
  const wxRect cell = ToRect(grid.Cell(index), topOffset);
  if (static_cast<long>(index) == selected) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    const wxRect frame = wxRect(cell).Deflate(grid.gap / 2);
    dc.DrawRectangle(frame);
    if (HasFocus()) {
      dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_DOT));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(frame);
    }
  }
  const wxRect picture = ToRect(grid.PictureArea(index), topOffset);
  const int id = model.RowId(index);
  if (const wxBitmap* bitmap = TileBitmap(id)) {
    // Centres a picture that does not fill its area: one 96 high in an area of 128 starts 16 down.
    dc.DrawBitmap(*bitmap, picture.x + (picture.width - bitmap->GetWidth()) / 2,
                  picture.y + (picture.height - bitmap->GetHeight()) / 2);
  } else {
    // Until its thumbnail is there, or when it has none.
    dc.SetPen(wxPen(kPlaceholderEdge));
    dc.SetBrush(wxBrush(kPlaceholder));
    dc.DrawRectangle(wxRect(picture).Deflate(picture.width / 8));
  }
  dc.SetTextForeground(*wxWHITE);
  for (int line = 0; line < 2; ++line) {
    // The name goes on the first line and the date on the second; an empty name leaves its line
    // blank instead of moving the date up.
    const int column = line == 0 ? ImageListModel::kColumnName : ImageListModel::kColumnDate;
    const std::string text = model.CellText(index, column);
    if (text.empty()) continue;
    const wxRect area = ToRect(grid.TextLine(index, line), topOffset);
    const wxString shown =
        wxControl::Ellipsize(wxString::FromUTF8(text.data(), text.size()), dc, wxELLIPSIZE_END, area.width);
    const wxSize extent = dc.GetTextExtent(shown);
    dc.DrawText(shown, area.x + std::max(0, (area.width - extent.x) / 2), area.y);
  }
}

void wxGalleryCtrl::DrawTiles(wxDC& dc, const wxRect& area) {
  const wxRect client(GetClientSize());
  // An empty area stands for the whole window.
  const wxRect drawn = area.IsEmpty() ? client : area;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kGround));
  dc.DrawRectangle(drawn);
  dc.SetFont(GetFont());
  const int first = FirstShownRow();
  const TileRange shown = TilesInRows(grid, tileCount, first, PageRows() + 1);
  const long selected = Selection();
  for (std::size_t index = shown.first; index < shown.end; ++index) {
    // After a scroll the toolkit has moved what stays in view: only the
    // tiles that came into view are drawn.
    if (!TileRectInWindow(index).Intersects(drawn)) continue;
    // Uses the `first` read before the loop, so that the tiles share one offset.
    DrawTile(dc, index, selected, first * grid.cellHeight);
  }
}

void wxGalleryCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawTiles(dc, GetUpdateRegion().GetBox());
}

void wxGalleryCtrl::OnSize(wxSizeEvent& event) {
  // The width decides the number of columns; the event is then skipped so that the base class can
  // adjust its scrolling as well.
  UpdateGrid();
  event.Skip();
}

void wxGalleryCtrl::OnKeyDown(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (code == WXK_TAB) {
    // Wanting every key takes Tab too: pass it on to the next control.
    Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return;
  }
  if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
    // SHIFT picks editing over viewing where the activation is handled.
    const long selected = Selection();
    if (selected >= 0 && handlers.activate) handlers.activate(selected);
    return;
  }
  if ((code == WXK_DELETE || code == WXK_NUMPAD_DELETE) && !event.HasAnyModifiers()) {
    if (handlers.deleteSelected) handlers.deleteSelected();
    return;
  }
  GalleryKey key;
  // Keys with a modifier are passed on, so that shortcuts such as Ctrl+Home still reach other
  // handlers.
  if (!KeyOf(code, key) || event.HasAnyModifiers()) {
    event.Skip();
    return;
  }
  const long target = NavigateGallery(Selection(), key, tileCount, grid.columns, PageRows());
  if (target >= 0 && handlers.selectRow) handlers.selectRow(target);
  // Asks for the selection afresh instead of using `target`, since the handler may have refused
  // the row.
  ShowSelection();
}

void wxGalleryCtrl::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  const long index = TileAtWindowPoint(event.GetPosition(), false);
  if (index >= 0 && handlers.selectRow) {
    handlers.selectRow(index);
    Refresh();
  }
  event.Skip();
}

void wxGalleryCtrl::OnLeftDoubleClick(wxMouseEvent& event) {
  const long index = TileAtWindowPoint(event.GetPosition(), false);
  if (index < 0) return;
  if (handlers.selectRow) handlers.selectRow(index);
  if (handlers.activate) handlers.activate(index);
}

void wxGalleryCtrl::OnRightDown(wxMouseEvent& event) {
  // The menu acts on the tile under the pointer, as in the list.
  SetFocus();
  const long index = TileAtWindowPoint(event.GetPosition(), false);
  if (index >= 0 && handlers.selectRow) {
    handlers.selectRow(index);
    Refresh();
    // Paints at once, so that the new selection is visible before the menu opens.
    Update();
  }
  // Left to the toolkit, which turns it into the context-menu event.
  event.Skip();
}

void wxGalleryCtrl::OnMotion(wxMouseEvent& event) {
  if (handlers.pointerOnPicture) {
    // Only the picture counts here, not the text or the margin of its tile; elsewhere the row is
    // -1. The point is given in screen coordinates, which do not depend on this window.
    handlers.pointerOnPicture(TileAtWindowPoint(event.GetPosition(), true), ClientToScreen(event.GetPosition()));
  }
  event.Skip();
}

void wxGalleryCtrl::OnLeave(wxMouseEvent& event) {
  // No motion event follows once the pointer is outside, so the handler is told here that no
  // picture is under it.
  if (handlers.pointerOnPicture) handlers.pointerOnPicture(-1, wxPoint());
  event.Skip();
}
