/*
 * Resolves the data folder, the server switch and the option file from the INI file, then probes
 * for connection keys that have no effect here and reports them by key name alone.
 */
#include "db/catalogue_location.h"

#include "base/text_util.h"

namespace {

// Connection options people may try to put into the INI file.
const char* const kOptionFileKeys[] = {"Host", "Port", "Socket", "User", "Password", "Database"};

}  // namespace

CatalogueLocation ReadCatalogueLocation(IniFile& ini, const std::string& applicationFolder,
                                        std::vector<std::string>& warnings) {
  warnings.clear();
  CatalogueLocation location;
  std::string value;
  ini.GetValue("GENERAL", "DataFolder", "", value);
  location.dataFolder = value.empty() ? applicationFolder : value;
  ini.GetValue("DATABASE", "Server", "no", value);
  location.server = IsYes(value);
  ini.GetValue("DATABASE", "OptionFile", "", value);
  location.optionFile = value;
  for (const char* key : kOptionFileKeys) {
    // A lone control character is a default nobody would type as a value, so getting anything else
    // back means the key is there.
    const char* unset = "\x01";
    ini.GetValue("DATABASE", key, unset, value);
    if (value != unset)
      warnings.push_back(std::string("The key ") + key +
                         " of section DATABASE in the INI file is not used: connection options belong in the "
                         "[skyfolio] group of the client option file.");
  }
  return location;
}
