#pragma once
/// The main window's image list: a virtual report list that shows the rows
/// of an ImageListModel kept by its owner.

#include <wx/listctrl.h>

class ImageListModel;

class wxCatalogueListCtrl : public wxListCtrl {
 public:
  /// `model` must outlive the control. The style gains report and virtual.
  wxCatalogueListCtrl(wxWindow* parent, wxWindowID id, const ImageListModel& model, const wxPoint& pos,
                      const wxSize& size, long style, const wxString& name);

  /// Shows the model's rows afresh: row count, no selection, repainted.
  void ShowModelRows();

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  const ImageListModel& model;
};
