/*
 * Converts text between what a control shows and its literal form in two layers, quoting and the
 * text field's bracket padding. The text field quotes and then pads, and on the way back unquotes
 * and then strips the padding. The combo box has no padding; it cuts its text to length instead.
 */
#include "controls/control_text_rules.h"

#include <cstddef>

#include "base/text_util.h"

namespace {

/// Every occurrence of `from`, scanned left to right without overlap.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    result.append(text.substr(pos, hit - pos));
    result.append(to);
    // Going on behind the hit means inserted text is not scanned again. `from` must not be empty,
    // or the loop would never advance.
    pos = hit + from.size();
  }
  result.append(text.substr(pos));
  return result;
}

std::string_view FirstChars(std::string_view value, int maxLength) {
  if (maxLength <= 0) return {};
  return Utf8FirstChars(value, static_cast<std::size_t>(maxLength));
}

// Backslashes go first: it's becomes it\'s, while the reverse order would double the backslash
// just added.
std::string EscapeQuoting(std::string_view text) { return ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "'", "\\'"); }

std::string UnescapeQuoting(std::string_view text) { return ReplaceAll(ReplaceAll(text, "\\\\", "\\"), "\\'", "'"); }

}  // namespace

std::string EscapeTextCtrlValue(std::string_view typed) { return TextCtrlStoredValue(EscapeQuoting(typed)); }

std::string UnescapeTextCtrlValue(std::string_view escaped) { return TextCtrlShownValue(UnescapeQuoting(escaped)); }

std::string EscapeComboValue(std::string_view value, int maxLength) {
  // Cutting before escaping keeps the cut from parting a backslash from the quote it escapes.
  return EscapeQuoting(FirstChars(value, maxLength));
}

std::string UnescapeComboValue(std::string_view escaped) { return UnescapeQuoting(escaped); }

std::string TextCtrlStoredValue(std::string_view typed) {
  return ReplaceAll(ReplaceAll(typed, "<", " < "), ">", " > ");
}

std::string TextCtrlShownValue(std::string_view stored) {
  return ReplaceAll(ReplaceAll(stored, " < ", "<"), " > ", ">");
}

std::string ComboStoredValue(std::string_view value, int maxLength) {
  return std::string(FirstChars(value, maxLength));
}
