#include "app/skyfolio_app.h"

#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "app/folders.h"
#include "app/ini_file.h"
#include "app/log.h"
#include "app/version.h"
#include "db/catalogue_db.h"
#include "db/update_script.h"

SkyfolioApp& wxGetApp() { return *static_cast<SkyfolioApp*>(wxApp::GetInstance()); }

void ShowNotice(const wxString& message, wxWindow* parent) {
  wxMessageBox(message, kDisplayName, wxOK | wxICON_EXCLAMATION, parent);
}

SkyfolioApp::SkyfolioApp() = default;

bool SkyfolioApp::OnInit() {
  if (!wxApp::OnInit()) return false;
  wxInitAllImageHandlers();

  if (!LogOpen(kLogFileName)) {
    ShowNotice("Unable to open log file!");
    return false;
  }
  LogMessage("%s version %s starting...", kDisplayName, kApplicationVersion);

  settings.applicationFolder =
      ApplicationFolderFromExecutable(wxStandardPaths::Get().GetExecutablePath().utf8_string());

  {
    IniFile ini(kIniFileName);
    std::string value;
    ini.GetValue("GENERAL", "DataFolder", "", value);
    settings.dataFolder = value.empty() ? settings.applicationFolder : value;
    ini.GetValue("GENERAL", "ShowDatabaseTab", "false", value);
    settings.showDatabaseTab = EqualsNoCase(value, "true") || EqualsNoCase(value, "yes");
  }
  LogText("Application folder is '" + settings.applicationFolder + "'.");
  LogText("Data folder is '" + settings.dataFolder + "'.");

  if (iconSet.Load(kIconFolder) != 0) {
    ShowNotice("Unable to load the symbology set!");
    return false;
  }

  std::string errorText;
  if (DbConnect(settings.dataFolder, errorText) != 0) {
    LogText(errorText);
    ShowNotice("Unable to connect to database!");
    return false;
  }
  databaseOpen = true;

  LoadSavedSettings(settings);

  if (RunUpdateScript() != 0) ShowNotice("Unable to update database!\nThe app may not work properly!");
  CheckDatabaseVersion();

  CreateMainWindow();
  return true;
}

SkyfolioApp::~SkyfolioApp() {
  if (databaseOpen) SaveSettings(settings);
  LogClose();
  DbClose();
}
