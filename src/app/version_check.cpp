#include "app/version_check.h"

#include <string>

#include "controls/notices.h"
#include "db/update_script.h"

int CheckDatabaseVersion() {
  std::string message;
  if (DatabaseVersionWarning(message)) ShowNotice(wxString::FromUTF8(message));
  return 0;
}
