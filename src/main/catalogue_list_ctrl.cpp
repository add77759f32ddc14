#include "main/catalogue_list_ctrl.h"

#include <utility>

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

void wxCatalogueListCtrl::SetFirstColumnHoverHandler(std::function<void(long, const wxPoint&)> handler) {
  const bool first = !firstColumnHover;
  firstColumnHover = std::move(handler);
  if (!first) return;
  // The rows are drawn by a child window of the list, which gets the
  // pointer's events.
  wxWindow* rows = RowsWindow();
  rows->Bind(wxEVT_MOTION, &wxCatalogueListCtrl::OnRowsMotion, this);
  rows->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    if (firstColumnHover) firstColumnHover(-1, wxPoint());
    event.Skip();
  });
}

void wxCatalogueListCtrl::OnRowsMotion(wxMouseEvent& event) {
  event.Skip();
  if (!firstColumnHover) return;
  const wxPoint screenPoint = RowsWindow()->ClientToScreen(event.GetPosition());
  int flags = 0;
  long row = HitTest(event.GetPosition(), flags);
  // The hit test names no column here: the first column's place does.
  wxRect firstColumn;
  if (row < 0 || !(flags & wxLIST_HITTEST_ONITEM) || !GetSubItemRect(row, 0, firstColumn) ||
      !firstColumn.Contains(ScreenToClient(screenPoint))) {
    row = -1;
  }
  firstColumnHover(row, screenPoint);
}

wxWindow* wxCatalogueListCtrl::RowsWindow() const {
  // The toolkit's own type of that window is not public, but the window
  // is one of the list's children.
  for (wxWindow* child : GetChildren()) {
    if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin)) return child;
  }
  return const_cast<wxCatalogueListCtrl*>(this);
}

void wxCatalogueListCtrl::SetDeleteKeyHandler(std::function<void()> handler) {
  const bool first = !deleteKey;
  deleteKey = std::move(handler);
  if (!first) return;
  // Before the rows window's own handling, which knows nothing of Delete.
  RowsWindow()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if ((code == WXK_DELETE || code == WXK_NUMPAD_DELETE) && !event.HasAnyModifiers() && deleteKey) {
      deleteKey();
      return;
    }
    event.Skip();
  });
}
