/*
 * Pins how text is cut to whole UTF-8 characters and how numbers are written and read
 * independently of the locale. The cutting tests count bytes for a prefix but characters for a
 * field. The number tests compare written decimals with printf and fix what the readers return for
 * text that holds no usable number, which is zero.
 */
#include "base/text_util.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "support/scoped_state.h"

namespace {

TEST(Utf8Prefix, NeverSplitsACharacter) {
  const std::string omega = "\xCE\xA9";  // two bytes
  const std::string text = "a" + omega + "b";
  EXPECT_EQ(Utf8Prefix(text, 10), text);
  // The text is four bytes long: one for a, two for omega, one for b. A limit of 3 ends just after
  // omega, while 2 falls inside it and backs up to the a.
  EXPECT_EQ(Utf8Prefix(text, 3), "a" + omega);
  EXPECT_EQ(Utf8Prefix(text, 2), "a");
  EXPECT_EQ(Utf8Prefix(text, 0), "");
  const std::string emoji = "\xF0\x9F\x8C\x8C";  // four bytes
  // Seven bytes hold one emoji and three bytes of the next, which are dropped.
  EXPECT_EQ(Utf8Prefix(emoji + emoji, 7), emoji);
}

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

TEST(FieldText, HoldsItsCharactersInAnyLanguageAndCutsTheRest) {
  const std::string omega = "\xCE\xA9", emoji = "\xF0\x9F\x8C\x8C", enye = "\xC3\x91";
  // A field of 8 holds seven characters of whatever width. In the last row three ASCII letters
  // leave room for four of the five two-byte ones, giving 11 bytes.
  struct Case {
    std::string assigned;
    std::string held;
  } cases[] = {
      {"Centaurus", "Centaur"},
      {Repeat(omega, 7), Repeat(omega, 7)},
      {Repeat(omega, 8), Repeat(omega, 7)},
      {Repeat(emoji, 7), Repeat(emoji, 7)},  // 28 bytes
      {Repeat(emoji, 9), Repeat(emoji, 7)},
      {enye + "and\xC3\xBA", enye + "and\xC3\xBA"},
      {"abc" + Repeat(enye, 5), "abc" + Repeat(enye, 4)},
  };
  for (const Case& c : cases) {
    FieldText<8> field = c.assigned;
    EXPECT_EQ(field.str(), c.held) << c.assigned;
  }
  // Stray continuation bytes are no characters, yet the room stays bounded.
  FieldText<8> field = std::string(100, '\x80');
  // Seven characters of at most four bytes each make the 28-byte bound.
  EXPECT_LE(field.size(), 28u);
}

TEST(Numbers, AreWrittenAndReadTheSameInEveryLocale) {
  // A German locale writes decimals with a comma; SQL must not see it.
  ScopedLocale german("de_DE.UTF-8");
  EXPECT_EQ(FormatDecimal1(8), "8.0");
  EXPECT_EQ(FormatDecimal1(6.3f), "6.3");
  // Rounding carries into the whole part here: 4.96 becomes 5.0, not 4.10 or 4.9.
  EXPECT_EQ(FormatDecimal1(4.96), "5.0");
  EXPECT_DOUBLE_EQ(ParseLeadingDouble("6.3"), 6.3);
}

/// What printf's "%.1f" writes for `value` in the C locale.
std::string PrintfDecimal1(double value) {
  // The first call writes nothing and returns the length without the terminator. A fixed buffer
  // would be awkward, as DBL_MAX alone needs 309 digits before the point.
  int length = std::snprintf(nullptr, 0, "%.1f", value);
  // The extra byte is for the terminator snprintf writes; the resize below takes it off again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.1f", value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

TEST(Numbers, LargeDecimalsAreWrittenInFull) {
  // The two small values test rounding. 0.25 is an exact tie and becomes 0.2 under
  // round-half-to-even, while the double nearest to -0.05 lies slightly beyond it and becomes
  // -0.1.
  const double values[] = {1e62, -1e62, 9.87654321e61, 1e300, -DBL_MAX, DBL_MAX, FLT_MAX, -0.05, 0.25};
  for (double value : values) {
    SCOPED_TRACE(value);
    std::string text = FormatDecimal1(value);
    EXPECT_EQ(text, PrintfDecimal1(value));
  }
  EXPECT_EQ(FormatDecimal1(1e62).size(), 65u);  // 63 digits and ".0"
}

TEST(Numbers, NonFiniteValuesHaveNoDecimalForm) {
  const double values[] = {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double value : values) EXPECT_EQ(FormatDecimal1(value), "") << value;
}

TEST(Numbers, LeadingNumberRules) {
  EXPECT_EQ(ParseLeadingInt("12abc"), 12);
  EXPECT_EQ(ParseLeadingInt("  -4"), -4);
  EXPECT_EQ(ParseLeadingInt("x"), 0);
  // A number too large for int stops at the largest int instead of wrapping round.
  EXPECT_EQ(ParseLeadingInt("99999999999999"), 2147483647);
  EXPECT_DOUBLE_EQ(ParseLeadingDouble("1.1 beta"), 1.1);
  EXPECT_DOUBLE_EQ(ParseLeadingDouble(" +2"), 2.0);
  EXPECT_DOUBLE_EQ(ParseLeadingDouble("none"), 0.0);
}

TEST(Numbers, LeadingDecimalIsOneSignAndAFiniteNumber) {
  // Zero stands for every refused text, so a caller cannot tell it from a real 0. In "0x1p3" the
  // leading 0 is read and the x ends the number; read as hexadecimal it would give 8.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"  -2.5e3 km", -2500.0},
      {"+.5", 0.5},
      {"7.", 7.0},
      {"2E-2", 0.02},
      {"1e12", 1e12},
      {"3e", 3.0},  // an exponent without digits is not part of the number
      {"3e+x", 3.0},
      // A second sign is not the start of a number.
      {"--5", 0.0},
      {"+-5", 0.0},
      {"-+5", 0.0},
      // Only finite numbers count.
      {"1e999", 0.0},
      {"-1e999", 0.0},
      {"inf", 0.0},
      {"-infinity", 0.0},
      {"nan", 0.0},
      {"NAN(1)", 0.0},
      // Nothing but decimals: no hexadecimal.
      {"0x1p3", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"", 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseLeadingDouble(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
