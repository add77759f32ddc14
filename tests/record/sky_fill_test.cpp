#include "record/sky_fill.h"

#include <gtest/gtest.h>

#include "sky/object_catalogue.h"
#include "support/scoped_state.h"

namespace {

TEST(FoundObjectFields, EarlierImagesBeforeTheCatalogue) {
  SkyObject andromeda;
  andromeda.name = "Andromeda Galaxy";
  andromeda.type = "Galaxy";
  andromeda.constellation = "And";
  struct Case {
    const char* what;
    ObjectFields earlier;
    const SkyObject* catalogued;
    ObjectFields expected;
  };
  const Case cases[] = {
      {"no earlier image", {}, &andromeda, {"Andromeda Galaxy", "Galaxy", "And"}},
      {"an earlier name", {"My M31", "", ""}, &andromeda, {"My M31", "", ""}},
      {"only an earlier constellation", {"", "", "Cas"}, &andromeda, {"", "", "Cas"}},
      {"nothing anywhere", {}, nullptr, {}},
  };
  for (const Case& c : cases) {
    const ObjectFields found = FoundObjectFields(c.earlier, c.catalogued);
    EXPECT_EQ(found.name, c.expected.name) << c.what;
    EXPECT_EQ(found.type, c.expected.type) << c.what;
    EXPECT_EQ(found.constellation, c.expected.constellation) << c.what;
  }
}

TEST(FieldsToFill, AutomaticLookupKeepsWhatIsThere) {
  const ObjectFields found{"Orion Nebula", "Nebula", "Ori"};
  struct Case {
    const char* what;
    ObjectFields current;
    LookupFill fill;
    ObjectFields expected;
  };
  const Case cases[] = {
      {"double click, empty fields", {}, LookupFill::kReplace, found},
      {"double click replaces", {"Mine", "Galaxy", "And"}, LookupFill::kReplace, found},
      {"leaving, empty fields", {}, LookupFill::kOnlyEmpty, found},
      {"leaving, a typed name", {"Mine", "", ""}, LookupFill::kOnlyEmpty, {"", "Nebula", "Ori"}},
      {"leaving, blanks are empty", {"  ", "", "And"}, LookupFill::kOnlyEmpty, {"Orion Nebula", "Nebula", ""}},
  };
  for (const Case& c : cases) {
    const ObjectFields fill = FieldsToFill(c.current, found, c.fill);
    EXPECT_EQ(fill.name, c.expected.name) << c.what;
    EXPECT_EQ(fill.type, c.expected.type) << c.what;
    EXPECT_EQ(fill.constellation, c.expected.constellation) << c.what;
  }
}

TEST(MatchingEntry, IgnoresCaseAndOuterBlanksOnly) {
  const std::vector<std::string> entries{"", "Galaxy", "Open Cluster", " Nebula "};
  struct Case {
    const char* value;
    int entry;
  };
  const Case cases[] = {
      {"Galaxy", 1},         {"galaxy", 1},    {"  GALAXY ", 1}, {"Nebula", 3},
      {"Open  Cluster", -1}, {"Galaxies", -1}, {"", -1},         {"   ", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchingEntry(entries, c.value), c.entry) << '"' << c.value << '"';
}

TEST(MoonOnCaptureDate, MidnightAtTheEndOfTheDay) {
  ScopedTimeZone zone("UTC0");
  struct Case {
    const char* date;
    int entry;
  };
  // New moon on 8 April 2024 at 18:21, full moon on 23 April at 23:49.
  const Case cases[] = {{"2024-04-08", 1}, {"2024-04-23", 5}, {"2024-04-15", 3}};
  for (const Case& c : cases) {
    const std::optional<MoonPhase> moon = MoonOnCaptureDate(c.date);
    ASSERT_TRUE(moon) << c.date;
    EXPECT_EQ(MoonPhaseEntry(moon->illuminated), c.entry) << c.date;
  }
  // Midnight after the 23rd is eleven minutes past full: the figure says so.
  EXPECT_EQ(MoonPhaseTooltip(*MoonOnCaptureDate("2024-04-23")), "100 % lit, waning");
  for (const char* notADate : {"", "2024-02-30", "2024-04", "yesterday"}) {
    EXPECT_FALSE(MoonOnCaptureDate(notADate)) << notADate;
  }
}

TEST(DateMayChoosePhase, OnlyTheEmptyEntryOrItsOwnChoice) {
  EXPECT_TRUE(DateMayChoosePhase(0, false));
  EXPECT_TRUE(DateMayChoosePhase(3, true));
  EXPECT_FALSE(DateMayChoosePhase(3, false));  // picked, stored or copied
  EXPECT_FALSE(DateMayChoosePhase(5, false));
}

}  // namespace
