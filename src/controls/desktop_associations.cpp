/*
 * Finds out whether the desktop has a usable application for a MIME type, by reading its
 * association lists and desktop entries directly. The environment is first turned into a set of
 * folders; the query then works from that set and the files below it. It collects the type's names
 * and the installed entries, goes through the association lists from most to least important, and
 * finally falls back on the types the entries declare themselves. Order carries meaning
 * throughout: an earlier folder or list overrules a later one.
 */
#include "controls/desktop_associations.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

#include "base/folders.h"
#include "base/text_util.h"

namespace fs = std::filesystem;

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 127 would be where char is signed.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Items are trimmed and empty ones dropped, so "a; b;" gives "a" and "b". Callers may therefore
// look at an item's first character without a check.
std::vector<std::string> SplitList(std::string_view text, char separator) {
  std::vector<std::string> items;
  while (!text.empty()) {
    std::size_t end = text.find(separator);
    std::string_view item = TrimWhite(text.substr(0, end));
    if (!item.empty()) items.emplace_back(item);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return items;
}

std::string Environment(const char* name) {
  // An unset variable and an empty one look the same to the callers, and both lead to the
  // defaults.
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Relative folders in the XDG variables are to be ignored: they would
// depend on the working folder.
std::vector<std::string> AbsoluteFolders(const std::string& list) {
  std::vector<std::string> folders = SplitList(list, ':');
  folders.erase(std::remove_if(folders.begin(), folders.end(), [](const std::string& f) { return f[0] != '/'; }),
                folders.end());
  return folders;
}

std::string FolderOr(const std::string& value, const std::string& home, const char* underHome) {
  if (!value.empty() && value[0] == '/') return value;
  // Without a home folder the result is empty, which the functions below take as "no such folder"
  // and pass over.
  return home.empty() ? std::string() : JoinPath(home, underHome);
}

/// Calls `visit(group, key, value)` for every "key=value" line of a desktop
/// entry or mimeapps.list file; a missing file has none.
template <typename Visit>
void ReadKeyFile(const fs::path& file, Visit visit) {
  std::ifstream in(file);
  std::string line;
  std::string group;
  while (std::getline(in, line)) {
    std::string_view text = TrimWhite(line);
    if (text.empty() || text[0] == '#') continue;
    if (text.front() == '[' && text.back() == ']') {
      // The group name needs its own copy, since the next getline overwrites the line that `text`
      // points into.
      group = std::string(text.substr(1, text.size() - 2));
      continue;
    }
    // Only the first '=' separates, so "Exec=env A=b viewer" keeps "env A=b viewer" as its value.
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    // Key and value are views into `line` and hold only during the call; a visitor must copy what
    // it wants to keep.
    visit(group, TrimWhite(text.substr(0, equals)), TrimWhite(text.substr(equals + 1)));
  }
}

bool ProgramExists(const std::string& program, const std::vector<std::string>& programPath) {
  // A name with a slash is a path and is tested as it stands; only a bare name is looked up in the
  // program folders.
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  return std::any_of(programPath.begin(), programPath.end(),
                     [&](const std::string& folder) { return ::access(JoinPath(folder, program).c_str(), X_OK) == 0; });
}

// What a desktop entry contributes to the query; the types are kept in lower case so that they
// compare directly with the result of NamesOf.
struct Entry {
  bool usable = false;
  std::vector<std::string> mimeTypes;
};

Entry ReadEntry(const fs::path& file, const std::vector<std::string>& programPath) {
  std::string type, exec, tryExec, hidden, dbusActivatable, mimeTypes;
  ReadKeyFile(file, [&](const std::string& group, std::string_view key, std::string_view value) {
    // An entry file can hold further groups, such as desktop actions with an Exec line of their
    // own, which must not overwrite the main one.
    if (group != "Desktop Entry") return;
    if (key == "Type") type = value;
    if (key == "Exec") exec = value;
    if (key == "TryExec") tryExec = value;
    if (key == "Hidden") hidden = value;
    if (key == "DBusActivatable") dbusActivatable = value;
    if (key == "MimeType") mimeTypes = value;
  });
  Entry entry;
  // Hidden=true is how a user deletes an entry the system installed.
  entry.usable = type == "Application" && hidden != "true" && (!exec.empty() || dbusActivatable == "true") &&
                 (tryExec.empty() || ProgramExists(tryExec, programPath));
  for (const std::string& mimeType : SplitList(mimeTypes, ';')) entry.mimeTypes.push_back(Lower(mimeType));
  return entry;
}

std::vector<std::string> ApplicationFolders(const DesktopFolders& folders) {
  std::vector<std::string> found;
  // The user's own folder comes first; EntriesById and AssociationFiles both rely on this order
  // for precedence.
  if (!folders.dataHome.empty()) found.push_back(JoinPath(folders.dataHome, "applications"));
  for (const std::string& folder : folders.dataDirs) found.push_back(JoinPath(folder, "applications"));
  return found;
}

/// Every entry's file by its id ("org.gnome.Evince.desktop"; an entry in a
/// subfolder "kde/okular.desktop" has the id "kde-okular.desktop"). An id
/// found in a more important folder hides the same id further down.
std::map<std::string, fs::path> EntriesById(const DesktopFolders& folders) {
  std::map<std::string, fs::path> entries;
  for (const std::string& folder : ApplicationFolders(folders)) {
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    // The error-code forms keep a missing or unreadable folder from throwing: the walk of that
    // folder ends and the next one is tried.
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
      const fs::path& file = walk->path();
      // A dangling link is passed over; it must not end the walk.
      std::error_code unreadable;
      if (file.extension() != ".desktop" || !walk->is_regular_file(unreadable)) continue;
      std::string id = file.lexically_relative(folder).generic_string();
      std::replace(id.begin(), id.end(), '/', '-');
      // emplace leaves an id that is already there alone, which is what lets the earlier folder
      // win. Entries are stored without a look at their content, so a user's copy with Hidden=true
      // still masks the system's entry.
      entries.emplace(id, file);
    }
  }
  return entries;
}

/// `mimeType` and the names the MIME database gives as its aliases.
std::set<std::string> NamesOf(const std::string& mimeType, const DesktopFolders& folders) {
  std::set<std::string> names{Lower(mimeType)};
  std::vector<std::string> dataFolders;
  if (!folders.dataHome.empty()) dataFolders.push_back(folders.dataHome);
  dataFolders.insert(dataFolders.end(), folders.dataDirs.begin(), folders.dataDirs.end());
  for (const std::string& folder : dataFolders) {
    std::ifstream aliases(JoinPath(folder, "mime/aliases"));
    std::string alias, canonical;
    // Each line pairs an alias with its canonical name. "application/x-pdf application/pdf" adds
    // either name when the other was asked for, so a match works in both directions.
    while (aliases >> alias >> canonical) {
      if (Lower(canonical) == Lower(mimeType)) names.insert(Lower(alias));
      if (Lower(alias) == Lower(mimeType)) names.insert(Lower(canonical));
    }
  }
  return names;
}

/// The mimeapps.list files, most important first.
std::vector<std::string> AssociationFiles(const DesktopFolders& folders) {
  std::vector<std::string> lists;
  auto addFrom = [&](const std::string& folder) {
    if (folder.empty()) return;
    // Within one folder the lists of the running desktop precede the general one: with the desktop
    // name "gnome", gnome-mimeapps.list comes before mimeapps.list.
    for (const std::string& desktop : folders.desktopNames)
      lists.push_back(JoinPath(folder, desktop + "-mimeapps.list"));
    lists.push_back(JoinPath(folder, "mimeapps.list"));
  };
  addFrom(folders.configHome);
  for (const std::string& folder : folders.configDirs) addFrom(folder);
  for (const std::string& folder : ApplicationFolders(folders)) addFrom(folder);
  return lists;
}

}  // namespace

