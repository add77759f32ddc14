#pragma once
/// Loading choice lists and table columns into the toolkit's list controls.

#include <wx/ctrlsub.h>
#include <wx/listbox.h>

#include <string_view>

/// Fills `control` with the entries of a choice list and selects
/// `selectValue` (see ResolveListSelection). Returns 0.
int FillFromSettingsList(wxItemContainer* control, std::string_view listName, std::string_view selectValue,
                         bool ordered);

/// The same for the values of one column of a table.
int FillFromTableColumn(wxItemContainer* control, std::string_view table, std::string_view column,
                        std::string_view selectValue, bool ordered);

/// Loads the descriptions of `scope` or `camera`, each item's client data
/// being the row's id. Returns 0.
int FillListBoxFromTable(wxListBox* listBox, std::string_view table);

/// The row id stored with a list box item by FillListBoxFromTable.
int ListBoxItemId(const wxListBox* listBox, unsigned item);
