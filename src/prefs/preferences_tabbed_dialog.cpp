#include "prefs/preferences_tabbed_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include "db/app_settings.h"
#include "main/main_frame.h"
#include "prefs/gear_preferences_tab.h"
#include "prefs/general_preferences_tab.h"
#include "prefs/sql_preferences_tab.h"

// clang-format off
wxBEGIN_EVENT_TABLE(PreferencesTabbedDialog, wxDialog)
  EVT_BUTTON(wxID_OK, PreferencesTabbedDialog::OnOk)
  EVT_CLOSE(PreferencesTabbedDialog::OnClose)
  EVT_CHAR_HOOK(PreferencesTabbedDialog::OnCharHook)
wxEND_EVENT_TABLE()
// clang-format on

PreferencesTabbedDialog::PreferencesTabbedDialog(wxWindow* parent, AppSettings* settings)
    : wxDialog(parent, wxID_ANY, "Preferences", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      settings(settings) {
  // Without a Cancel button the toolkit would turn Escape and the close box
  // into a press of Ok, which keeps the interval the user meant to drop.
  SetEscapeId(wxID_NONE);
  notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  generalPage = new GeneralPreferencesTab(notebook, settings);
  notebook->AddPage(generalPage, "General", false);
  gearPage = new GearPreferencesTab(notebook);
  notebook->AddPage(gearPage, "Gear", false);
  if (settings->showDatabaseTab) {
    databasePage = new SQLPreferencesTab(notebook);
    notebook->AddPage(databasePage, "Database", false);
  }
  notebook->SetSelection(0);

  auto* ok = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  ok->SetDefault();
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(notebook, 1, wxEXPAND | wxALL, 0);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 0);
  SetSizer(column);
  column->SetSizeHints(this);
  Fit();
}

// The main window must drop its pointer before the dialog is deleted.
void PreferencesTabbedDialog::Dismiss() {
  if (dismissed) return;
  dismissed = true;
  MainFrame* frame = dynamic_cast<MainFrame*>(GetParent());
  if (!frame) frame = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow());
  if (frame) frame->ForgetPreferencesDialog();
  Destroy();
}

void PreferencesTabbedDialog::OnOk(wxCommandEvent&) {
  if (dismissed) return;
  generalPage->ApplyChanges();
  MainFrame* frame = dynamic_cast<MainFrame*>(GetParent());
  if (frame && settings) frame->ShowThumbnailsInList(settings->view.thumbnailsInList);
  Dismiss();
}

// Closing keeps the list changes (already stored) and drops the interval.
void PreferencesTabbedDialog::OnClose(wxCloseEvent& event) {
  Dismiss();
  event.Skip();
}

// Escape closes the dialog as the close box does.
void PreferencesTabbedDialog::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    Close();
    return;
  }
  event.Skip();
}