DesktopFolders DesktopFoldersFromEnvironment() {
  const std::string home = Environment("HOME");
  DesktopFolders folders;
  folders.configHome = FolderOr(Environment("XDG_CONFIG_HOME"), home, ".config");
  folders.configDirs = AbsoluteFolders(Environment("XDG_CONFIG_DIRS"));
  // The default also applies when the variable held nothing but relative folders, since those have
  // been dropped by now.
  if (folders.configDirs.empty()) folders.configDirs = {"/etc/xdg"};
  folders.dataHome = FolderOr(Environment("XDG_DATA_HOME"), home, ".local/share");
  folders.dataDirs = AbsoluteFolders(Environment("XDG_DATA_DIRS"));
  if (folders.dataDirs.empty()) folders.dataDirs = {"/usr/local/share", "/usr/share"};
  // Lower case fits the names of the desktop-specific lists: "ubuntu:GNOME" leads to
  // ubuntu-mimeapps.list and gnome-mimeapps.list.
  folders.desktopNames = SplitList(Lower(Environment("XDG_CURRENT_DESKTOP")), ':');
  folders.programPath = SplitList(Environment("PATH"), ':');
  return folders;
}

bool DesktopOpensType(const std::string& mimeType, const DesktopFolders& folders) {
  const std::set<std::string> names = NamesOf(mimeType, folders);
  const std::map<std::string, fs::path> entries = EntriesById(folders);
  // Entry files are read on first need and kept, as several lists may name the same id. Pointers
  // into the map stay good because std::map does not move its elements when it grows.
  std::map<std::string, Entry> read;
  auto entryOf = [&](const std::string& id) -> const Entry* {
    auto file = entries.find(id);
    // A list may name an application that is not installed; null lets the caller go on to the next
    // id.
    if (file == entries.end()) return nullptr;
    auto known = read.find(id);
    if (known == read.end()) known = read.emplace(id, ReadEntry(file->second, folders.programPath)).first;
    return &known->second;
  };

  // An association holds unless a more important file removed it.
  std::set<std::string> removed;
  for (const std::string& list : AssociationFiles(folders)) {
    std::vector<std::string> offered;
    std::vector<std::string> removedHere;
    ReadKeyFile(list, [&](const std::string& group, std::string_view key, std::string_view value) {
      if (!names.count(Lower(key))) return;
      std::vector<std::string> ids = SplitList(value, ';');
      // Defaults and added associations count alike, because the question is whether some
      // application opens the type, not which one is preferred.
      if (group == "Default Applications" || group == "Added Associations") {
        offered.insert(offered.end(), ids.begin(), ids.end());
      } else if (group == "Removed Associations") {
        removedHere.insert(removedHere.end(), ids.begin(), ids.end());
      }
    });
    for (const std::string& id : offered) {
      // `removed` holds only what more important lists took away; this list's own removals are not
      // in it yet.
      const Entry* entry = removed.count(id) ? nullptr : entryOf(id);
      if (entry && entry->usable) return true;
    }
    // Removals take effect after the list's own offers have been tried. If the user's list removes
    // viewer.desktop, a system list that offers it later is ignored, and so is the entry's own
    // MimeType line below.
    removed.insert(removedHere.begin(), removedHere.end());
  }

  // No list gave a usable application, so the types that the entries declare decide. By now
  // `removed` covers all the lists.
  for (const auto& [id, file] : entries) {
    if (removed.count(id)) continue;
    const Entry* entry = entryOf(id);
    // entryOf cannot return null here, since the id comes from `entries` itself.
    if (!entry->usable) continue;
    for (const std::string& type : entry->mimeTypes) {
      if (names.count(type)) return true;
    }
  }
  return false;
}
