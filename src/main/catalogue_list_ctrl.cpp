#include "main/catalogue_list_ctrl.h"

#include "main/image_list_model.h"

wxCatalogueListCtrl::wxCatalogueListCtrl(wxWindow* parent, wxWindowID id, const ImageListModel& model,
                                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxListCtrl(parent, id, pos, size, style | wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator, name), model(model) {}

void wxCatalogueListCtrl::ShowModelRows() {
  // Dropping the old rows first also drops their selection and focus.
  DeleteAllItems();
  SetItemCount(static_cast<long>(model.RowCount()));
  Refresh();
}

wxString wxCatalogueListCtrl::OnGetItemText(long item, long column) const {
  if (item < 0 || column < 0) return wxString();
  std::string text = model.CellText(static_cast<std::size_t>(item), static_cast<int>(column));
  return wxString::FromUTF8(text.data(), text.size());
}
