/*
 * Cuts, trims, compares and converts text without any state or use of the process locale. The
 * cutting and trimming functions return views into the caller's text, valid only as long as that
 * text is. Number output and decimal input go through to_chars and from_chars, which always use a
 * point.
 */
#include "base/text_util.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; all others start a character.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[cut] is the first byte left out. For "aé" (3 bytes) and a limit of 2 it is the second
  // byte of "é", so the cut moves back to 1 and leaves "a".
  std::size_t cut = maxBytes;
  // Step back over continuation bytes so the cut lands before a lead byte.
  while (cut > 0 && IsContinuationByte(static_cast<unsigned char>(text[cut]))) --cut;
  return text.substr(0, cut);
}

std::string_view Utf8FirstChars(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(static_cast<unsigned char>(text[i]))) continue;
    // Stops at the start of the first character too many, so the last one kept has all its bytes.
    if (chars == maxChars) return text.substr(0, i);
    ++chars;
  }
  return text;
}

std::size_t Utf8CharCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!IsContinuationByte(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

std::string_view TrimWhite(std::string_view text) {
  while (!text.empty() && IsCSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCSpace(text.back())) text.remove_suffix(1);
  return text;
}

namespace {

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  // Every digit of the integer part is written: the largest double takes
  // 309 of them, so the text grows until it fits rather than being cut.
  std::string text(32, '\0');
  for (;;) {
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    if (ec == std::errc()) {
      text.resize(static_cast<std::size_t>(end - text.data()));
      return text;
    }
    // to_chars fails when the text does not fit. Doubling from 32 reaches 512 for the largest
    // doubles, so the loop ends.
    text.resize(text.size() * 2);
  }
}

}  // namespace

std::string FormatDecimal1(double value) { return FormatFixed(value, 1); }

std::string FormatDecimal2(double value) { return FormatFixed(value, 2); }

std::string FormatDecimal6(double value) { return FormatFixed(value, 6); }

std::string WholeFieldText(int value) { return value > 0 ? std::to_string(value) : std::string(); }

// NaN fails the comparison and gives an empty text too. A small value such as 0.04 is above 0 and
// gives "0.0".
std::string DecimalFieldText(float value) { return value > 0 ? FormatDecimal1(value) : std::string(); }

double ParseLeadingDouble(std::string_view text) {
  while (!text.empty() && IsCSpace(text.front())) text.remove_prefix(1);
  // Find the end of the number first, so that the converter sees exactly
  // one decimal and none of the other forms it reads (a second sign, "inf",
  // "nan").
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::size_t start = pos;
  std::size_t digits = 0;
  while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digits;
  }
  // Rejects a lone sign or point, which has no digit.
  if (digits == 0) return 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t exponent = pos + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    // The exponent counts only if a digit follows; otherwise the number ends before the "e", so
    // "2e" and "2e+x" read as 2.
    if (exponent < text.size() && IsDigit(text[exponent])) {
      pos = exponent;
      while (pos < text.size() && IsDigit(text[pos])) ++pos;
    }
  }
  double value = 0;
  const char* end = text.data() + pos;
  // Starts after the sign, because from_chars does not accept a "+"; the sign is put back at the
  // end.
  auto [ptr, ec] = std::from_chars(text.data() + start, end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
  return negative ? -value : value;
}

int ParseLeadingInt(std::string_view text) {
  while (!text.empty() && IsCSpace(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Stopping just past the int range keeps `value` from overflowing on long digit runs. The
    // limit is one above INT_MAX so that "-2147483648" is still read in full; without the minus
    // the clamp gives 2147483647.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Any other text, such as "1" or "on", counts as not set.
bool IsYes(std::string_view value) { return EqualsNoCase(value, "yes") || EqualsNoCase(value, "true"); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    // Only A to Z are folded; bytes of non-ASCII characters must match exactly, so "É" and "é"
    // differ.
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
