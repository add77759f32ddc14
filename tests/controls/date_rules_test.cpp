/*
 * Feeds a table of typed texts through normalising and then validating, with a fixed day standing
 * for today so that relative dates do not depend on the clock. The table runs under a time zone
 * that is put back afterwards. A second test covers the other date orders, both for reading
 * year-last text and for displaying a stored date.
 */
#include "controls/date_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

struct DateCase {
  std::string typed;
  // Base for relative texts such as "+3d", which from 10 May 2024 gives 2024-05-13; written dates
  // do not use it.
  CalendarDate today;
  // Matters for empty text alone, which normalises to empty under either setting.
  bool emptyIsValid;
  // Text that cannot be read comes back as typed. Year-last text is rearranged even if the result
  // is no date: "31-12-2020" is taken as month 31 and comes out as "2020-31-12", which then fails
  // validation.
  std::string value;  ///< what the field hands out
  bool valid;
};

// Also used for the year limits: 2024 plus 7975 is 9999 and 2024 minus 1024 is 1000, both
// accepted, while one year further either way is refused.
constexpr CalendarDate kSpringDay{2024, 5, 10};
// Month steps keep the day where they can and otherwise fall back to the month's last: one month
// on is 30 April, one month back is 28 February.
constexpr CalendarDate kLastOfMarch{2023, 3, 31};
// A year step from 29 February falls back to the 28th in 2025, but four years on the day exists
// again and is kept.
constexpr CalendarDate kLeapDay{2024, 2, 29};
// Day 7 plus 65529 is 65536, the first sum past 16 bits, and must still land on 2203-08-06. The
// outer bounds are exact too: 2913107 days on is 9999-12-31, and one more is refused.
constexpr CalendarDate kMarchSeventh{2024, 3, 7};

// Fills up with spaces to an exact byte count, for the rows at the length limit; a text already
// longer would be cut.
std::string Padded(std::string text, std::size_t bytes) {
  text.resize(bytes, ' ');
  return text;
}

// In relative rows the first sign decides the direction and further signs are skipped, so "-+3d"
// on 10 May gives 7 May. Between that first sign and the unit letter at most seven characters are
// accepted, signs and leading zeros included: "+0000001d" passes and "+00000001d" does not. A bare
// year needs four digits and becomes 1 January, yet 1999 is refused while 2015 and 9999 are taken.
const DateCase kDateCases[] = {
    // Written dates, year first.
    {"2020/3/7", kSpringDay, false, "2020-03-07", true},
    {"2020-3-7-extra", kSpringDay, false, "2020-03-07", true},
    {"//2020--3//7/", kSpringDay, false, "2020-03-07", true},
    {"2020-3", kSpringDay, false, "2020-3", false},
    {"2020-13-01", kSpringDay, false, "2020-13-01", false},
    {"2020-00-10", kSpringDay, false, "2020-00-10", false},
    {"2020-04-31", kSpringDay, false, "2020-04-31", false},
    // The year last is read month-day-year, as the hint offers.
    {"03/07/2020", kSpringDay, false, "2020-03-07", true},
    {"12-31-2020", kSpringDay, false, "2020-12-31", true},
    {"31-12-2020", kSpringDay, false, "2020-31-12", false},
    {"3-7-20", kSpringDay, false, "3-7-20", false},
    // Bare years.
    {"2015", kSpringDay, false, "2015-01-01", true},
    {"1999", kSpringDay, false, "1999", false},
    {"9999", kSpringDay, false, "9999-01-01", true},
    {"20ab", kSpringDay, false, "20ab", false},
    // Leap days.
    {"2021-02-29", kSpringDay, false, "2021-02-29", false},
    {"2020-02-29", kSpringDay, false, "2020-02-29", true},
    {"2000-02-29", kSpringDay, false, "2000-02-29", true},
    {"1900-02-29", kSpringDay, false, "1900-02-29", false},
    // Relative to today.
    {"+3d", kSpringDay, false, "2024-05-13", true},
    {"-2w", kSpringDay, false, "2024-04-26", true},
    {"+1y", kSpringDay, false, "2025-05-10", true},
    {"-6m", kSpringDay, false, "2023-11-10", true},
    {"+0d", kSpringDay, false, "2024-05-10", true},
    {"+1m", kLastOfMarch, false, "2023-04-30", true},
    {"-1m", kLastOfMarch, false, "2023-02-28", true},
    {"+1d", kLastOfMarch, false, "2023-04-01", true},
    {"+1y", kLeapDay, false, "2025-02-28", true},
    {"+4y", kLeapDay, false, "2028-02-29", true},
    {"+1d", {2023, 12, 31}, false, "2024-01-01", true},
    // The day the clocks skip midnight in the zone the table runs in.
    {"+1d", {2023, 9, 2}, false, "2023-09-03", true},
    {"-1d", {2023, 9, 3}, false, "2023-09-02", true},
    {"+3dx", kSpringDay, false, "2024-05-13", true},
    {"-+3d", kSpringDay, false, "2024-05-07", true},
    {"+-3d", kSpringDay, false, "2024-05-13", true},
    {"+++++++3d", kSpringDay, false, "2024-05-13", true},
    {"++++++++3d", kSpringDay, false, "++++++++3d", false},
    {"+0000001d", kSpringDay, false, "2024-05-11", true},
    {"+00000001d", kSpringDay, false, "+00000001d", false},
    {"+3D", kSpringDay, false, "+3D", false},
    {"+d", kSpringDay, false, "+d", false},
    {"+3", kSpringDay, false, "+3", false},
    {"+ 3d", kSpringDay, false, "+ 3d", false},
    {"-2020-3-7", kSpringDay, false, "-2020-3-7", false},  // splits into a date, but is not one
    {"-03-07-2020", kSpringDay, false, "-03-07-2020", false},
    // Day and week amounts whose day-of-month sum passes 65,535.
    {"+65536d", kMarchSeventh, false, "2203-08-13", true},
    {"+65530d", kMarchSeventh, false, "2203-08-07", true},
    {"+65529d", kMarchSeventh, false, "2203-08-06", true},
    {"+9363w", kMarchSeventh, false, "2203-08-18", true},
    {"+-212020w", kMarchSeventh, false, "6087-08-14", true},
    {"-65536d", kMarchSeventh, false, "1844-10-01", true},
    // Results a stored date cannot hold.
    {"+7975y", kSpringDay, false, "9999-05-10", true},
    {"+7976y", kSpringDay, false, "+7976y", false},
    {"-1024y", kSpringDay, false, "1000-05-10", true},
    {"-1025y", kSpringDay, false, "-1025y", false},
    {"+2913107d", kMarchSeventh, false, "9999-12-31", true},
    {"+2913108d", kMarchSeventh, false, "+2913108d", false},
    {"-374074d", kMarchSeventh, false, "1000-01-01", true},
    {"-374075d", kMarchSeventh, false, "-374075d", false},
    {"+416158w", kMarchSeventh, false, "9999-12-30", true},
    {"+416159w", kMarchSeventh, false, "+416159w", false},
    {"+9999999y", kSpringDay, false, "+9999999y", false},
    {"-9999999d", kSpringDay, false, "-9999999d", false},
    {"+9999999m", kSpringDay, false, "+9999999m", false},
    // Empty.
    {"", kSpringDay, true, "", true},
    {"", kSpringDay, false, "", false},
    // Length limit: 31 bytes may still be a date, 32 never are.
    {Padded("2020-3-7-", 31), kSpringDay, false, "2020-03-07", true},
    {Padded("2020-3-7-", 32), kSpringDay, false, Padded("2020-3-7-", 32), false},
    {Padded("+3d", 32), kSpringDay, false, Padded("+3d", 32), false},
    {"2020-3-7-" + std::string(200, 'x'), kSpringDay, false, "2020-3-7-" + std::string(200, 'x'), false},
};

