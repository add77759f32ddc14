/*
 * Checks which typed numbers are accepted for the catalogue's decimal and integer columns. Typed
 * text is first turned into a number and then rounded as it will be written, and both steps can
 * push a value over the limit, so many cases sit right at an edge. Text without a number counts as
 * 0 and fits.
 */
#include "db/column_ranges.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct DecimalCase {
  const char* typed;
  bool fits;
};

void ExpectDecimals(DecimalColumn column, std::initializer_list<DecimalCase> cases) {
  for (const DecimalCase& c : cases) EXPECT_EQ(TypedDecimalFits(c.typed, column), c.fits) << c.typed;
}

// DECIMAL(8,1) leaves seven digits before the point, so 9999999.9 is its largest value. At this
// size a float holds whole numbers only, which turns that very value into 10000000.
TEST(ColumnRanges, FRatiosMustFitDecimalEightOne) {
  ExpectDecimals(kFRatioColumn, {
                                    {"", true},
                                    {"f/5", true},  // no number: 0
                                    {"4.9", true},
                                    {"9999999", true},
                                    {"-9999999", true},
                                    {"9999999.9", false},  // single precision makes it 10000000
                                    {"10000000", false},
                                    {"-10000000", false},
                                    {"1e9", false},
                                    {"1e39", false},   // past a float
                                    {"1e999", false},  // past a double, which reads as 0
                                    {"-1e999", false},
                                    {"1e-999", true},  // rounds to 0
                                    {"0.00000000000000000000000000000000000000000000001", true},
                                    {"inf", true},  // not a number: 0
                                });
}

// DECIMAL(8,2) leaves six digits before the point. Just below 1000000 floats are 0.0625 apart, so
// 999999.99 becomes 1000000 and no longer fits.
TEST(ColumnRanges, PixelSizesAndSidesMustFitDecimalEightTwo) {
  ExpectDecimals(kPixelSizeColumn, {
                                       {"3.76", true},
                                       {"999999", true},
                                       {"999999.99", false},  // single precision makes it 1000000
                                       {"1000000", false},
                                       {"-999999", true},
                                       {"1e6", false},
                                   });
  ExpectDecimals(kSensorSideColumn, {
                                        {"23.5", true},
                                        {"999999.9", true},  // 999999.875 written as 999999.9
                                        {"999999.99", false},
                                        {"1000000", false},
                                    });
}

TEST(ColumnRanges, ValuesAreCheckedAsTheStatementRoundsThem) {
  // 9999999.94 is written 9999999.9 and fits, while 9999999.96 gains an eighth digit before the
  // point.
  EXPECT_TRUE(FitsDecimalColumn(9999999.94, {8, 1, 1}));
  EXPECT_FALSE(FitsDecimalColumn(9999999.96, {8, 1, 1}));  // written 10000000.0
  EXPECT_TRUE(FitsDecimalColumn(-0.04, kFRatioColumn));    // written -0.0
  EXPECT_TRUE(FitsDecimalColumn(999999.994, {8, 2, 2}));
  EXPECT_FALSE(FitsDecimalColumn(999999.996, {8, 2, 2}));
  // Comparisons with NaN are false, so a test for too large alone would let it through.
  EXPECT_FALSE(FitsDecimalColumn(std::numeric_limits<double>::quiet_NaN(), kFRatioColumn));
  EXPECT_FALSE(FitsDecimalColumn(std::numeric_limits<double>::infinity(), kFRatioColumn));
}

// Reading stops at the first character that is not a digit, so 254.9 gives 254. Leading blanks, a
// plus sign and zeros do not count against the limit.
TEST(ColumnRanges, WholeNumbersMustFitAnInt) {
  const DecimalCase cases[] = {
      {"", true},
      {"letters", true},
      {"254.9", true},
      {"1e9", true},  // reads 1
      {"2147483647", true},
      {"2147483648", false},
      {"-2147483648", true},
      {"-2147483649", false},
      {"  +000002147483647mm", true},
      {"99999999999999999999", false},
  };
  for (const DecimalCase& c : cases) EXPECT_EQ(TypedWholeNumberFits(c.typed), c.fits) << c.typed;
}

// Unlike the whole numbers above, these are read as decimals and then cut: 1e12 is too large here
// instead of reading as 1, and 2147483647.9 still fits as 2147483647.
TEST(ColumnRanges, ResolutionsMustFitAnInt) {
  const DecimalCase cases[] = {
      {"", true},      {"1920.9", true},        {"1e3", true},          {"2147483647.9", true}, {"2147483648", false},
      {"1e12", false}, {"-2147483648.5", true}, {"-2147483649", false}, {"1e999", false},       {"inf", true},
  };
  for (const DecimalCase& c : cases) EXPECT_EQ(TypedResolutionFits(c.typed), c.fits) << c.typed;
}

}  // namespace
