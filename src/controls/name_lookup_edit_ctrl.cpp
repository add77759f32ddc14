#include "controls/name_lookup_edit_ctrl.h"

#include <string>

#include "db/image_store.h"

namespace {

/// Shows a plain constellation name. A read-only box can only show one of
/// its entries: it selects the one that matches ignoring case, if any.
void ShowConstellation(wxComboBox* combo, const wxString& constellation) {
  if (combo->HasFlag(wxCB_READONLY)) {
    int index = combo->FindString(constellation, false);
    if (index != wxNOT_FOUND) combo->SetSelection(index);
    return;
  }
  // The base class's setter: the text is plain, an escaping box must not
  // unescape it again.
  combo->wxComboBox::SetValue(constellation);
}

}  // namespace

wxNameLookupEditCtrl::wxNameLookupEditCtrl(wxWindow* parent, wxEscapedTextCtrl* catalogNumbersCtrl,
                                           wxComboBox* constellationCombo, wxWindowID id, const wxString& value,
                                           const wxPoint& pos, const wxSize& size, long style)
    : wxEscapedTextCtrl(parent, id, value, pos, size, style, ShownAsGiven()),
      catalogNumbersCtrl(catalogNumbersCtrl),
      constellationCombo(constellationCombo) {}

// The event is not skipped: a double click here means a lookup, not the
// toolkit's word selection.
void wxNameLookupEditCtrl::OnLeftDoubleClick(wxMouseEvent&) {
  // GTK selects the word under the pointer before the double click reaches
  // any handler; undo that so the field behaves the same everywhere.
  SelectNone();
  if (!catalogNumbersCtrl) return;
  std::string catalogNumbers = catalogNumbersCtrl->GetStoredValue();
  if (catalogNumbers.empty()) return;
  std::string name;
  std::string constellation;
  ImageLookupByCatalogNumbers(catalogNumbers, name, constellation);
  if (!name.empty()) SetStoredValue(name);
  if (!constellation.empty() && constellationCombo)
    ShowConstellation(constellationCombo, wxString::FromUTF8(constellation));
}

// The event table stays last: the formatter cannot follow its macros.
// clang-format off
wxBEGIN_EVENT_TABLE(wxNameLookupEditCtrl, wxEscapedTextCtrl)
  EVT_LEFT_DCLICK(wxNameLookupEditCtrl::OnLeftDoubleClick)
wxEND_EVENT_TABLE()
