#pragma once
/// How the record dialog's fields meet the record: limits, the stored form
/// of typed text and the optics texts.

#include <cstddef>
#include <string>
#include <string_view>

/// A field's limits, both in characters whatever the language: as the user
/// types the text, and as the record stores it (with the text field's
/// padding of '<' and '>'). A text the field accepts is stored whole.
struct FieldLimit {
  std::size_t maxChars;
  std::size_t maxStoredChars;
};

/// Whether typed text is within `limit` once stored.
bool FitsLimit(std::string_view typed, FieldLimit limit);

/// The longest leading part of `typed` that fits `limit` (whole characters).
std::string LimitTyped(std::string_view typed, FieldLimit limit);

/// The text a field keeps when an edit turned `previous` into `edited`:
/// `edited` when it fits, otherwise the edit with only as much of the
/// inserted text as fits (typing at the limit inserts nothing, a paste
/// into the middle is shortened, the text around it stays).
std::string FitEdit(std::string_view previous, std::string_view edited, FieldLimit limit);

/// What a trimmed text field stores: the typed text without white space at
/// either end, then padded. Trimming first keeps the padding whole, so
/// "<M 42>" comes back exactly as typed.
std::string TrimmedStoredValue(std::string_view typed);

/// "%d" of a positive value, else empty.
std::string OpticsIntText(int value);
/// "%.1f" of a positive value (locale-free), else empty.
std::string OpticsRatioText(float value);

/// The phase-of-moon entry shown for a stored value: the value for 0 to 5,
/// the empty entry 0 for anything else.
int PhaseOfMoonEntry(int stored);
