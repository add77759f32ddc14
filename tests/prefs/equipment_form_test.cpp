/*
 * Checks the helpers behind the equipment dialogs without opening a window: numbers turned into
 * field texts, typed texts read back as numbers, the focal ratio, and the length limit of a
 * description. The helpers are called directly with edge values, so a failure here points at the
 * conversion and not at the dialog around it.
 */
#include "prefs/equipment_form.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "support/scoped_state.h"

namespace {

// Zero and negative whole numbers both give an empty field, so -5 is not shown as a number.
TEST(EquipmentForm, FieldTextsAreEmptyForNothingAndRoundedToOneDigit) {
  EXPECT_EQ(WholeFieldText(0), "");
  EXPECT_EQ(WholeFieldText(-5), "");
  EXPECT_EQ(WholeFieldText(1000), "1000");
  EXPECT_EQ(DecimalFieldText(0.0f), "");
  EXPECT_EQ(DecimalFieldText(5.0f), "5.0");
  EXPECT_EQ(DecimalFieldText(3.76f), "3.8");
}

TEST(EquipmentForm, PixelSizesShowTwoDigits) {
  EXPECT_EQ(PixelSizeFieldText(0.0f), "");
  EXPECT_EQ(PixelSizeFieldText(-2.0f), "");
  EXPECT_EQ(PixelSizeFieldText(3.76f), "3.76");
  EXPECT_EQ(PixelSizeFieldText(2.9f), "2.90");
}

TEST(EquipmentForm, FieldTextsIgnoreTheLocale) {
  // German writes a decimal comma. Formatting by locale would give "3,8", and reading by locale
  // would stop at the point in "3.8" and return 3.
  ScopedLocale german("de_DE.UTF-8");
  if (!german.IsActive()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(DecimalFieldText(3.76f), "3.8");
  EXPECT_EQ(PixelSizeFieldText(3.76f), "3.76");
  EXPECT_FLOAT_EQ(ReadDecimal("3.8"), 3.8f);
}

// One text with its three expected readings, since the readers differ on the same input.
struct ReadCase {
  const char* text;
  int whole;
  int resolution;
  float decimal;
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, TypedNumbers) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ReadWholeNumber(c.text), c.whole) << c.text;
  EXPECT_EQ(ReadResolution(c.text), c.resolution) << c.text;
  EXPECT_FLOAT_EQ(ReadDecimal(c.text), c.decimal) << c.text;
}

// Reading stops at the first character that doesn't fit, so "200mm" is 200 and "3,8" is 3.
// ReadWholeNumber also stops at an exponent, while ReadResolution takes the full number and then
// cuts it: "1e3" gives 1 and 1000. Values too large are clamped, to INT_MAX or INT_MIN for
// integers and to FLT_MAX for 1e300 as a decimal.
INSTANTIATE_TEST_SUITE_P(EquipmentForm, Reading,
                         ::testing::Values(ReadCase{"", 0, 0, 0.0f}, ReadCase{"abc", 0, 0, 0.0f},
                                           ReadCase{"  200mm", 200, 200, 200.0f},
                                           ReadCase{"1920.9", 1920, 1920, 1920.9f}, ReadCase{"1e3", 1, 1000, 1000.0f},
                                           ReadCase{"-3.5", -3, -3, -3.5f}, ReadCase{"3,8", 3, 3, 3.0f},
                                           // Out of range or not numbers at all: clamped or 0, never undefined.
                                           ReadCase{"1e12", 1, INT_MAX, 1e12f}, ReadCase{"-1e12", -1, INT_MIN, -1e12f},
                                           ReadCase{"99999999999", INT_MAX, INT_MAX, 99999999999.0f},
                                           ReadCase{"1e300", 1, INT_MAX, FLT_MAX}, ReadCase{"inf", 0, 0, 0.0f},
                                           ReadCase{"nan", 0, 0, 0.0f}));

TEST(EquipmentForm, FocalRatioIsFocalLengthOverApertureToOneDecimal) {
  EXPECT_FLOAT_EQ(FocalRatioOf(203, 1000), 4.9f);
  EXPECT_FLOAT_EQ(FocalRatioOf(80, 480), 6.0f);
  // 1250 / 200 is exactly 6.25, a true tie; rounding ties to the even digit would give 6.2.
  EXPECT_FLOAT_EQ(FocalRatioOf(200, 1250), 6.3f);  // 6.25 rounds up
  EXPECT_FLOAT_EQ(FocalRatioOf(3, 1000), 333.3f);
  // Zero or negative optics give 0, which also keeps a zero aperture from being divided by.
  EXPECT_FLOAT_EQ(FocalRatioOf(0, 1000), 0.0f);
  EXPECT_FLOAT_EQ(FocalRatioOf(200, 0), 0.0f);
  EXPECT_FLOAT_EQ(FocalRatioOf(-200, 1000), 0.0f);
}

TEST(EquipmentForm, DescriptionMustFitTheColumn) {
  EXPECT_TRUE(DescriptionFits(std::string(31, '\'')));
  EXPECT_FALSE(DescriptionFits(std::string(32, 'a')));
  // The column and the record's field hold 31 characters in any language.
  std::string accented, greek;
  // Both texts are 31 characters in 62 bytes; the one further character added below tips them over
  // the limit.
  for (int i = 0; i < 31; ++i) accented += "\xC3\x92", greek += "\xCE\xA9";
  EXPECT_TRUE(DescriptionFits(accented));
  EXPECT_TRUE(DescriptionFits(greek));
  EXPECT_FALSE(DescriptionFits(accented + "\xC3\x92"));
  EXPECT_FALSE(DescriptionFits(greek + "\xCE\xA9"));
  EXPECT_FALSE(DescriptionFits("a < b < c < d < e < f < g < h < i"));
}

}  // namespace
