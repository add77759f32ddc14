/*
 * Reads an INI file into fixed-size heap records and, separately, rewrites one value in such a
 * file. On the reading side each line is cut into pieces, each piece is parsed into a record that
 * the slot array owns, and lookups scan those records in file order. The writing side works on the
 * file's text and never touches a loaded reader, so a reader that has already loaded keeps giving
 * the old value. Both sides must split, trim and cut lines alike, or a written key would not be
 * found again.
 */
#include "base/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/text_util.h"

namespace {

// A 600-byte ASCII line is parsed as pieces of 255, 255 and 90 bytes. Only the first continues the
// key line; the others are judged afresh as lines of their own.
constexpr std::size_t kMaxPieceBytes = 255;
constexpr int kInitialSlots = 256;

// Uses calloc because the owning SlotArray releases its items with std::free. Each field is cut to
// its size: a value of 130 ASCII bytes keeps its first 127. Null when memory runs out.
IniEntry* NewEntry(std::string_view section, std::string_view key, std::string_view value) {
  auto* entry = static_cast<IniEntry*>(std::calloc(1, sizeof(IniEntry)));
  if (!entry) return nullptr;
  CopyBounded(entry->section, sizeof entry->section, section);
  CopyBounded(entry->key, sizeof entry->key, key);
  CopyBounded(entry->value, sizeof entry->value, value);
  return entry;
}

// Whether `text` fits a field of `capacity` bytes and reads back unchanged.
bool Storable(std::string_view text, std::size_t capacity) {
  // Equal size is refused too, since the terminator needs a byte: a 32-byte section field takes at
  // most 31. A line break would make the reader see two lines.
  if (text.size() >= capacity || text.find_first_of("\r\n") != std::string_view::npos) return false;
  return TrimWhite(text).size() == text.size();
}

// The section a header line opens, trimmed as the reader trims it; false
// for any other line.
bool HeaderSection(std::string line, std::string& section) {
  // Text after the first "]" is ignored, so "[ a ] x" opens section "a". HandleLine follows the
  // same steps; change both together.
  IniFile::Trim(line);
  if (line.empty() || line.front() != '[') return false;
  const std::size_t close = line.find(']', 1);
  if (close == std::string::npos) return false;
  section = line.substr(1, close - 1);
  IniFile::Trim(section);
  return true;
}

// Whether `line` is a key line for `key`, as the reader splits it.
bool IsKeyLine(std::string line, std::string_view key) {
  IniFile::Trim(line);
  if (line.empty() || line.front() == ';' || line.front() == '[') return false;
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  std::string name = line.substr(0, equals);
  IniFile::Trim(name);
  return name == key;
}

// Writes `text` to a new file beside `path` and renames it into place.
int ReplaceFile(const std::string& linkOrPath, const std::string& text) {
  // A link stays a link: the file it points to is the one replaced.
  std::error_code error;
  std::string path = linkOrPath;
  // rename() would replace the link itself, so its final target is resolved first. A link whose
  // target does not exist makes canonical() fail, and nothing is written.
  if (std::filesystem::is_symlink(linkOrPath, error)) {
    const std::filesystem::path target = std::filesystem::canonical(linkOrPath, error);
    if (error) return 1;
    path = target.string();
  }
  struct stat old {};
  // An existing file passes on its permission bits; a new one gets 0644.
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  std::vector<char> name(path.begin(), path.end());
  // mkostemp needs a name ending in six X's and overwrites them in the buffer. Starting from the
  // full path keeps the new file in the same folder, and so on one file system, which rename()
  // requires.
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) return 1;
  // mkostemp creates the file for its owner alone; fchmod sets the wanted mode exactly, whatever
  // the umask.
  bool written = ::fchmod(descriptor, mode) == 0;
  // write() may take only part of the text or be interrupted by a signal, so it goes on from
  // `done` until all bytes are out.
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t n = ::write(descriptor, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      written = false;
    else
      done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (written && ::fsync(descriptor) != 0) written = false;
  if (::close(descriptor) != 0) written = false;
  if (!written || std::rename(name.data(), path.c_str()) != 0) {
    ::unlink(name.data());
    return 1;
  }
  return 0;
}

}  // namespace

int WriteIniValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value) {
  // An empty key is refused because lookups skip entries without one. A key with "=" would be
  // split too early, and one starting with ";" or "[" would read as a text line or a header. A
  // value may hold "=", since the reader splits at the first one.
  if (!Storable(section, sizeof(IniEntry::section)) || section.find(']') != std::string_view::npos || key.empty() ||
      !Storable(key, sizeof(IniEntry::key)) || key.find('=') != std::string_view::npos || key.front() == ';' ||
      key.front() == '[' || !Storable(value, sizeof(IniEntry::value))) {
    return 1;
  }
  std::vector<std::string> lines;
  {
    std::ifstream in(path, std::ios::binary);
    // Only a missing file counts as having no lines. Going on after another error would replace an
    // existing file with just the new key.
    if (!in && errno != ENOENT) return 1;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (in.bad()) return 1;
  }
  const std::string keyLine = std::string(key) + "=" + std::string(value);

  // The lines before the first header belong to the empty section.
  bool inSection = section.empty();
  // Without a matching header the empty section takes the key at the very top, before any header.
  std::size_t insertAt = inSection ? 0 : lines.size();  // after the section's last line
  bool sectionFound = inSection;
  bool replaced = false;
  for (std::size_t n = 0; n < lines.size() && !replaced; ++n) {
    std::string opened;
    if (HeaderSection(lines[n], opened)) {
      // The header's name is cut to 31 bytes as in loading, so a longer one matches the name the
      // reader stores.
      inSection = Utf8Prefix(opened, sizeof(IniEntry::section) - 1) == section;
      // A section may occur more than once: later blocks are searched too, but only the first
      // header sets the insertion point.
      if (inSection && !sectionFound) {
        sectionFound = true;
        insertAt = n + 1;
      }
      continue;
    }
    if (!inSection) continue;
    if (IsKeyLine(lines[n], key)) {
      lines[n] = keyLine;
      replaced = true;
    } else if (!TrimWhite(lines[n]).empty()) {
      // Blank lines don't move the insertion point, so the key lands before the gap that ends a
      // section. With "[a]", "x=1", "", "[b]" it goes to index 2, right after "x=1".
      insertAt = n + 1;
    }
  }
  if (!replaced) {
    if (sectionFound) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyLine);
    } else {
      lines.push_back("[" + std::string(section) + "]");
      lines.push_back(keyLine);
    }
  }
  std::string text;
  // Each line gets a line break, the last one too, even if the file ended without it.
  for (const std::string& line : lines) text += line + "\n";
  return ReplaceFile(path, text);
}

