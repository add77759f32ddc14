#pragma once
/// Adding, changing and deleting the entries of a choice list shown in a
/// list box: the General page's object types and the Gear page's filters.

#include <wx/listbox.h>

/// The list's name in table `settings` and the texts its page uses.
struct ChoiceListTexts {
  const char* listName;
  const char* addPrompt;
  const char* editPrompt;
  const char* addFailed;
  const char* updateFailed;
  const char* nothingSelected;
  const char* deleteQuestion;
  const char* deleteFailed;
};

/// The list box of a preferences page: `widthInUnits` character units wide,
/// 150 pixels high, single selection.
wxListBox* CreatePreferencesList(wxWindow* page, wxWindowID id, int widthInUnits);

/// Loads the entries in value order with nothing selected, in one update.
void RefillChoiceList(wxListBox* list, const ChoiceListTexts& texts);

/// Asks for a new entry and stores it as entered (empty texts and duplicates
/// too). Messages are parented to `page`.
void AddChoiceEntry(wxWindow* page, wxListBox* list, const ChoiceListTexts& texts);

/// Asks for the selected entry's new text and gives it to every entry equal
/// to it. Nothing happens when no entry is selected.
void EditChoiceEntry(wxWindow* page, wxListBox* list, const ChoiceListTexts& texts);

/// After confirmation, deletes every entry equal to the selected one.
void DeleteChoiceEntry(wxWindow* page, wxListBox* list, const ChoiceListTexts& texts);
