/*
 * Pins how texts are cut to a byte limit without splitting a UTF-8 character, and how numbers are
 * written and read whatever the locale.
 */
#include "app/text_util.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(Utf8Prefix, NeverSplitsACharacter) {
  const std::string omega = "\xCE\xA9";  // two bytes
  const std::string text = "a" + omega + "b";
  EXPECT_EQ(Utf8Prefix(text, 10), text);
  EXPECT_EQ(Utf8Prefix(text, 3), "a" + omega);
  EXPECT_EQ(Utf8Prefix(text, 2), "a");
  EXPECT_EQ(Utf8Prefix(text, 0), "");
  const std::string emoji = "\xF0\x9F\x8C\x8C";  // four bytes
  // Seven bytes hold one emoji and three bytes of the next, which is dropped whole.
  EXPECT_EQ(Utf8Prefix(emoji + emoji, 7), emoji);
}

TEST(FieldText, CutsOnAssignment) {
  FieldText<8> field = "Centaurus";
  // Of the 8 bytes, 7 are usable, so the 9 letters lose two.
  EXPECT_EQ(field.str(), "Centaur");
  field = "\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9";  // 8 bytes: room for three letters
  EXPECT_EQ(field.size(), 6u);
}

TEST(Numbers, AreWrittenAndReadTheSameInEveryLocale) {
  // A German locale writes decimals with a comma; SQL must not see it.
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  // Without the German locale installed, setlocale returns null and these checks run in the
  // current one.
  EXPECT_EQ(FormatDecimal1(8), "8.0");
  EXPECT_EQ(FormatDecimal1(6.3f), "6.3");
  EXPECT_EQ(FormatDecimal1(4.96), "5.0");
  EXPECT_DOUBLE_EQ(ParseLeadingDouble("6.3"), 6.3);
  if (german) std::setlocale(LC_ALL, "C");
}

TEST(Numbers, LeadingNumberRules) {
  EXPECT_EQ(ParseLeadingInt("12abc"), 12);
  EXPECT_EQ(ParseLeadingInt("  -4"), -4);
  EXPECT_EQ(ParseLeadingInt("x"), 0);
  // Too large a number stops at the int maximum instead of wrapping.
  EXPECT_EQ(ParseLeadingInt("99999999999999"), 2147483647);
  EXPECT_DOUBLE_EQ(ParseLeadingDouble("1.1 beta"), 1.1);
  EXPECT_DOUBLE_EQ(ParseLeadingDouble(" +2"), 2.0);
  EXPECT_DOUBLE_EQ(ParseLeadingDouble("none"), 0.0);
}

}  // namespace
