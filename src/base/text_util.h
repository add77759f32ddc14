#pragma once
/// Small text rules shared by every subsystem: UTF-8-safe cutting, bounded
/// record fields and locale-independent number conversions.

#include <cstddef>
#include <string>
#include <string_view>

/// The longest prefix of `text` that fits in `maxBytes` without splitting a
/// UTF-8 character.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

/// The first `maxChars` characters (code points) of `text`.
std::string_view Utf8FirstChars(std::string_view text, std::size_t maxChars);

/// How many characters (code points) `text` holds: every byte but the
/// continuation bytes counts.
std::size_t Utf8CharCount(std::string_view text);

/// `text` without leading and trailing white space (isspace in the C locale).
std::string_view TrimWhite(std::string_view text);

/// A decimal with one fractional digit, written as "%.1f" writes it in the C
/// locale ("8.0", every digit of a large value), whatever the process locale.
/// Empty for NaN and infinity, which have no decimal form.
std::string FormatDecimal1(double value);

/// The same with two fractional digits ("%.2f"): the pixel size and the
/// image scale, which one digit would round by several per cent.
std::string FormatDecimal2(double value);

/// The same with six ("%.6f"): sky positions in degrees, where six digits
/// hold a few milli-arc-seconds.
std::string FormatDecimal6(double value);

/// A whole number's field text: the number, or empty when it is not above 0
/// (a field left empty means "not known").
std::string WholeFieldText(int value);

/// A decimal's field text with one fractional digit ("3.8" for 3.76), or
/// empty when it is not above 0.
std::string DecimalFieldText(float value);

/// The leading decimal number of `text`, read as atof reads a plain decimal
/// in the C locale: leading blanks skipped, then one optional sign, digits
/// with an optional point and fraction (at least one digit in all) and an
/// optional exponent ("e", optional sign, digits); the text after it is
/// ignored. Anything else at the start ("--5", "inf", "nan", "0x10") reads
/// as 0, and so does a number too large for a double ("1e999"): only finite
/// values come back. Stored decimals, settings and the update script's
/// versions only ever hold plain decimals, so nothing they hold is lost.
double ParseLeadingDouble(std::string_view text);

/// The leading decimal integer of `text` as atoi reads it, clamped to int.
int ParseLeadingInt(std::string_view text);

/// Whether an INI flag is set: "yes" or "true" in any case.
bool IsYes(std::string_view value);

/// ASCII-only case-insensitive equality.
bool EqualsNoCase(std::string_view a, std::string_view b);

/// A text field of a fixed-width record. `Capacity` counts the terminator of
/// the on-disk layout, so the field holds at most Capacity - 1 characters,
/// the same number as its column, whatever the language: its room is sized
/// for UTF-8, up to four bytes a character. Longer text is cut at a
/// character boundary on every assignment.
template <std::size_t Capacity>
class FieldText {
  static_assert(Capacity > 1, "a field needs room for one character");

 public:
  static constexpr std::size_t kMaxChars = Capacity - 1;
  static constexpr std::size_t kMaxBytes = kMaxChars * 4;

  FieldText() = default;
  FieldText(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
  FieldText(const char* text) { Assign(text ? std::string_view(text) : std::string_view()); }
  FieldText(const std::string& text) { Assign(text); }

  FieldText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  FieldText& operator=(const char* text) {
    Assign(text ? std::string_view(text) : std::string_view());
    return *this;
  }
  FieldText& operator=(const std::string& text) {
    Assign(text);
    return *this;
  }

  const std::string& str() const { return text_; }
  const char* c_str() const { return text_.c_str(); }
  bool empty() const { return text_.empty(); }
  std::size_t size() const { return text_.size(); }
  void clear() { text_.clear(); }
  operator std::string_view() const { return text_; }  // NOLINT: implicit by design

  friend bool operator==(const FieldText& a, std::string_view b) { return a.text_ == b; }
  friend bool operator!=(const FieldText& a, std::string_view b) { return a.text_ != b; }

 private:
  // The byte bound only matters for text that is not UTF-8, whose stray
  // continuation bytes count as no character.
  void Assign(std::string_view text) { text_.assign(Utf8Prefix(Utf8FirstChars(text, kMaxChars), kMaxBytes)); }

  std::string text_;
};
