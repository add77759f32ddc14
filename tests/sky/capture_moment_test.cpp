/*
 * Checks the step from a camera's clock to a date and to a moment in UTC. ParseExifDateTime turns
 * text into a local time, CaptureDateOf assigns that time to a night, and SkyMoment picks either
 * the time or the end of the date. The expected moments are built with Utc, independent of the
 * process zone, while the code under test depends on it. The tests of moments therefore set a zone
 * with summer time first.
 */
#include "sky/capture_moment.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_state.h"
#include "utc_time.h"

namespace {

/// Central Europe: one hour ahead of UTC in winter, two in summer.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

LocalDateTime At(int year, int month, int day, int hour, int minute) {
  return LocalDateTime{CivilDate{year, month, day}, hour, minute, 0};
}

// Before 06:00 a time counts to the day before: 05:59 on 9 April gives the 8th, 06:00 gives the
// 9th. Stepping back must cross months, years and leap days correctly, so 03:00 on 1 March gives
// 29 February in 2024 but 28 February in 2023.
TEST(CaptureDateOf, ANightRunsUntilSixInTheMorning) {
  struct Case {
    LocalDateTime taken;
    CivilDate expected;
  };
  const Case cases[] = {
      {At(2024, 4, 9, 5, 59), {2024, 4, 8}},  // the end of the night of the 8th
      {At(2024, 4, 9, 6, 0), {2024, 4, 9}},   // morning: its own day (the Sun)
      {At(2024, 4, 9, 0, 0), {2024, 4, 8}},   {At(2024, 4, 8, 23, 59), {2024, 4, 8}},
      {At(2024, 4, 8, 12, 0), {2024, 4, 8}},  {At(2024, 3, 1, 3, 0), {2024, 2, 29}},  // leap year
      {At(2023, 3, 1, 3, 0), {2023, 2, 28}},  {At(2024, 5, 1, 1, 0), {2024, 4, 30}},
      {At(2024, 1, 1, 2, 0), {2023, 12, 31}},  // New Year's night
  };
  for (const Case& c : cases) {
    const CivilDate date = CaptureDateOf(c.taken);
    EXPECT_TRUE(date == c.expected) << c.taken.date.year << "-" << c.taken.date.month << "-" << c.taken.date.day << " "
                                    << c.taken.hour << ":" << c.taken.minute << " gave " << date.year << "-"
                                    << date.month << "-" << date.day;
  }
}

TEST(ParseExifDateTime, ReadsTheCamerasForm) {
  const auto time = ParseExifDateTime("2024:04:08 23:15:42");
  ASSERT_TRUE(time);
  EXPECT_TRUE(time->date == (CivilDate{2024, 4, 8}));
  EXPECT_EQ(time->hour, 23);
  EXPECT_EQ(time->minute, 15);
  EXPECT_EQ(time->second, 42);
  EXPECT_TRUE(ParseExifDateTime("2024-04-08 23:15:42"));
}

// The date must exist in the calendar, the time must be complete and in range, and nothing may
// follow it. Dashes between the date parts are accepted, as the test above shows, but slashes are
// not.
TEST(ParseExifDateTime, RefusesWhatNamesNoMoment) {
  for (const char* text : {"", "                   ", "0000:00:00 00:00:00", "2024:02:30 01:00:00",
                           "2023:02:29 01:00:00", "2024:13:01 01:00:00", "2024:04:08 24:00:00", "2024:04:08 23:61:00",
                           "2024:04:08", "2024/04/08 23:15:42", "2024:4:8 23:15:42x"}) {
    EXPECT_FALSE(ParseExifDateTime(text)) << '"' << text << '"';
  }
}

TEST(SkyMoment, TakesLocalTimeInTheProcessZone) {
  ScopedTimeZone zone(kCentralEurope);
  // In winter the zone is one hour ahead, so 22:30 is 21:30 UTC; in July it is two, giving 20:30.
  EXPECT_EQ(LocalMoment(At(2024, 1, 15, 22, 30)), Utc(2024, 1, 15, 21, 30));
  EXPECT_EQ(LocalMoment(At(2024, 7, 1, 22, 30)), Utc(2024, 7, 1, 20, 30));  // summer time
}

TEST(SkyMoment, WithoutATimeIsMidnightAtTheEndOfTheDate) {
  ScopedTimeZone zone(kCentralEurope);
  // The end of 8 April is 00:00 on the 9th, which in summer time is 22:00 UTC on the 8th. In
  // winter it is 23:00 UTC, also when the next day opens a new month or year.
  EXPECT_EQ(EndOfDayMoment({2024, 4, 8}), Utc(2024, 4, 8, 22, 0));
  EXPECT_EQ(EndOfDayMoment({2024, 2, 29}), Utc(2024, 2, 29, 23, 0));
  EXPECT_EQ(EndOfDayMoment({2024, 12, 31}), Utc(2024, 12, 31, 23, 0));
  EXPECT_EQ(SkyMoment(std::nullopt, {2024, 4, 8}), Utc(2024, 4, 8, 22, 0));
  // The file's own time wins over the date.
  EXPECT_EQ(SkyMoment(At(2024, 4, 9, 1, 30), {2024, 4, 8}), Utc(2024, 4, 8, 23, 30));
}

}  // namespace
