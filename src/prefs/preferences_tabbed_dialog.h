#pragma once
/// The modeless preferences dialog: General, Gear and, when the INI file
/// asks for it, Database.

#include <wx/dialog.h>
#include <wx/notebook.h>

struct AppSettings;
class GeneralPreferencesTab;
class GearPreferencesTab;
class SQLPreferencesTab;

class PreferencesTabbedDialog : public wxDialog {
 public:
  /// Builds the dialog; the creator shows it modelessly. It destroys itself
  /// when closed, after telling the main window to forget it.
  PreferencesTabbedDialog(wxWindow* parent, AppSettings* settings);

  wxNotebook* Notebook() const { return notebook; }
  GeneralPreferencesTab* GeneralPage() const { return generalPage; }
  GearPreferencesTab* GearPage() const { return gearPage; }
  /// Null when the Database page is not shown.
  SQLPreferencesTab* DatabasePage() const { return databasePage; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void Dismiss();

  AppSettings* settings;
  wxNotebook* notebook = nullptr;
  GeneralPreferencesTab* generalPage = nullptr;
  GearPreferencesTab* gearPage = nullptr;
  SQLPreferencesTab* databasePage = nullptr;
  bool dismissed = false;

  wxDECLARE_EVENT_TABLE();
};
