#include "db/column_ranges.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "base/text_util.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// True when the leading number of `text` (as ParseLeadingDouble finds it)
/// is too large for a double: ParseLeadingDouble reads it as 0, which would
/// let it pass. A number too small for a double reads as 0 rightly.
bool LeadingNumberOverflows(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  // The power of ten of the first significant digit, counted so that
  // "5" gives 1 and "0.05" gives -1.
  long long order = 0;
  bool significant = false;
  std::size_t digits = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
    if (text[pos] != '0') significant = true;
    if (significant) ++order;
  }
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
      if (significant) continue;
      if (text[pos] == '0') {
        --order;
      } else {
        significant = true;
      }
    }
  }
  if (digits == 0 || !significant) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t exponentPos = pos + 1;
    bool negative = false;
    if (exponentPos < text.size() && (text[exponentPos] == '+' || text[exponentPos] == '-')) {
      negative = text[exponentPos++] == '-';
    }
    long long exponent = 0;
    for (; exponentPos < text.size() && IsDigit(text[exponentPos]); ++exponentPos) {
      if (exponent < 1'000'000) exponent = exponent * 10 + (text[exponentPos] - '0');
    }
    order += negative ? -exponent : exponent;
  }
  // Past 10^308 no double holds it; below that ParseLeadingDouble has a value.
  return order > DBL_MAX_10_EXP && ParseLeadingDouble(text) == 0;
}

}  // namespace

bool FitsDecimalColumn(double value, DecimalColumn column) {
  const std::string written = column.writtenDigits == 2 ? FormatDecimal2(value) : FormatDecimal1(value);
  if (written.empty()) return false;
  std::size_t start = written[0] == '-' ? 1 : 0;
  while (start < written.size() && written[start] == '0') ++start;
  const std::size_t point = written.find('.');
  const std::size_t wholeDigits = (point == std::string::npos ? written.size() : point) - start;
  return static_cast<int>(wholeDigits) <= column.precision - column.scale;
}

bool TypedWholeNumberFits(std::string_view text) {
  // ParseLeadingInt clamps to int: a clamped value was not what was typed.
  const int value = ParseLeadingInt(text);
  if (value != INT_MAX && value != INT_MIN) return true;
  std::string_view rest = TrimWhite(text);
  const bool negative = !rest.empty() && rest.front() == '-';
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
  while (!rest.empty() && rest.front() == '0') rest.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
  const std::string_view bound = negative ? "2147483648" : "2147483647";
  return digits < bound.size() || (digits == bound.size() && rest.substr(0, digits) <= bound);
}

bool TypedDecimalFits(std::string_view text, DecimalColumn column) {
  if (LeadingNumberOverflows(text)) return false;
  const double value = ParseLeadingDouble(text);
  if (std::fabs(value) > FLT_MAX) return false;
  return FitsDecimalColumn(static_cast<float>(value), column);
}

bool TypedResolutionFits(std::string_view text) {
  if (LeadingNumberOverflows(text)) return false;
  const double value = std::trunc(ParseLeadingDouble(text));
  return value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX);
}
