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

  /// Shows rows the model has gained after those shown, which stay as they
  /// are (selection and scroll position included).
  void ShowMoreModelRows();

  /// Runs `action` once, soon after the rows are next painted; replaces an
  /// action still waiting.
  void CallAfterPaint(std::function<void()> action);

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  void OnRowsPainted(wxPaintEvent& event);

  const ImageListModel& model;
  std::function<void()> afterPaint;
};
