#pragma once
/// The application object: owns the log, the icon set, the layout unit and
/// the settings for the whole run.

#include <wx/app.h>
#include <wx/window.h>

#include "app/icon_set.h"
#include "controls/notices.h"
#include "db/app_settings.h"

class SkyfolioApp : public wxApp {
 public:
  SkyfolioApp();
  ~SkyfolioApp() override;

  bool OnInit() override;

  /// Measures `charUnit` and `charHeight` on the default GUI font. Start-up
  /// calls it before any window is built; so does the window tests' main.
  void MeasureCharUnit();

  IconSet iconSet;
  int charUnit = 7;
  int charHeight = 0;
  AppSettings settings;

 private:
  bool databaseOpen = false;
};

/// The one application object.
SkyfolioApp& wxGetApp();

/// Creates and shows the program's main window; start-up's last step.
wxWindow* CreateMainWindow();
