#include "controls/type_ahead_rules.h"

#include <wx/string.h>

namespace {

/// Lower case for ASCII and the Latin-1 letters, the same in every locale
/// (the C library's towlower knows only ASCII in the "C" locale).
wxUniChar FoldCase(wxUniChar letter) {
  const wxUint32 code = letter.GetValue();
  if (code >= 'A' && code <= 'Z') return wxUniChar(code + 0x20);
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return wxUniChar(code + 0x20);  // À to Þ, not ×
  return letter;
}

}  // namespace

const std::string& TypeAhead::Add(std::string_view typed, Clock::time_point when) {
  if (when - lastKey > kPause) prefix.clear();
  prefix.append(typed);
  lastKey = when;
  return prefix;
}

int FirstEntryStartingWith(const std::vector<std::string>& entries, std::string_view prefix) {
  if (prefix.empty()) return -1;
  const wxString wanted = wxString::FromUTF8(prefix.data(), prefix.size());
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const wxString entry = wxString::FromUTF8(entries[index]);
    if (entry.length() < wanted.length()) continue;
    bool starts = true;
    for (std::size_t at = 0; at < wanted.length() && starts; ++at) {
      starts = FoldCase(entry[at]) == FoldCase(wanted[at]);
    }
    if (starts) return static_cast<int>(index);
  }
  return -1;
}
