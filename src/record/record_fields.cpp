#include "record/record_fields.h"

#include "app/text_util.h"
#include "controls/control_text_rules.h"

namespace {

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

bool FitsLimit(std::string_view typed, FieldLimit limit) {
  return CharCount(typed) <= limit.maxChars && TextCtrlStoredValue(typed).size() <= limit.maxBytes;
}

std::string LimitTyped(std::string_view typed, FieldLimit limit) {
  std::string_view kept = Utf8FirstChars(typed, limit.maxChars);
  // Each character stores as at most three times its bytes, so walking back
  // from the character limit is short.
  while (!kept.empty() && TextCtrlStoredValue(kept).size() > limit.maxBytes) {
    std::size_t end = kept.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
    kept = kept.substr(0, end);
  }
  return std::string(kept);
}

std::string TrimmedStoredValue(std::string_view typed) { return TextCtrlStoredValue(TrimWhite(typed)); }

std::string OpticsIntText(int value) { return value > 0 ? std::to_string(value) : std::string(); }

std::string OpticsRatioText(float value) { return value > 0 ? FormatDecimal1(value) : std::string(); }

int PhaseOfMoonEntry(int stored) { return stored >= 0 && stored <= 5 ? stored : 0; }