void CopyBounded(char* destination, std::size_t capacity, std::string_view text) {
  if (capacity == 0) return;
  std::string_view fitted = Utf8Prefix(text, capacity - 1);
  // An empty view may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!fitted.empty()) std::memcpy(destination, fitted.data(), fitted.size());
  destination[fitted.size()] = '\0';
}

IniFile::IniFile(std::string path) : path(std::move(path)), entries(kInitialSlots, true) {}

void IniFile::Trim(std::string& text) {
  std::string_view trimmed = TrimWhite(text);
  text.assign(trimmed.data(), trimmed.size());
}

int IniFile::Load() {
  // Set before anything can fail, so that GetValue does not try an unreadable file again on every
  // lookup.
  attempted = true;
  std::FILE* probe = std::fopen(path.c_str(), "r");
  if (!probe) {
    // Only a file that is not there is created: one that exists but cannot
    // be read (permissions, a folder of that name) is the user's and stays
    // as it is.
    if (errno != ENOENT) return 1;
    // "x" makes the creation fail if the file has appeared since the probe, so its content is
    // never truncated.
    std::FILE* created = std::fopen(path.c_str(), "wx");
    if (!created) return 1;
    // The new file holds one line break, which the loop below stores as a blank text entry.
    std::fputc('\n', created);
    std::fclose(created);
  } else {
    std::fclose(probe);
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) return 1;

  std::string currentSection;
  std::string physical;
  bool failed = false;
  while (!failed && std::getline(in, physical)) {
    // A long physical line is handled in pieces, each a line of its own;
    // pieces end on character boundaries.
    std::string_view rest = physical;
    // The body runs once even for an empty line, so blank lines are stored as well.
    do {
      std::string_view piece = Utf8Prefix(rest, kMaxPieceBytes);
      // In text that is not UTF-8, a long run of continuation bytes leaves no boundary to cut at
      // and the prefix is empty. Taking one byte keeps the loop moving.
      if (piece.empty() && !rest.empty()) piece = rest.substr(0, 1);
      rest.remove_prefix(piece.size());
      if (HandleLine(std::string(piece), currentSection) != 0) {
        failed = true;
        break;
      }
    } while (!rest.empty());
  }
  if (failed) return 1;
  loaded = true;
  return 0;
}

// Turns one piece into one entry. `currentSection` carries the open section from call to call.
// Returns 1 only when memory runs out.
int IniFile::HandleLine(std::string line, std::string& currentSection) {
  Trim(line);
  IniEntry* entry = nullptr;
  if (!line.empty() && line.front() == '[') {
    std::size_t close = line.find(']', 1);
    // No entry is stored, and the section open so far stays open.
    if (close == std::string::npos) return 0;  // broken header: ignored
    std::string section = line.substr(1, close - 1);
    Trim(section);
    currentSection.assign(Utf8Prefix(section, sizeof(IniEntry::section) - 1));
    // Headers are stored with an empty key, which is how GetValue tells them from key lines.
    entry = NewEntry(currentSection, {}, {});
  } else if (!line.empty() && line.front() != ';' && line.find('=') != std::string::npos) {
    // The first "=" splits: "a=b=c" gives key "a" and value "b=c".
    std::size_t equals = line.find('=');
    std::string key = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    Trim(key);
    Trim(value);
    entry = NewEntry(currentSection, key, value);
  } else {
    entry = NewEntry({}, {}, line);
  }
  if (!entry) return 1;
  // The array owns the entry only once Append succeeds; until then it must be freed here.
  if (entries.Append(entry) < 0) {
    std::free(entry);
    return 1;
  }
  return 0;
}

void IniFile::GetValue(std::string_view section, std::string_view key, std::string_view defaultValue,
                       std::string& out) {
  if (!attempted) Load();
  // Lookups compare against the stored (possibly cut) section and key.
  std::string_view wantedSection = Utf8Prefix(section, sizeof(IniEntry::section) - 1);
  std::string_view wantedKey = Utf8Prefix(key, sizeof(IniEntry::key) - 1);
  for (int i = 0;; ++i) {
    const auto* entry = static_cast<const IniEntry*>(entries.Item(i));
    if (!entry) break;
    if (entry->key[0] == '\0') continue;
    // The first match wins, so a repeated key's later lines have no effect.
    if (wantedSection == entry->section && wantedKey == entry->key) {
      out.assign(entry->value);
      return;
    }
  }
  out.assign(Utf8Prefix(defaultValue, sizeof(IniEntry::value) - 1));
}
