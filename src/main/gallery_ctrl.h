#pragma once
/// The main window's gallery: the rows of the list's ImageListModel as a
/// grid of tiles (thumbnail, name as the list shows it, date), in the
/// list's order. Virtual like the list: only the tiles in view are drawn,
/// and only their thumbnails are asked of the cache. The selection is the
/// list's, read and set through the handlers, so the two never disagree.

#include <wx/bitmap.h>
#include <wx/vscroll.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <unordered_map>

#include "main/gallery_layout.h"

class ImageListModel;
class ThumbnailCache;

class wxGalleryCtrl : public wxVScrolledWindow {
 public:
  struct Handlers {
    /// The selected row, -1 for none.
    std::function<long()> selectedRow;
    /// Selects `row`.
    std::function<void(long row)> selectRow;
    /// Enter or a double click on the selected row.
    std::function<void(long row)> activate;
    /// The Delete key.
    std::function<void()> deleteSelected;
    /// The pointer at `screenPoint` over the picture of `row`; -1 when it is
    /// over none or has left.
    std::function<void(long row, const wxPoint& screenPoint)> pointerOnPicture;
  };

  /// `model` and `thumbnails` must outlive the control.
  wxGalleryCtrl(wxWindow* parent, wxWindowID id, const ImageListModel& model, ThumbnailCache& thumbnails,
                const wxString& name = "gallery");

  void SetHandlers(Handlers handlers) { this->handlers = std::move(handlers); }

  /// Shows the model's rows afresh, from the top or at the selection.
  void ShowModelRows();
  /// Shows tiles for the rows the model has gained after those shown, which
  /// stay where they are.
  void ShowMoreModelRows();
  /// Scrolls the selected tile into view and repaints.
  void ShowSelection();

  void SetTileSize(int size);
  int TileSize() const { return tileSize; }

  /// The thumbnail of record `id` is ready or has changed.
  void ThumbnailReady(int id);

  std::size_t TileCount() const { return tileCount; }
  long Selection() const;
  const GalleryGrid& Grid() const { return grid; }
  /// The first grid row in view.
  int FirstShownRow() const { return static_cast<int>(GetVisibleRowsBegin()); }
  /// Where tile `index` is in the window now (it may be out of view).
  wxRect TileRectInWindow(std::size_t index) const;

  /// Draws what is in view into `dc`, as a paint does: the tiles that meet
  /// `area` (window coordinates; empty for the whole window).
  void DrawTiles(wxDC& dc, const wxRect& area = wxRect());

 protected:
  wxCoord OnGetRowHeight(size_t row) const override;

 private:
  void UpdateGrid();
  int PageRows() const;
  long TileAtWindowPoint(const wxPoint& point, bool pictureOnly) const;
  const wxBitmap* TileBitmap(int id);
  void DrawTile(wxDC& dc, std::size_t index, long selected, int topOffset);

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDoubleClick(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);

  const ImageListModel& model;
  ThumbnailCache& thumbnails;
  Handlers handlers;
  int tileSize = kDefaultTileSize;
  GalleryGrid grid;
  std::size_t tileCount = 0;
  // Thumbnails scaled to the tile size, the latest used last; they cost a
  // scale each, so the tiles that stay in view keep theirs.
  std::unordered_map<int, wxBitmap> scaled;
  std::deque<int> scaledOrder;
  std::size_t scaledBytes = 0;
};
