/*
 * Takes the program from launch to its main window and puts things away at the end. OnInit depends
 * on its order: the log opens early so that later troubles can be written down, the ini file then
 * yields the data folder and the catalogue's location, and the connection made from that location
 * comes before the saved settings and the catalogue update. A false return ends the start before
 * the main window is made. The destructor saves the settings while the connection is still open.
 */
#include "app/skyfolio_app.h"

#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

#include "app/version_check.h"
#include "base/folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/version.h"
#include "controls/date_edit_ctrl.h"
#include "db/catalogue_db.h"
#include "db/catalogue_location.h"
#include "db/update_script.h"
#include "main/image_files.h"
#include "sky/object_catalogue.h"

SkyfolioApp& wxGetApp() { return *static_cast<SkyfolioApp*>(wxApp::GetInstance()); }

SkyfolioApp::SkyfolioApp() = default;

void SkyfolioApp::MeasureCharUnit() {
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  wxCoord width = 0;
  wxCoord height = 0;
  dc.GetTextExtent("W", &width, &height);
  // One pixel less than a capital W: a W 12 pixels wide gives a unit of 11 and a date field width
  // of 110. A measured width of 0 would turn negative and falls back to 10.
  charUnit = width - 1 < 0 ? 10 : width - 1;
  charHeight = height;
  SetDateEditDefaultWidth(10 * charUnit);
}

bool SkyfolioApp::OnInit() {
  if (!wxApp::OnInit()) return false;
  wxInitAllImageHandlers();
  MeasureCharUnit();

  if (!LogOpen(kLogFileName)) {
    ShowNotice("Unable to open log file!");
    return false;
  }
  LogMessage("%s version %s starting...", kDisplayName, kApplicationVersion);

  settings.applicationFolder =
      ApplicationFolderFromExecutable(wxStandardPaths::Get().GetExecutablePath().utf8_string());

  CatalogueLocation location;
  std::vector<std::string> iniWarnings;
  {
    IniFile ini(kIniFileName);
    // Not fatal: the start goes on, and the lookups below carry their own defaults, such as
    // "false" for the database tab.
    if (ini.Load() != 0) LogText(std::string("Unable to read '") + kIniFileName + "': the default settings apply.");
    location = ReadCatalogueLocation(ini, settings.applicationFolder, iniWarnings);
    settings.dataFolder = location.dataFolder;
    std::string value;
    ini.GetValue("GENERAL", "ShowDatabaseTab", "false", value);
    settings.showDatabaseTab = IsYes(value);
    ini.GetValue("GENERAL", kLastImportFolderKey, "", settings.lastImportFolder);
    settings.view = ReadViewSettings(ini);
  }
  LogText("Application folder is '" + settings.applicationFolder + "'.");
  LogText("Data folder is '" + settings.dataFolder + "'.");
  for (const std::string& warning : iniWarnings) LogText(warning);
  if (location.server)
    LogText("The catalogue is on a database server, reached with " +
            (location.optionFile.empty() ? std::string("the standard option files")
                                         : "the option file '" + location.optionFile + "'") +
            " (groups [client] and [" + kServerOptionGroup + "]).");

  if (iconSet.Load(kIconFolder) != 0) {
    ShowNotice("Unable to load the symbology set!");
    return false;
  }

  std::string errorText;
  if (DbConnect(location, errorText) != 0) {
    LogText(errorText);
    ShowNotice("Unable to connect to database!");
    return false;
  }
  // From here on the destructor saves the settings; a start that fails earlier leaves the stored
  // ones as they were.
  databaseOpen = true;
  if (location.server)
    LogText(std::string("Connected to the database server: ") + mysql_get_host_info(DbHandle()) + ".");
  // Told after the action that ran into it has shown its own message.
  DbSetConnectionNoticeHandler(
      [this](const std::string& text) { CallAfter([text] { ShowNotice(wxString::FromUTF8(text)); }); });

  LoadSavedSettings(settings);

  if (!UpdateCatalogueAtStart(kUpdateScriptPath, kUpdateLockWaitSeconds)) return false;
  // An import cut short by a crash may have left a half-written or a
  // row-less picture behind; only now, with the catalogue ours alone. On a
  // server the Images folder is shared: what looks left behind may be
  // another workstation's import in progress (written, not yet committed),
  // so it stays where it is.
  if (!location.server) TidyImageFolder(settings.dataFolder);

  CreateMainWindow();
  return true;
}

ObjectCatalogue& SkyfolioApp::SkyObjects() {
  // A changed folder replaces the catalogue and destroys the old one, so a reference from an
  // earlier call must not be kept across such a change.
  if (!skyObjects || skyObjectsFolder != settings.applicationFolder) {
    skyObjectsFolder = settings.applicationFolder;
    skyObjects = std::make_unique<ObjectCatalogue>(ObjectCataloguePath(skyObjectsFolder));
  }
  return *skyObjects;
}

SkyfolioApp::~SkyfolioApp() {
  // The handler captured this object's address, so it is removed before the object goes.
  DbSetConnectionNoticeHandler(nullptr);
  if (databaseOpen) SaveSettings(settings);
  LogClose();
  DbClose();
}
