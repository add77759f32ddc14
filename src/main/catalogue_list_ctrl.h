#pragma once
/// The main window's image list: a virtual report list that shows the rows
/// of an ImageListModel kept by its owner, optionally with a first column
/// of thumbnails.

#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class ImageListModel;
class ThumbnailCache;

/// The side of the thumbnails the list shows, in pixels.
inline constexpr int kListThumbnailSide = 64;

class wxCatalogueListCtrl : public wxListCtrl {
 public:
  /// `model` must outlive the control. The style gains report and virtual.
  wxCatalogueListCtrl(wxWindow* parent, wxWindowID id, const ImageListModel& model, const wxPoint& pos,
                      const wxSize& size, long style, const wxString& name);
  ~wxCatalogueListCtrl() override;

  /// Shows the model's rows afresh: row count, no selection, repainted.
  void ShowModelRows();

  /// Shows rows the model has gained after those shown, which stay as they
  /// are (selection and scroll position included).
  void ShowMoreModelRows();

  /// With a cache, a first column shows each row's thumbnail (a
  /// placeholder until it is decoded); with nullptr the list has only the
  /// model's columns. The cache must outlive the control or be taken away
  /// first.
  void ShowThumbnails(ThumbnailCache* cache);
  bool ShowsThumbnails() const { return thumbnails != nullptr; }

  /// The model's column shown in list column `column`; -1 for the
  /// thumbnail column or none.
  int ModelColumn(int column) const;
  /// The list column that shows the model's column `column`.
  int ListColumn(int column) const { return column + (ShowsThumbnails() ? 1 : 0); }

  /// The image list slot the row at `item` shows: 0, the placeholder, until
  /// its thumbnail is decoded. -1 without thumbnails.
  int OnGetItemImage(long item) const override;

  /// Called as the pointer moves over the rows: the row whose first column
  /// is under it, else -1 (also when the pointer leaves the list).
  void SetFirstColumnHoverHandler(std::function<void(long row, const wxPoint& screenPoint)> handler);

  /// Called for the Delete key, which the list then leaves alone.
  void SetDeleteKeyHandler(std::function<void()> handler);

  /// The child window that draws the rows, below the column headings.
  wxWindow* RowsWindow() const;

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  /// Repaints the rows on screen that show record `id`.
  void ThumbnailReady(int id);
  int SlotFor(int id) const;
  void OnRowsMotion(wxMouseEvent& event);

  const ImageListModel& model;
  ThumbnailCache* thumbnails = nullptr;
  int readyToken = 0;
  // The small pictures shown: slot 0 is the placeholder, the others hold
  // the thumbnails of the rows painted last, reused least recent first.
  std::unique_ptr<wxImageList> slots;
  mutable std::unordered_map<int, int> slotOfId;
  mutable std::list<int> slotOrder;  // ids, most recently shown first
  mutable std::unordered_map<int, std::list<int>::iterator> orderOfId;
  // Slots whose thumbnail was made again since: reused first.
  mutable std::vector<int> freeSlots;
  std::function<void(long row, const wxPoint& screenPoint)> firstColumnHover;
  std::function<void()> deleteKey;
};
