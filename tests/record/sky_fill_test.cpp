/*
 * Pins the rules that decide which values an image form offers: object fields, list entries, the
 * moon phase and the defaults taken from a picture's camera data. The functions take plain values,
 * so no window or database takes part, and most tests walk a table whose first column names the
 * case in a failure message. The two groups that turn a date into a moon phase set the process
 * time zone first, because the end of a capture date is a local midnight. The rest depend on their
 * arguments alone.
 */
#include "record/sky_fill.h"

#include <gtest/gtest.h>

#include "sky/object_catalogue.h"
#include "support/scoped_state.h"

namespace {

// The earlier image wins as a whole, not field by field. With an earlier name "My M31" and no
// type, the type stays empty although the catalogue knows "Galaxy". One filled field is enough:
// the lone constellation "Cas" also shuts the catalogue out. A null catalogue pointer means the
// object is unknown and gives three empty fields.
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

// The result holds what to write into each field, and an empty string there means the field is
// left alone. With kOnlyEmpty a typed "Mine" therefore yields an empty name while type and
// constellation are still filled. A field of nothing but blanks counts as empty. With kReplace the
// current content has no influence.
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

// The result is an index into the list, or -1. Blanks are trimmed on both sides of the comparison,
// so " Nebula " matches "Nebula", but the doubled blank inside "Open  Cluster" does not match. An
// empty or blank value gives -1 even though entry 0 is itself empty.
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
  // Midnight after 8 April is 5 hours 39 minutes past new moon, still entry 1. Midnight after the
  // 15th is close to the first quarter, hence entry 3.
  for (const Case& c : cases) {
    const std::optional<MoonPhase> moon = MoonOnCaptureDate(c.date);
    ASSERT_TRUE(moon) << c.date;
    EXPECT_EQ(MoonPhaseEntry(moon->illuminated), c.entry) << c.date;
  }
  // Midnight after the 23rd is eleven minutes past full: the figure says so.
  EXPECT_EQ(MoonPhaseTooltip(*MoonOnCaptureDate("2024-04-23")), "100 % lit, waning");
  // An empty, impossible, incomplete or wordy date gives no phase at all, so callers must test the
  // result before dereferencing it.
  for (const char* notADate : {"", "2024-02-30", "2024-04", "yesterday"}) {
    EXPECT_FALSE(MoonOnCaptureDate(notADate)) << notADate;
  }
}

// Builds a record in which each part can be missing on its own. The model has no optional form; an
// empty string stands for none.
CameraData Camera(std::optional<LocalDateTime> taken, std::optional<long> iso, std::optional<double> seconds,
                  const std::string& model) {
  CameraData camera;
  camera.taken = taken;
  camera.iso = iso;
  camera.exposureSeconds = seconds;
  camera.model = model;
  return camera;
}

// Each value falls back separately. 05:30 on 9 April with a 30 s exposure gives the date 8 April
// and "Exp 30.0 sec", yet with no model the camera stays at the default entry 1. Without a time or
// any exposure data, the passed date and exposure text come back unchanged. "zwo asi294mc" finds
// entry 2, which differs from the default and so proves that the list was searched.
TEST(ImportValues, TheFilesOwnDataComesBeforeTheDefaultsAndTheFileTimes) {
  const LocalDateTime evening{{2024, 4, 8}, 22, 15, 0};
  const LocalDateTime beforeDawn{{2024, 4, 9}, 5, 30, 0};
  const LocalDateTime morning{{2024, 4, 9}, 6, 0, 0};
  const std::vector<std::string> cameras = {"", "Canon EOS 6D", " ZWO ASI294MC "};
  struct Case {
    const char* what;
    std::optional<CameraData> camera;
    const char* date;
    const char* exposure;
    int cameraEntry;
  };
  const Case cases[] = {
      {"no camera data", std::nullopt, "2024-05-01", "Exp 300 sec", 1},
      {"everything", Camera(evening, 1600, 1.0 / 125, "zwo asi294mc"), "2024-04-08", "ISO 1600, Exp 1/125 sec", 2},
      {"before 06:00 is the night before", Camera(beforeDawn, std::nullopt, 30.0, ""), "2024-04-08", "Exp 30.0 sec", 1},
      {"06:00 is the day itself", Camera(morning, 800, std::nullopt, "Canon EOS 6D"), "2024-04-09", "ISO 800", 1},
      {"a model no camera has", Camera(std::nullopt, std::nullopt, std::nullopt, "Nikon D810A"), "2024-05-01",
       "Exp 300 sec", 1},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(ImportCaptureDate(t.camera, "2024-05-01"), t.date) << t.what;
    EXPECT_EQ(ImportExposureDefault(t.camera, "Exp 300 sec"), t.exposure) << t.what;
    EXPECT_EQ(ImportCameraEntry(cameras, t.camera, 1), t.cameraEntry) << t.what;
  }
}

// The camera's time is used only while the date is still the capture date that time leads to.
// 20:00 on the 23rd is before the full moon at 23:49, so the phase is waxing, where the date alone
// gives midnight and waning. With the date changed to the 8th, the time is ignored.
TEST(MoonOnCaptureDate, TheFilesOwnTimeWhileTheDateIsItsOwn) {
  ScopedTimeZone zone("UTC0");
  // Full moon on 23 April 2024 at 23:49: waxing at 20:00, waning at midnight.
  const LocalDateTime evening{{2024, 4, 23}, 20, 0, 0};
  EXPECT_NE(MoonPhaseTooltip(*MoonOnCaptureDate("2024-04-23", evening)).find("waxing"), std::string::npos);
  EXPECT_EQ(MoonPhaseTooltip(*MoonOnCaptureDate("2024-04-23", std::nullopt)), "100 % lit, waning");
  // A date typed over the camera's goes back to the end of that day.
  EXPECT_EQ(MoonPhaseTooltip(*MoonOnCaptureDate("2024-04-08", evening)),
            MoonPhaseTooltip(*MoonOnCaptureDate("2024-04-08")));
  // 00:30 belongs to the 23rd's night and is its own moment.
  const LocalDateTime afterMidnight{{2024, 4, 24}, 0, 30, 0};
  EXPECT_EQ(MoonPhaseTooltip(*MoonOnCaptureDate("2024-04-23", afterMidnight)), "100 % lit, waning");
}

// The second argument tells whether the current entry was set from the date. Entry 0 is the empty
// one and may be filled in any case; another entry may be changed only if the date chose it.
TEST(DateMayChoosePhase, OnlyTheEmptyEntryOrItsOwnChoice) {
  EXPECT_TRUE(DateMayChoosePhase(0, false));
  EXPECT_TRUE(DateMayChoosePhase(3, true));
  EXPECT_FALSE(DateMayChoosePhase(3, false));  // picked, stored or copied
  EXPECT_FALSE(DateMayChoosePhase(5, false));
}

}  // namespace
