/*
 * Runs the catalogue update at start-up and turns its outcome into message boxes. A busy catalogue
 * ends the start, while other outcomes let it go on.
 */
#include "app/version_check.h"

#include <wx/utils.h>

#include <string>

#include "controls/notices.h"
#include "db/update_script.h"

int CheckDatabaseVersion() {
  std::string message;
  if (DatabaseVersionWarning(message)) ShowNotice(wxString::FromUTF8(message));
  return 0;
}

bool UpdateCatalogueAtStart(const std::string& scriptPath, int waitSeconds) {
  std::string warning;
  CatalogueUpdate update;
  {
    // Another workstation's update may keep this one waiting.
    wxBusyCursor busy;
    update = UpdateCatalogue(scriptPath, waitSeconds, warning);
  }
  if (update == CatalogueUpdate::kBusy) {
    ShowNotice("The catalogue is being updated by another workstation. Try again in a minute.");
    return false;
  }
  // A failed script does not end the start: true is still returned, and the warning below may
  // follow as a second box.
  if (update == CatalogueUpdate::kScriptFailed)
    ShowNotice("Unable to update database!\nThe app may not work properly!");
  if (!warning.empty()) ShowNotice(wxString::FromUTF8(warning));
  return true;
}
