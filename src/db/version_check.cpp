/*
 * Shows a notice when the versions differ; returns 0 either way.
 */
#include <wx/string.h>

#include "app/skyfolio_app.h"
#include "db/update_script.h"

int CheckDatabaseVersion() {
  std::string message;
  if (DatabaseVersionWarning(message)) ShowNotice(wxString::FromUTF8(message));
  return 0;
}
