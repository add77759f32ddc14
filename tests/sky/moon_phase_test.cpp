/*
 * Compares the computed moon with the known phases of April 2024. MoonPhaseAt gives the lit
 * fraction and the direction for a moment; MoonPhaseEntry and MoonPhaseTooltip turn these into a
 * list entry from 1 to 5 and a text. One test goes through SkyMoment to cover the path from a
 * capture date, and needs a fixed time zone for it.
 */
#include "sky/moon_phase.h"

#include <gtest/gtest.h>

#include <string>

#include "sky/capture_moment.h"
#include "support/scoped_state.h"
#include "utc_time.h"

namespace {

TEST(MoonPhaseAt, KnownPhasesOfApril2024) {
  struct Case {
    const char* name;
    std::time_t moment;
    double illuminated;
    int entry;
  };
  // The moments of the phases as the almanacs give them (UTC).
  const Case cases[] = {
      {"new moon", Utc(2024, 4, 8, 18, 21), 0.0, 1},
      {"first quarter", Utc(2024, 4, 15, 19, 13), 0.5, 3},
      {"full moon", Utc(2024, 4, 23, 23, 49), 1.0, 5},
      {"last quarter", Utc(2024, 5, 1, 11, 27), 0.5, 3},
  };
  for (const Case& c : cases) {
    const MoonPhase phase = MoonPhaseAt(c.moment);
    EXPECT_NEAR(phase.illuminated, c.illuminated, 0.01) << c.name;
    EXPECT_EQ(MoonPhaseEntry(phase.illuminated), c.entry) << c.name;
  }
  // Both quarters are half lit and share entry 3, so only the waxing flag tells them apart.
  EXPECT_TRUE(MoonPhaseAt(Utc(2024, 4, 15, 19, 13)).waxing);
  EXPECT_FALSE(MoonPhaseAt(Utc(2024, 5, 1, 11, 27)).waxing);
}

// The days stay between the 11th and the 26th, so adding or subtracting never leaves April.
TEST(MoonPhaseAt, WaxesAfterNewMoonAndWanesAfterFull) {
  for (int day = 1; day <= 3; ++day) {
    EXPECT_TRUE(MoonPhaseAt(Utc(2024, 4, 8 + day, 18, 21)).waxing) << day << " days after new";
    EXPECT_FALSE(MoonPhaseAt(Utc(2024, 4, 23 + day, 23, 49)).waxing) << day << " days after full";
    EXPECT_TRUE(MoonPhaseAt(Utc(2024, 4, 23 - day, 23, 49)).waxing) << day << " days before full";
  }
}

TEST(MoonPhaseAt, FromTheCaptureDateAlone) {
  // Full moon at 23:49 UTC on the 23rd: the night of the 23rd in London is full.
  ScopedTimeZone zone("UTC0");
  EXPECT_EQ(MoonPhaseEntry(MoonPhaseAt(SkyMoment(std::nullopt, {2024, 4, 23})).illuminated), 5);
  EXPECT_EQ(MoonPhaseEntry(MoonPhaseAt(SkyMoment(std::nullopt, {2024, 4, 8})).illuminated), 1);
}

TEST(MoonPhaseEntry, TakesTheNearestQuarter) {
  struct Case {
    double illuminated;
    int entry;
  };
  const Case cases[] = {{0.0, 1},  {0.12, 1}, {0.13, 2}, {0.25, 2}, {0.37, 2},  {0.38, 3}, {0.62, 3},
                        {0.63, 4}, {0.87, 4}, {0.88, 5}, {1.0, 5},  {-0.01, 1}, {1.01, 5}};
  for (const Case& c : cases) EXPECT_EQ(MoonPhaseEntry(c.illuminated), c.entry) << c.illuminated;
}

// The fraction is rounded to whole per cent, so 0.9998 reads as 100 %. The direction comes from
// the flag alone and is shown even at 0 or 100 %.
TEST(MoonPhaseTooltip, SaysThePerCentAndTheWay) {
  EXPECT_EQ(MoonPhaseTooltip({0.68, true}), "68 % lit, waxing");
  EXPECT_EQ(MoonPhaseTooltip({0.684, false}), "68 % lit, waning");
  EXPECT_EQ(MoonPhaseTooltip({0.004, true}), "0 % lit, waxing");
  EXPECT_EQ(MoonPhaseTooltip({0.9998, false}), "100 % lit, waning");
}

}  // namespace
