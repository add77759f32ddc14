#include "record/record_fields.h"

#include "base/text_util.h"
#include "controls/control_text_rules.h"

bool FitsLimit(std::string_view typed, FieldLimit limit) {
  return Utf8CharCount(typed) <= limit.maxChars && Utf8CharCount(TextCtrlStoredValue(typed)) <= limit.maxStoredChars;
}

std::string LimitTyped(std::string_view typed, FieldLimit limit) {
  std::string_view kept = Utf8FirstChars(typed, limit.maxChars);
  // Each character stores as at most three, so walking back from the
  // character limit is short.
  while (!kept.empty() && Utf8CharCount(TextCtrlStoredValue(kept)) > limit.maxStoredChars) {
    kept = Utf8Prefix(kept, kept.size() - 1);
  }
  return std::string(kept);
}

std::string FitEdit(std::string_view previous, std::string_view edited, FieldLimit limit) {
  if (FitsLimit(edited, limit)) return std::string(edited);
  auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  // The edit is what lies between the text the two have in common at
  // either end, each end on a character boundary.
  std::size_t head = 0;
  while (head < previous.size() && head < edited.size() && previous[head] == edited[head]) ++head;
  head = Utf8Prefix(edited, head).size();
  std::size_t tail = 0;
  while (tail < previous.size() - head && tail < edited.size() - head &&
         previous[previous.size() - 1 - tail] == edited[edited.size() - 1 - tail]) {
    ++tail;
  }
  while (tail > 0 && continuation(edited[edited.size() - tail])) --tail;
  const std::string_view before = edited.substr(0, head);
  const std::string_view after = edited.substr(edited.size() - tail);
  std::string_view inserted = edited.substr(head, edited.size() - head - tail);
  auto joined = [&] { return std::string(before) + std::string(inserted) + std::string(after); };
  while (!inserted.empty() && !FitsLimit(joined(), limit)) inserted = Utf8Prefix(inserted, inserted.size() - 1);
  // Only a text set from elsewhere can be too long without an insertion.
  const std::string kept = joined();
  return FitsLimit(kept, limit) ? kept : LimitTyped(kept, limit);
}

std::string TrimmedStoredValue(std::string_view typed) { return TextCtrlStoredValue(TrimWhite(typed)); }

std::string OpticsIntText(int value) { return WholeFieldText(value); }

std::string OpticsRatioText(float value) { return DecimalFieldText(value); }

int PhaseOfMoonEntry(int stored) { return stored >= 0 && stored <= 5 ? stored : 0; }
