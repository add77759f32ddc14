/*
 * Shows the general settings and stores them at two different moments. Changes to the object types
 * and the box for solving after import are stored as soon as they are made. The slide show
 * interval and the thumbnail choice wait in their controls until ApplyChanges, which the
 * preferences dialog calls on Ok but not when it is closed another way. The page works directly on
 * the AppSettings object it was given, so other holders of that object see the new values at once.
 */
#include "prefs/general_preferences_tab.h"

#include <wx/button.h>
#include <wx/gbsizer.h>

#include "app/skyfolio_app.h"
#include "base/log.h"
#include "base/text_util.h"
#include "base/version.h"
#include "controls/form_helpers.h"
#include "controls/notices.h"
#include "controls/type_ahead.h"
#include "db/app_settings.h"
#include "prefs/choice_list_editing.h"
#include "solve/plate_solver.h"
#include "solve/solution_store.h"

namespace {

// Filled by position, in the field order of ChoiceListTexts; all the object type actions below
// take their wording from here.
const ChoiceListTexts kObjectTypes = {
    "type",
    "Please enter a new object type",
    "Please modify this choice",
    "Unable to add this new type",
    "Unable to update this entry.",
    "You must select a entry to delete.",
    "Are you sure you want to delete this entry?",
    "Unable to delete this entry.",
};

// Bounds both the entries put into the choice and the range IntervalChoiceIndex accepts, so an
// index it returns always has an entry.
constexpr int kLongestInterval = 10;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(GeneralPreferencesTab, wxPanel)
  EVT_LISTBOX_DCLICK(GeneralPreferencesTab::ID_OBJECT_TYPE_LIST, GeneralPreferencesTab::OnEditType)
  EVT_BUTTON(GeneralPreferencesTab::ID_ADD_OBJECT_TYPE, GeneralPreferencesTab::OnAddType)
  EVT_BUTTON(GeneralPreferencesTab::ID_DELETE_OBJECT_TYPE, GeneralPreferencesTab::OnDeleteType)
  EVT_CHECKBOX(GeneralPreferencesTab::ID_SOLVE_AFTER_IMPORT, GeneralPreferencesTab::OnSolveAfterImport)
wxEND_EVENT_TABLE()
// clang-format on

int IntervalChoiceIndex(int interval) { return interval >= 1 && interval <= kLongestInterval ? interval - 1 : 0; }

// `settings` must not be null, as it is read here, and must outlive the page, which keeps the
// pointer for ApplyChanges.
GeneralPreferencesTab::GeneralPreferencesTab(wxWindow* parent, AppSettings* settings)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      settings(settings) {
  SetHelpText("General settings");
  PaintDark(this);
  const IconSet& icons = wxGetApp().iconSet;

  objectTypeList = CreatePreferencesList(this, ID_OBJECT_TYPE_LIST, 20);
  RefillChoiceList(objectTypeList, kObjectTypes);
  wxButton* add = CreateIconButton(this, ID_ADD_OBJECT_TYPE, icons.plus, "Add a new object type", wxGetApp().charUnit);
  wxButton* remove = CreateIconButton(this, ID_DELETE_OBJECT_TYPE, icons.minus,
                                      "Delete the currently selected object type", wxGetApp().charUnit);

  // Read-only, so the value is one of the entries added below and ApplyChanges can parse it
  // without a check.
  intervalChoice = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxCB_READONLY, wxDefaultValidator, "comboBox");
  PaintDark(intervalChoice);
  EnableTypeAhead(intervalChoice);
  for (int seconds = 1; seconds <= kLongestInterval; ++seconds) intervalChoice->Append(wxString::Format("%d", seconds));
  // Entry n stands at index n - 1, so an interval of 5 selects index 4. An interval of 60 is out
  // of range and selects index 0, and Ok then stores 1.
  intervalChoice->SetSelection(IntervalChoiceIndex(settings->slideShowInterval));

  thumbnailsBox = new wxCheckBox(this, wxID_ANY, "Show thumbnails in the list", wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "check");
  thumbnailsBox->SetForegroundColour(*wxWHITE);
  thumbnailsBox->SetValue(settings->view.thumbnailsInList);
  // Kept in the catalogue at once, as the lists are.
  solveAfterImport = new wxCheckBox(this, ID_SOLVE_AFTER_IMPORT, "Solve each picture after import", wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "check");
  solveAfterImport->SetForegroundColour(*wxWHITE);
  // The stored choice is read only when a solver is installed. Otherwise the box stays unticked
  // and disabled, so it sends no events and the stored choice is left as it is.
  if (SolverInstalled(SolverSetup())) {
    solveAfterImport->SetValue(ReadSolveAfterImport());
    solveAfterImport->SetToolTip("Find where each new picture points and the catalogued objects it shows");
  } else {
    solveAfterImport->Disable();
    solveAfterImport->SetToolTip(wxString::FromUTF8(kSolverMissingMessage));
  }

  auto* grid = new wxGridBagSizer(0, 0);
  // Places a window in one row across the given number of columns.
  auto put = [grid](wxWindow* window, int row, int column, int columns) {
    grid->Add(window, wxGBPosition(row, column), wxGBSpan(1, columns), wxALL, 2);
  };
  put(CreateLabel(this, "Object types"), 0, 0, 2);
  put(objectTypeList, 1, 0, 2);
  put(add, 2, 0, 1);
  put(remove, 2, 1, 1);
  put(CreateLabel(this, "Database folder"), 4, 0, 2);
  // Spans three columns, one more than its heading, to give a long path more room.
  put(CreateLabel(this, wxString::FromUTF8(settings->dataFolder)), 5, 0, 3);
  put(CreateLabel(this, "Slide show interval (seconds)"), 0, 2, 2);
  put(intervalChoice, 1, 2, 1);
  put(thumbnailsBox, 2, 2, 2);
  put(solveAfterImport, 3, 2, 2);
  SetSizer(grid);
  grid->SetSizeHints(this);
  Fit();
}

bool GeneralPreferencesTab::ApplyChanges() {
  // Changes the interval in memory only; this function does not write it to the INI file.
  settings->slideShowInterval = ParseLeadingInt(intervalChoice->GetValue().utf8_string());
  // Compared first so that an Ok without a change does not touch the INI file.
  if (thumbnailsBox->GetValue() != settings->view.thumbnailsInList) {
    settings->view.thumbnailsInList = thumbnailsBox->GetValue();
    // Only this key: the gallery keeps the view and tile size itself.
    if (WriteThumbnailsInList(kIniFileName, settings->view.thumbnailsInList) != 0) {
      LogText(std::string("Unable to keep the view settings in '") + kIniFileName + "'.");
    }
  }
  return true;
}

// This and the next two handlers leave the prompts, the database work and the refill to the choice
// list helpers.
void GeneralPreferencesTab::OnEditType(wxCommandEvent&) { EditChoiceEntry(this, objectTypeList, kObjectTypes); }

void GeneralPreferencesTab::OnAddType(wxCommandEvent&) { AddChoiceEntry(this, objectTypeList, kObjectTypes); }

void GeneralPreferencesTab::OnDeleteType(wxCommandEvent&) { DeleteChoiceEntry(this, objectTypeList, kObjectTypes); }

void GeneralPreferencesTab::OnSolveAfterImport(wxCommandEvent&) {
  // The box has already changed state when its event arrives, so GetValue gives the new choice.
  if (WriteSolveAfterImport(solveAfterImport->GetValue()) != 0) {
    ShowNotice("Unable to save the setting!", this);
  }
}
