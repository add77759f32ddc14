#pragma once
/// The main window's image list: a virtual report list that shows the rows
/// of an ImageListModel kept by its owner.

#include <wx/listctrl.h>

#include <functional>

class ImageListModel;

class wxCatalogueListCtrl : public wxListCtrl {
 public:
  /// `model` must outlive the control. The style gains report and virtual.
  wxCatalogueListCtrl(wxWindow* parent, wxWindowID id, const ImageListModel& model, const wxPoint& pos,
                      const wxSize& size, long style, const wxString& name);

  /// Shows the model's rows afresh: row count, no selection, repainted.
  void ShowModelRows();

  /// Called as the pointer moves over the rows: the row whose first column
  /// is under it, else -1 (also when the pointer leaves the list).
  void SetFirstColumnHoverHandler(std::function<void(long row, const wxPoint& screenPoint)> handler);

  /// Called for the Delete key, which the list then leaves alone.
  void SetDeleteKeyHandler(std::function<void()> handler);

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  void OnRowsMotion(wxMouseEvent& event);
  /// The child window that draws the rows, below the column headings.
  wxWindow* RowsWindow() const;

  const ImageListModel& model;
  std::function<void(long row, const wxPoint& screenPoint)> firstColumnHover;
  std::function<void()> deleteKey;
};
