#pragma once
/// Where the catalogue lives, as the INI file says.

#include <string>
#include <vector>

#include "base/ini_file.h"
#include "db/catalogue_db.h"

/// Reads [GENERAL] DataFolder (the application folder when empty) and the
/// [DATABASE] keys: Server (yes or true selects a MariaDB server) and
/// OptionFile (the client option file to read instead of the standard
/// ones). Connection options themselves, the password above all, belong in
/// the option file: keys such as Password or Host here are not used, and
/// `warnings` gets a line for each (without its value).
CatalogueLocation ReadCatalogueLocation(IniFile& ini, const std::string& applicationFolder,
                                        std::vector<std::string>& warnings);
