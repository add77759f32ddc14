/*
 * Converts between text and doubles with from_chars and to_chars, which take no notice of the
 * locale, so the decimal separator is a point.
 */
#include "solve/decimal_text.h"

#include <charconv>
#include <cmath>

#include "base/text_util.h"

bool ParseLocaleFreeDouble(std::string_view text, double& out) {
  text = TrimWhite(text);
  // from_chars accepts a leading minus but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", which isfinite refuses. On failure `out` keeps its old
  // value.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

std::string FormatLocaleFreeDouble(double value, int significantDigits) {
  char text[64];
  auto [end, ec] = significantDigits > 0
                       ? std::to_chars(text, text + sizeof text, value, std::chars_format::general, significantDigits)
                       : std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return "0";
  return std::string(text, end);
}
