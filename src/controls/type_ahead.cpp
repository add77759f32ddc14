#include "controls/type_ahead.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/type_ahead_rules.h"

namespace {

/// The character a key press types, as UTF-8; empty for keys that type
/// nothing or that the control's own navigation needs. Letters come in
/// upper case, which the matching ignores.
std::string TypedCharacter(const wxKeyEvent& event, bool prefixStarted) {
  if (event.GetModifiers() & ~wxMOD_SHIFT) return std::string();  // a shortcut (Ctrl, Alt), not a letter
  const wxChar key = event.GetUnicodeKey();
  if (key == WXK_NONE || key < WXK_SPACE || key == WXK_DELETE) return std::string();
  // A space on its own opens the list; within a name it is part of it.
  if (key == WXK_SPACE && !prefixStarted) return std::string();
  return wxString(key).utf8_string();
}

void SelectLikeTheUser(wxWindow* control, wxItemContainer* items, int index) {
  if (items->GetSelection() == index) return;
  items->SetSelection(index);
  const wxEventType type = dynamic_cast<wxComboBox*>(control) ? wxEVT_COMBOBOX : wxEVT_CHOICE;
  wxCommandEvent selected(type, control->GetId());
  selected.SetEventObject(control);
  selected.SetInt(index);
  selected.SetString(items->GetString(static_cast<unsigned>(index)));
  control->ProcessWindowEvent(selected);
}

}  // namespace

void EnableTypeAhead(wxWindow* control) {
  auto* items = dynamic_cast<wxItemContainer*>(control);
  if (!items) return;
  auto typeAhead = std::make_shared<TypeAhead>();
  // Key presses, not characters: on GTK a read-only combo box's text field
  // swallows the characters before the program sees them.
  control->Bind(wxEVT_KEY_DOWN, [control, items, typeAhead](wxKeyEvent& event) {
    const std::string typed = TypedCharacter(event, !typeAhead->Prefix().empty());
    if (typed.empty()) {
      event.Skip();
      return;
    }
    std::vector<std::string> entries;
    entries.reserve(items->GetCount());
    for (unsigned item = 0; item < items->GetCount(); ++item) entries.push_back(items->GetString(item).utf8_string());
    const int index = FirstEntryStartingWith(entries, typeAhead->Add(typed, TypeAhead::Clock::now()));
    if (index >= 0) SelectLikeTheUser(control, items, index);
  });
}
