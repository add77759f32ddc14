/*
 * Switches the process from the plain C locale to UTF-8 characters and confirms that multibyte
 * text then converts while number formatting keeps its decimal point.
 */
#include "base/utf8_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "support/scoped_state.h"

namespace {

TEST(UseUtf8Characters, ReadsUtf8UnderTheCLocaleAndKeepsNumbersPlain) {
  ScopedLocale plain("C");
  wchar_t wide[4] = {};
  // Under C a two-byte letter is no character at all.
  EXPECT_EQ(std::mbstowcs(wide, "\xCE\xA9", 4), static_cast<std::size_t>(-1));
  ASSERT_TRUE(UseUtf8Characters());
  // The count is in wide characters without the terminator, so two bytes give 1.
  EXPECT_EQ(std::mbstowcs(wide, "\xCE\xA9", 4), 1u);
  EXPECT_EQ(wide[0], L'\u03A9');
  char number[16];
  std::snprintf(number, sizeof number, "%.1f", 1.5);
  EXPECT_STREQ(number, "1.5");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
