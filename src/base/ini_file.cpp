#include "base/ini_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/text_util.h"

namespace {

constexpr std::size_t kMaxPieceBytes = 255;
constexpr int kInitialSlots = 256;

IniEntry* NewEntry(std::string_view section, std::string_view key, std::string_view value) {
  auto* entry = static_cast<IniEntry*>(std::calloc(1, sizeof(IniEntry)));
  if (!entry) return nullptr;
  CopyBounded(entry->section, sizeof entry->section, section);
  CopyBounded(entry->key, sizeof entry->key, key);
  CopyBounded(entry->value, sizeof entry->value, value);
  return entry;
}

}  // namespace

void CopyBounded(char* destination, std::size_t capacity, std::string_view text) {
  if (capacity == 0) return;
  std::string_view fitted = Utf8Prefix(text, capacity - 1);
  if (!fitted.empty()) std::memcpy(destination, fitted.data(), fitted.size());
  destination[fitted.size()] = '\0';
}

IniFile::IniFile(std::string path) : path(std::move(path)), entries(kInitialSlots, true) {}

void IniFile::Trim(std::string& text) {
  std::string_view trimmed = TrimWhite(text);
  text.assign(trimmed.data(), trimmed.size());
}

int IniFile::Load() {
  attempted = true;
  std::FILE* probe = std::fopen(path.c_str(), "r");
  if (!probe) {
    // Only a file that is not there is created: one that exists but cannot
    // be read (permissions, a folder of that name) is the user's and stays
    // as it is.
    if (errno != ENOENT) return 1;
    std::FILE* created = std::fopen(path.c_str(), "wx");
    if (!created) return 1;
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
    do {
      std::string_view piece = Utf8Prefix(rest, kMaxPieceBytes);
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

int IniFile::HandleLine(std::string line, std::string& currentSection) {
  Trim(line);
  IniEntry* entry = nullptr;
  if (!line.empty() && line.front() == '[') {
    std::size_t close = line.find(']', 1);
    if (close == std::string::npos) return 0;  // broken header: ignored
    std::string section = line.substr(1, close - 1);
    Trim(section);
    currentSection.assign(Utf8Prefix(section, sizeof(IniEntry::section) - 1));
    entry = NewEntry(currentSection, {}, {});
  } else if (!line.empty() && line.front() != ';' && line.find('=') != std::string::npos) {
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
    if (wantedSection == entry->section && wantedKey == entry->key) {
      out.assign(entry->value);
      return;
    }
  }
  out.assign(Utf8Prefix(defaultValue, sizeof(IniEntry::value) - 1));
}
