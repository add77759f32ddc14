/*
 * Runs the three equipment lists of the page, each with a button to add, a button to delete and a
 * double click to edit. Telescopes and cameras share the function templates below, which take
 * their wording and database functions from a Gear constant; filters go through the choice list
 * helpers with their own texts. Each change is written to the database as soon as it is confirmed,
 * and the list is then filled again from its table instead of being patched in place. Nothing
 * therefore waits for the preferences dialog's Ok.
 */
#include "prefs/gear_preferences_tab.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/wupdlock.h>

#include "app/skyfolio_app.h"
#include "controls/form_helpers.h"
#include "controls/notices.h"
#include "controls/settings_fillers.h"
#include "db/equipment_store.h"
#include "prefs/camera_dialog.h"
#include "prefs/choice_list_editing.h"
#include "prefs/scope_dialog.h"

namespace {

// Filled by position, so the order must follow the fields of ChoiceListTexts.
const ChoiceListTexts kFilters = {
    "filter",
    "Please enter a new filter",
    "Edit this filter",
    "Unable to add this new filter",
    "Unable to update this filter.",
    "You must select a filter to delete.",
    "Are you sure you want to delete this filter?",
    "Unable to delete this filter.",
};

// What differs between telescopes and cameras; the handlers are the same.
template <typename Record, typename Dialog>
struct Gear {
  // The table that Refill reads the list's entries from.
  const char* table;
  const char* addFailed;
  const char* nothingSelected;
  const char* deleteQuestion;
  const char* readFailed;
  const char* updateFailed;
  // The main window's wording sends the user to its Search button; here the
  // list is refilled at once and there is no such button.
  const char* goneNotice;
  // Insert, select and update report success as 0; update may also return kDbRowGone when the
  // record has been deleted meanwhile.
  int (*insert)(Record&);
  int (*select)(Record&);
  int (*update)(const Record&);
  int (*remove)(int);
};

// The type of this constant picks the record and dialog classes: the templates deduce both from
// the argument, so a handler names only kScopes or kCameras. The values go by position, and a swap
// of two texts would still compile.
const Gear<ScopeRecord, ScopeDialog> kScopes = {
    "scope",
    "Unable to add a new scope!",
    "You must select a scope to delete.",
    "Are you sure you want to delete this scope?",
    "Unable to read scope record!",
    "Unable to update scope!",
    "This scope no longer exists: it was deleted, perhaps on another workstation.\n"
    "Your changes were not saved. The list now shows the scopes that remain.",
    ScopeInsert,
    ScopeSelect,
    ScopeUpdate,
    ScopeDelete,
};

const Gear<CameraRecord, CameraDialog> kCameras = {
    "camera",
    "Unable to add a new camera!",
    "You must select a camera to delete.",
    "Are you sure you want to delete this camera?",
    "Unable to read camera record!",
    "Unable to update camera!",
    "This camera no longer exists: it was deleted, perhaps on another workstation.\n"
    "Your changes were not saved. The list now shows the cameras that remain.",
    CameraInsert,
    CameraSelect,
    CameraUpdate,
    CameraDelete,
};

template <typename Record, typename Dialog>
void Refill(wxListBox* list, const Gear<Record, Dialog>& gear) {
  // Holds back repainting until the function returns, so the list does not flicker while it is
  // emptied and filled.
  wxWindowUpdateLocker noRedraw(list);
  FillListBoxFromTable(list, gear.table);
}

template <typename Record, typename Dialog>
void AddGear(wxWindow* page, wxListBox* list, const Gear<Record, Dialog>& gear) {
  // Declared before the dialog, which keeps a pointer to it: locals are destroyed in reverse
  // order, so the record outlives the dialog.
  Record record;
  Dialog dialog(page, &record);
  if (dialog.ShowModal() != wxID_OK) return;
  // After a failed insert the list is left as it was, since no row was added.
  if (gear.insert(record) != 0) {
    ShowNotice(gear.addFailed, page);
    return;
  }
  Refill(list, gear);
}

// Reads the record afresh by its id, lets the dialog change it and writes it back. The list
// supplies nothing but the id, so the dialog starts from what the database holds now.
template <typename Record, typename Dialog>
void EditGear(wxWindow* page, wxListBox* list, const Gear<Record, Dialog>& gear) {
  int selected = list->GetSelection();
  // Tested before the cast below, because wxNOT_FOUND is -1 and would turn into a huge unsigned
  // index.
  if (selected == wxNOT_FOUND) return;
  Record record;
  // The id has to be set before the select, which finds the row by it.
  record.id = ListBoxItemId(list, static_cast<unsigned>(selected));
  if (gear.select(record) != 0) {
    ShowNotice(gear.readFailed, page);
    return;
  }
  Dialog dialog(page, &record);
  if (dialog.ShowModal() != wxID_OK) return;
  int status = gear.update(record);
  // Handled ahead of the general failure test so that it gets its own notice and a refill; after
  // other failures the list stays as it is.
  if (status == kDbRowGone) {
    // Deleted meanwhile, on another workstation or in the console: the list
    // shows it as it is now.
    ShowNotice(gear.goneNotice, page);
    Refill(list, gear);
    return;
  }
  if (status != 0) {
    ShowNotice(gear.updateFailed, page);
    return;
  }
  Refill(list, gear);
}

template <typename Record, typename Dialog>
void DeleteGear(wxWindow* page, wxListBox* list, const Gear<Record, Dialog>& gear) {
  int selected = list->GetSelection();
  // Unlike a double click, the button can be pressed with nothing selected, so the user is told
  // why nothing happens.
  if (selected == wxNOT_FOUND) {
    ShowNotice(gear.nothingSelected, page);
    return;
  }
  // Taken before the question is asked, so the answer applies to the entry that was selected at
  // the time.
  int id = ListBoxItemId(list, static_cast<unsigned>(selected));
  if (!AskYesNo(gear.deleteQuestion, page)) return;
  // A failed delete leaves the row, which the refilled list then shows.
  gear.remove(id);
  Refill(list, gear);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(GearPreferencesTab, wxPanel)
  EVT_LISTBOX_DCLICK(GearPreferencesTab::ID_SCOPE_LIST, GearPreferencesTab::OnEditScope)
  EVT_BUTTON(GearPreferencesTab::ID_ADD_SCOPE, GearPreferencesTab::OnAddScope)
  EVT_BUTTON(GearPreferencesTab::ID_DELETE_SCOPE, GearPreferencesTab::OnDeleteScope)
  EVT_LISTBOX_DCLICK(GearPreferencesTab::ID_CAMERA_LIST, GearPreferencesTab::OnEditCamera)
  EVT_BUTTON(GearPreferencesTab::ID_ADD_CAMERA, GearPreferencesTab::OnAddCamera)
  EVT_BUTTON(GearPreferencesTab::ID_DELETE_CAMERA, GearPreferencesTab::OnDeleteCamera)
  EVT_LISTBOX_DCLICK(GearPreferencesTab::ID_FILTER_LIST, GearPreferencesTab::OnEditFilter)
  EVT_BUTTON(GearPreferencesTab::ID_ADD_FILTER, GearPreferencesTab::OnAddFilter)
  EVT_BUTTON(GearPreferencesTab::ID_DELETE_FILTER, GearPreferencesTab::OnDeleteFilter)
wxEND_EVENT_TABLE()
// clang-format on

GearPreferencesTab::GearPreferencesTab(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
  SetHelpText("Gear");
  PaintDark(this);
  const IconSet& icons = wxGetApp().iconSet;

  // Tab walks through the controls in the order they are created, so each list is followed by its
  // own add and delete buttons.
  scopeList = CreatePreferencesList(this, ID_SCOPE_LIST, 20);
  Refill(scopeList, kScopes);
  wxButton* addScope = CreateIconButton(this, ID_ADD_SCOPE, icons.plus, "Add a new scope", wxGetApp().charUnit);
  wxButton* deleteScope =
      CreateIconButton(this, ID_DELETE_SCOPE, icons.minus, "Delete the currently selected scope", wxGetApp().charUnit);
  cameraList = CreatePreferencesList(this, ID_CAMERA_LIST, 15);
  Refill(cameraList, kCameras);
  wxButton* addCamera = CreateIconButton(this, ID_ADD_CAMERA, icons.plus, "Add a new camera", wxGetApp().charUnit);
  wxButton* deleteCamera = CreateIconButton(this, ID_DELETE_CAMERA, icons.minus, "Delete the currently selected camera",
                                            wxGetApp().charUnit);
  filterList = CreatePreferencesList(this, ID_FILTER_LIST, 15);
  // Filters have no Gear constant: their entries are edited as plain choices, so the choice list
  // helper fills this list.
  RefillChoiceList(filterList, kFilters);
  wxButton* addFilter = CreateIconButton(this, ID_ADD_FILTER, icons.plus, "Add a new flter", wxGetApp().charUnit);
  wxButton* deleteFilter = CreateIconButton(this, ID_DELETE_FILTER, icons.minus, "Delete the currently selected filter",
                                            wxGetApp().charUnit);

  auto* grid = new wxGridBagSizer(0, 0);
  // Places a window over the given number of columns of a single row; a list and its label span
  // the two columns its buttons stand in.
  auto put = [grid](wxWindow* window, int row, int column, int columns) {
    grid->Add(window, wxGBPosition(row, column), wxGBSpan(1, columns), wxALL, 2);
  };
  put(CreateLabel(this, "Telescopes"), 0, 0, 2);
  put(scopeList, 1, 0, 2);
  put(addScope, 2, 0, 1);
  put(deleteScope, 2, 1, 1);
  // Column 2 is left empty, which sets the telescopes apart from the cameras; the filters follow
  // at column 5 without such a gap.
  put(CreateLabel(this, "Cameras"), 0, 3, 2);
  put(cameraList, 1, 3, 2);
  put(addCamera, 2, 3, 1);
  put(deleteCamera, 2, 4, 1);
  put(CreateLabel(this, "Filters"), 0, 5, 2);
  put(filterList, 1, 5, 2);
  put(addFilter, 2, 5, 1);
  put(deleteFilter, 2, 6, 1);
  // The panel owns the grid from here on.
  SetSizer(grid);
  grid->SetSizeHints(this);
  Fit();
}

// The event table binds these handlers by control id; each one only pairs a list with its
// constant, so a change of behaviour belongs in the templates above.
void GearPreferencesTab::OnEditScope(wxCommandEvent&) { EditGear(this, scopeList, kScopes); }
void GearPreferencesTab::OnAddScope(wxCommandEvent&) { AddGear(this, scopeList, kScopes); }
void GearPreferencesTab::OnDeleteScope(wxCommandEvent&) { DeleteGear(this, scopeList, kScopes); }
void GearPreferencesTab::OnEditCamera(wxCommandEvent&) { EditGear(this, cameraList, kCameras); }
void GearPreferencesTab::OnAddCamera(wxCommandEvent&) { AddGear(this, cameraList, kCameras); }
void GearPreferencesTab::OnDeleteCamera(wxCommandEvent&) { DeleteGear(this, cameraList, kCameras); }
void GearPreferencesTab::OnEditFilter(wxCommandEvent&) { EditChoiceEntry(this, filterList, kFilters); }
void GearPreferencesTab::OnAddFilter(wxCommandEvent&) { AddChoiceEntry(this, filterList, kFilters); }
void GearPreferencesTab::OnDeleteFilter(wxCommandEvent&) { DeleteChoiceEntry(this, filterList, kFilters); }
