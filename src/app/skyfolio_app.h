#pragma once
/// The application object: owns the log, the icon set, the layout unit and
/// the settings for the whole run.

#include <wx/app.h>
#include <wx/window.h>

#include "app/app_settings.h"
#include "app/icon_set.h"

class SkyfolioApp : public wxApp {
 public:
  SkyfolioApp();
  ~SkyfolioApp() override;

  bool OnInit() override;

  IconSet iconSet;
  int charUnit = 7;
  int charHeight = 0;
  AppSettings settings;

 private:
  bool databaseOpen = false;
};

/// The one application object.
SkyfolioApp& wxGetApp();

/// Shows a start-up or notice box: caption "Skyfolio", OK, exclamation icon.
void ShowNotice(const wxString& message, wxWindow* parent = nullptr);

/// Creates and shows the program's main window; start-up's last step.
wxWindow* CreateMainWindow();
