#include "controls/name_lookup_edit_ctrl.h"

#include <string>
#include <vector>

#include "db/image_store.h"
#include "sky/object_catalogue.h"

namespace {

/// The plain text a box shows.
std::string ShownText(const wxComboBox* combo) { return combo->wxComboBox::GetValue().utf8_string(); }

/// Shows a plain value. A read-only box can only show one of its entries:
/// it takes the one the value names, or nothing.
void ShowInBox(wxComboBox* combo, const std::string& value) {
  if (!combo || value.empty()) return;
  if (combo->HasFlag(wxCB_READONLY)) {
    std::vector<std::string> entries;
    for (const wxString& entry : combo->GetStrings()) entries.push_back(entry.utf8_string());
    const int index = MatchingEntry(entries, value);
    if (index >= 0) combo->SetSelection(index);
    return;
  }
  // The base class's setter: the text is plain, an escaping box must not
  // unescape it again.
  combo->wxComboBox::SetValue(wxString::FromUTF8(value));
}

}  // namespace

wxNameLookupEditCtrl::wxNameLookupEditCtrl(wxWindow* parent, wxEscapedTextCtrl* catalogNumbersCtrl,
                                           wxComboBox* constellationCombo, wxWindowID id, const wxString& value,
                                           const wxPoint& pos, const wxSize& size, long style)
    : wxEscapedTextCtrl(parent, id, value, pos, size, style, ShownAsGiven()),
      catalogNumbersCtrl(catalogNumbersCtrl),
      constellationCombo(constellationCombo) {}

void wxNameLookupEditCtrl::LookUp(LookupFill fill) {
  if (!catalogNumbersCtrl) return;
  const std::string catalogNumbers = catalogNumbersCtrl->GetStoredValue();
  if (catalogNumbers.empty()) return;
  ObjectFields earlier;
  ImageLookupByCatalogNumbers(catalogNumbers, earlier.name, earlier.constellation);
  const bool earlierKnew = !earlier.name.empty() || !earlier.constellation.empty();
  const SkyObject* catalogued = earlierKnew || !objectCatalogue ? nullptr : objectCatalogue->Lookup(catalogNumbers);
  const ObjectFields found = FoundObjectFields(earlier, catalogued);

  ObjectFields current;
  current.name = GetStoredValue();
  if (typeCombo) current.type = ShownText(typeCombo);
  if (constellationCombo) current.constellation = ShownText(constellationCombo);
  const ObjectFields values = FieldsToFill(current, found, fill);
  if (!values.name.empty()) SetStoredValue(values.name);
  ShowInBox(typeCombo, values.type);
  ShowInBox(constellationCombo, values.constellation);
}

// The event is not skipped: a double click here means a lookup, not the
// toolkit's word selection.
void wxNameLookupEditCtrl::OnLeftDoubleClick(wxMouseEvent&) {
  // GTK selects the word under the pointer before the double click reaches
  // any handler; undo that so the field behaves the same everywhere.
  SelectNone();
  LookUp(LookupFill::kReplace);
}

// The event table stays last: the formatter cannot follow its macros.
// clang-format off
wxBEGIN_EVENT_TABLE(wxNameLookupEditCtrl, wxEscapedTextCtrl)
  EVT_LEFT_DCLICK(wxNameLookupEditCtrl::OnLeftDoubleClick)
wxEND_EVENT_TABLE()
