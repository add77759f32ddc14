#include "controls/settings_fillers.h"

#include <cstdint>

#include "db/settings_store.h"

namespace {

wxString FromUtf8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

int FillItems(wxItemContainer* control, const std::vector<std::string>& items, std::string_view selectValue) {
  control->Clear();
  for (const std::string& item : items) control->Append(FromUtf8(item));
  ListSelection selection = ResolveListSelection(items, selectValue);
  if (selection.insertFirst) control->Insert(FromUtf8(selectValue), 0);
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
  listBox->Clear();
  for (const auto& [id, description] : ReadIdDescriptions(table)) {
    listBox->Append(FromUtf8(description), reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
  }
  return 0;
}

int ListBoxItemId(const wxListBox* listBox, unsigned item) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(listBox->GetClientData(item)));
}
