#pragma once
/// Whether the desktop has an application for a kind of file, read from its
/// MIME database: the application entries (*.desktop) and the mimeapps.list
/// files that tie file kinds to them, in the folders the XDG variables name.
/// Asking beforehand is the only way to know: the desktop's opener starts,
/// and reports success, even when it then finds nothing to open the file.

#include <string>
#include <vector>

/// Where the desktop keeps application entries and associations, most
/// important first.
struct DesktopFolders {
  std::string configHome;                 // XDG_CONFIG_HOME, ~/.config
  std::vector<std::string> configDirs;    // XDG_CONFIG_DIRS, /etc/xdg
  std::string dataHome;                   // XDG_DATA_HOME, ~/.local/share
  std::vector<std::string> dataDirs;      // XDG_DATA_DIRS, /usr/local/share and /usr/share
  std::vector<std::string> desktopNames;  // XDG_CURRENT_DESKTOP in lower case, for "<name>-mimeapps.list"
  std::vector<std::string> programPath;   // PATH, where a TryExec program is looked for
};

/// The folders as the environment gives them, with the standard defaults
/// for variables that are unset or empty.
DesktopFolders DesktopFoldersFromEnvironment();

/// Whether an installed application opens files of `mimeType` (or of one of
/// its aliases, such as application/x-pdf for application/pdf): one named
/// as the type's default or added for it in a mimeapps.list, or one whose
/// entry lists the type and that no mimeapps.list removes from it. Entries
/// that are hidden, have no command or whose TryExec program is missing do
/// not count.
bool DesktopOpensType(const std::string& mimeType, const DesktopFolders& folders);
