/*
 * Runs the add, edit and delete commands of a choice list kept in the settings and shown in a list
 * box. Each command asks the user, changes the stored list, and then reloads the whole box from it
 * instead of patching rows. A declined prompt or a failed store call returns before the reload, so
 * the box keeps its rows and selection.
 */
#include "prefs/choice_list_editing.h"

#include <wx/wupdlock.h>

#include <string>

#include "app/skyfolio_app.h"
#include "controls/notices.h"
#include "controls/settings_fillers.h"
#include "db/settings_store.h"
#include "prefs/text_input_dialog.h"

wxListBox* CreatePreferencesList(wxWindow* page, wxWindowID id, int widthInUnits) {
  return new wxListBox(page, id, wxDefaultPosition, wxSize(widthInUnits * wxGetApp().charUnit, 150), 0, nullptr,
                       wxLB_SINGLE | wxLB_HSCROLL, wxDefaultValidator, "listBox");
}

void RefillChoiceList(wxListBox* list, const ChoiceListTexts& texts) {
  // Holds back repainting until the function returns, after the fill is done.
  wxWindowUpdateLocker noRedraw(list);
  FillFromSettingsList(list, texts.listName, "", true);
}

void AddChoiceEntry(wxWindow* page, wxListBox* list, const ChoiceListTexts& texts) {
  std::string entry;
  if (!AskForEntry(page, texts.addPrompt, "", entry)) return;
  if (ChoiceListAdd(texts.listName, entry) != 0) {
    ShowNotice(texts.addFailed, page);
    return;
  }
  RefillChoiceList(list, texts);
}

void EditChoiceEntry(wxWindow* page, wxListBox* list, const ChoiceListTexts& texts) {
  int selected = list->GetSelection();
  if (selected == wxNOT_FOUND) return;
  // The entry's text, not its row number, tells the store what to rename.
  std::string oldValue = list->GetString(static_cast<unsigned>(selected)).utf8_string();
  std::string newValue;
  if (!AskForEntry(page, texts.editPrompt, oldValue, newValue)) return;
  if (ChoiceListRename(texts.listName, oldValue, newValue) != 0) {
    ShowNotice(texts.updateFailed, page);
    return;
  }
  // One rename can change several rows and their sorted places: with "A", "A", "B", renaming "A"
  // to "C" gives "B", "C", "C".
  RefillChoiceList(list, texts);
}

void DeleteChoiceEntry(wxWindow* page, wxListBox* list, const ChoiceListTexts& texts) {
  int selected = list->GetSelection();
  if (selected == wxNOT_FOUND) {
    ShowNotice(texts.nothingSelected, page);
    return;
  }
  std::string value = list->GetString(static_cast<unsigned>(selected)).utf8_string();
  if (!AskYesNo(texts.deleteQuestion, page)) return;
  if (ChoiceListDelete(texts.listName, value) != 0) {
    ShowNotice(texts.deleteFailed, page);
    return;
  }
  RefillChoiceList(list, texts);
}
