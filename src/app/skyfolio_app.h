#pragma once
/// The application object: owns the log, the icon set, the layout unit and
/// the settings for the whole run.

#include <wx/app.h>
#include <wx/window.h>

#include <memory>
#include <string>

#include "app/icon_set.h"
#include "controls/notices.h"
#include "db/app_settings.h"

class ObjectCatalogue;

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

  /// The built-in object catalogue in the application folder, shared by
  /// the whole program. Made here, it reads its file only at its first
  /// lookup; a changed application folder gets a fresh one.
  ObjectCatalogue& SkyObjects();

 private:
  bool databaseOpen = false;
  std::unique_ptr<ObjectCatalogue> skyObjects;
  std::string skyObjectsFolder;
};

/// The one application object.
SkyfolioApp& wxGetApp();

/// Creates and shows the program's main window; start-up's last step.
wxWindow* CreateMainWindow();
