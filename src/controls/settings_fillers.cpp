/*
 * Turns texts read through the settings store into the entries of list controls. The two
 * choice-list fillers share one routine, which settles the selection, builds the whole array,
 * swaps it in and only then selects. The list box filler instead pairs each description with its
 * row id, which ListBoxItemId reads back.
 */
#include "controls/settings_fillers.h"

#include <wx/arrstr.h>
#include <wx/window.h>

#include <cstdint>
#include <vector>

#include "db/settings_store.h"

namespace {

wxString FromUtf8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

/// Replaces the entries of `control` with `entries` in one call, the window
/// frozen meanwhile, so a shown list is redrawn once rather than per entry.
void SetEntries(wxItemContainer* control, const wxArrayString& entries, void** clientData = nullptr) {
  // An item container need not be a window; one that is not gets filled without freezing.
  auto* window = dynamic_cast<wxWindow*>(control);
  if (window) window->Freeze();
  control->Clear();
  if (!entries.empty()) {
    if (clientData) {
      control->Append(entries, clientData);
    } else {
      control->Append(entries);
    }
  }
  if (window) window->Thaw();
}

int FillItems(wxItemContainer* control, const std::vector<std::string>& items, std::string_view selectValue) {
  const ListSelection selection = ResolveListSelection(items, selectValue);
  wxArrayString entries;
  entries.reserve(items.size() + 1);
  if (selection.insertFirst) entries.push_back(FromUtf8(selectValue));
  for (const std::string& item : items) entries.push_back(FromUtf8(item));
  SetEntries(control, entries);
  // Selecting has to follow SetEntries, whose Clear drops the old entries; a negative index
  // selects nothing.
  if (selection.index >= 0) control->SetSelection(selection.index);
  return 0;
}

}  // namespace

int FillFromSettingsList(wxItemContainer* control, std::string_view listName, std::string_view selectValue,
                         bool ordered) {
  return FillItems(control, ReadSettingsList(listName, ordered), selectValue);
}

int FillFromTableColumn(wxItemContainer* control, std::string_view table, std::string_view column,
                        std::string_view selectValue, bool ordered) {
  return FillItems(control, ReadTableColumn(table, column, ordered), selectValue);
}

int FillListBoxFromTable(wxListBox* listBox, std::string_view table) {
  wxArrayString descriptions;
  std::vector<void*> ids;
  for (const auto& [id, description] : ReadIdDescriptions(table)) {
    descriptions.push_back(FromUtf8(description));
    // The id is stored as the pointer's own value, so there is nothing to free and the pointer
    // must never be dereferenced.
    ids.push_back(reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
  }
  // Entry n takes ids[n], so both arrays must grow together.
  SetEntries(listBox, descriptions, ids.data());
  return 0;
}

int ListBoxItemId(const wxListBox* listBox, unsigned item) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(listBox->GetClientData(item)));
}