/// Runs the table in a zone whose daylight-saving change skips midnight
/// (America/Santiago, 3 September 2023): date arithmetic done at local
/// midnight can land on the wrong day there.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    // An unset TZ and an empty one are different states, so the flag remembers which to restore.
    hadOld = old != nullptr;
    // Copied before setenv, since the pointer from getenv may no longer be valid once the variable
    // changes.
    if (hadOld) oldZone = old;
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ; the destructor does the same after restoring.
    tzset();
  }
  ~ScopedTimeZone() {
    if (hadOld) {
      setenv("TZ", oldZone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadOld = false;
  std::string oldZone;
};

TEST(DateRules, TypedTextsGiveTheirValueAndValidity) {
  // The variable belongs to the whole process, so this object must outlive the loop and then put
  // the old zone back for later tests.
  ScopedTimeZone zone("America/Santiago");
  for (const DateCase& c : kDateCases) {
    SCOPED_TRACE("typed \"" + c.typed + "\" on " + std::to_string(c.today.year) + "-" + std::to_string(c.today.month) +
                 "-" + std::to_string(c.today.day));
    std::string value = NormaliseDateText(c.typed, c.today);
    EXPECT_EQ(value, c.value);
    // Validity is asked of the normalised value, not of the typed text, so "+3d" is valid only
    // because it has already become a date.
    EXPECT_EQ(IsValidDateText(value, c.emptyIsValid), c.valid);
  }
}

TEST(DateRules, OtherOrdersReadYearLastDatesAndShowStoredOnes) {
  int year = 0;
  int month = 0;
  int day = 0;
  ASSERT_TRUE(ParseDateTokens("07/03/2020", kDateOrderDayMonthYear, year, month, day));
  // Folds three numbers into one, 2020 * 10000 + 3 * 100 + 7 = 20200307, so a swapped month and
  // day shows in a single comparison.
  EXPECT_EQ(year * 10000 + month * 100 + day, 20200307);
  ASSERT_TRUE(ParseDateTokens("03/07/2020", kDateOrderMonthDayYear, year, month, day));
  EXPECT_EQ(year * 10000 + month * 100 + day, 20200307);
  // Year first wins over every order; a failure leaves the outputs alone.
  ASSERT_TRUE(ParseDateTokens("2021-1-2", kDateOrderDayMonthYear, year, month, day));
  EXPECT_EQ(year * 10000 + month * 100 + day, 20210102);
  EXPECT_FALSE(ParseDateTokens("1-2-21", kDateOrderDayMonthYear, year, month, day));
  // The two-digit year made the parse fail, so the date from the previous call must still be
  // there.
  EXPECT_EQ(year * 10000 + month * 100 + day, 20210102);

  EXPECT_EQ(ToDisplayForm("2020-03-07"), "2020-03-07");
  EXPECT_EQ(ToDisplayForm("2020-03-07", kDateOrderMonthDayYear), "03-07-2020");
  // Single digits are padded on the way out, so month 3 and day 7 become "07-03-2020".
  EXPECT_EQ(ToDisplayForm("2020-3-7", kDateOrderDayMonthYear), "07-03-2020");
  // Text that is no date passes through unchanged, so a field can show it as it was entered.
  EXPECT_EQ(ToDisplayForm("not a date", kDateOrderDayMonthYear), "not a date");
}

}  // namespace
