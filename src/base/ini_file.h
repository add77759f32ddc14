#pragma once
/// Reader of the small INI file of sections and key=value lines, and the
/// writer of one value in it.

#include <string>
#include <string_view>

#include "base/slot_array.h"

/// One stored line: a section header, a key line or a text line. A plain
/// heap block, released by the owning SlotArray.
struct IniEntry {
  char section[32];
  char key[64];
  char value[128];
};

class IniFile {
 public:
  explicit IniFile(std::string path);

  /// Reads the whole file, creating it empty when it does not exist. 1 when
  /// it cannot be read (an existing file is then left untouched), else 0.
  int Load();

  /// The value of the first key line of `section` named `key`, or
  /// `defaultValue` (cut to 127 bytes) when there is none. Loads first,
  /// once: an unreadable file gives the defaults.
  void GetValue(std::string_view section, std::string_view key, std::string_view defaultValue, std::string& out);

  bool IsLoaded() const { return loaded; }
  const SlotArray& Entries() const { return entries; }

  /// Removes trailing, then leading white space in place.
  static void Trim(std::string& text);

 private:
  int HandleLine(std::string line, std::string& currentSection);

  std::string path;
  SlotArray entries;
  bool loaded = false;
  bool attempted = false;
};

/// Sets `key` of `section` in the INI file at `path` to `value`, keeping
/// every other line as it is: the first line of that key in the section is
/// replaced, else the key goes after the section's last line, else the
/// section is added at the end of the file (a missing file is created). The
/// file is replaced whole, by a new one renamed into place with the old one's
/// permission, so a crash leaves one or the other. A section, key or value
/// the reader would not give back as it is (too long, with a line break or
/// surrounding white space, or a section with "]") is refused. 1 when
/// refused or failed (the file is then unchanged), else 0.
int WriteIniValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

/// Copies `text` into the fixed buffer, cut at a UTF-8 character boundary
/// so it fits with its terminator.
void CopyBounded(char* destination, std::size_t capacity, std::string_view text);
