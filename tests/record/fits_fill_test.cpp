/*
 * Hands small FITS headers, maps from key to raw text, to the functions that turn them into image
 * record values, and compares the results with expected ones. The helpers for exposure text,
 * angles and positions are called directly, while RecordValuesOf is checked for the date, the
 * object and finally a whole header. Tests that read DATE-OBS fix the time zone first, because the
 * conversion to local time depends on it.
 */
#include "record/fits_fill.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sky/constellation.h"
#include "support/scoped_state.h"

namespace {

// Local times before 06:00 count to the day before, but the hour still comes from the real local
// clock: 04:59:59.5 UTC gives hour 5 with the date 2024-01-09. A date without a time is kept as it
// stands.
TEST(FitsFill, DateObsIsUtcTurnedLocalThenTheNightsRule) {
  // Central European time in winter is UTC+1, in summer UTC+2.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    const char* dateObs;
    const char* captureDate;  // "" when none
    int hour;                 // local, -1 when no time
  } const cases[] = {
      {"2024-01-10T21:30:00", "2024-01-10", 22},
      {"2024-01-10T04:59:59.5", "2024-01-09", 5},    // 05:59 local: the night before
      {"2024-01-10T05:00:00", "2024-01-10", 6},      // 06:00 local: its own day
      {"2024-07-10T03:30:00", "2024-07-09", 5},      // 05:30 summer time: the night before
      {"2024-12-31T23:30:00.000", "2024-12-31", 0},  // local 2025-01-01 00:30 belongs to New Year's Eve
      {"2024-04-08", "2024-04-08", -1},
      {"2024-02-30T10:00:00", "", -1},
      {"08/04/24", "", -1},
      {"", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dateObs);
    const FitsRecordValues values = RecordValuesOf({{"DATE-OBS", c.dateObs}});
    EXPECT_EQ(values.captureDate, c.captureDate);
    if (c.hour < 0) {
      EXPECT_FALSE(values.taken);
    } else {
      ASSERT_TRUE(values.taken);
      EXPECT_EQ(values.taken->hour, c.hour);
    }
  }
}

// A known catalogue prefix matches in either case, with or without a blank, and words after the
// number are dropped. Other text becomes the name, also M 310, as the Messier list ends at 110.
TEST(FitsFill, ObjectGivesCatalogueNumbersOrAName) {
  struct Case {
    const char* object;
    const char* catalogNumbers;
    const char* name;
  } const cases[] = {
      {"M42", "M 42", ""},
      {"NGC7000", "NGC 7000", ""},
      {"ngc 7000 NA nebula", "NGC 7000", ""},
      {"IC 434", "IC 434", ""},
      {"Sh2-155", "", "Sh2-155"},
      {"Jupiter", "", "Jupiter"},
      {"M 310", "", "M 310"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const FitsRecordValues values = RecordValuesOf({{"OBJECT", c.object}});
    EXPECT_EQ(values.catalogNumbers, c.catalogNumbers);
    EXPECT_EQ(values.name, c.name);
  }
}

// LIVETIME wins as the total; otherwise it is exposure times frame count, with STACKCNT before
// NCOMBINE. 300 s × 30 = 9000 s reads 2 h 30 min. Text that is no number and a negative gain leave
// their part out, and the exponent letter D is read like E.
TEST(FitsFill, ExposureGainAndTotalTime) {
  struct Case {
    FitsHeader header;
    const char* text;
  } const cases[] = {
      {{{"EXPTIME", "300."}, {"GAIN", "100"}}, "Gain 100, Exp 300.0 sec"},
      {{{"EXPOSURE", "120"}}, "Exp 120.0 sec"},
      {{{"EXPTIME", "0.5"}}, "Exp 0.50 sec"},
      {{{"GAIN", "139.5"}}, "Gain 139.5"},
      {{{"EXPTIME", "300"}, {"GAIN", "100"}, {"STACKCNT", "30"}}, "Gain 100, Exp 300.0 sec, Total time 2 h 30 min"},
      {{{"EXPTIME", "300"}, {"NCOMBINE", "24"}}, "Exp 300.0 sec, Total time 2 h"},
      {{{"EXPTIME", "60"}, {"STACKCNT", "10"}, {"NCOMBINE", "99"}}, "Exp 60.0 sec, Total time 10 min"},
      {{{"EXPTIME", "10"}, {"LIVETIME", "45"}, {"STACKCNT", "99"}}, "Exp 10.0 sec, Total time 45 sec"},
      {{{"LIVETIME", "5400"}}, "Total time 1 h 30 min"},
      {{{"EXPTIME", "1.2D+02"}}, "Exp 120.0 sec"},
      {{{"EXPTIME", "abc"}, {"GAIN", "-1"}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FitsExposureText(c.header), c.text);
  }
}

// The hours flag matters only for sexagesimal text: 05 35 17.3 is (5 + 35/60 + 17.3/3600) × 15 =
// 83.82208 degrees, while a plain 83.8221 is taken as degrees already. The sign must come from the
// text, since -00 as a whole number would lose it. Sixty minutes or a fourth part refuse the whole
// text.
TEST(FitsFill, AnglesAsNumbersOrSexagesimal) {
  struct Case {
    const char* text;
    bool hours;
    std::optional<double> degrees;
  } const cases[] = {
      {"83.8221", true, 83.8221},         {"05 35 17.3", true, 83.82208333}, {"05:35:17.3", true, 83.82208333},
      {"05h35m17.3s", true, 83.82208333}, {"-05 23 28", false, -5.39111111}, {"-00 30 00", false, -0.5},
      {"+41:16:09", false, 41.26916667},  {"12 60 00", true, std::nullopt},  {"M 31", false, std::nullopt},
      {"", false, std::nullopt},          {"1 2 3 4", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> angle = ParseAngle(c.text, c.hours);
    ASSERT_EQ(angle.has_value(), c.degrees.has_value());
    if (angle) {
      EXPECT_NEAR(*angle, *c.degrees, 1e-6);
    }
  }
}

// FITS counts pixels from 1, so the centre of 201 × 101 pixels is ((201 + 1) / 2, (101 + 1) / 2) =
// (101, 51).
TEST(FitsFill, TheWcsCentreIsProjectedFromTheReferencePixel) {
  // A picture 201 × 101 whose reference pixel is its centre: the centre is
  // CRVAL itself.
  FitsHeader header = {{"NAXIS1", "201"},   {"NAXIS2", "101"},   {"CRPIX1", "101"},      {"CRPIX2", "51"},
                       {"CRVAL1", "10.68"}, {"CRVAL2", "41.27"}, {"CTYPE1", "RA---TAN"}, {"CTYPE2", "DEC--TAN"},
                       {"CD1_1", "-0.001"}, {"CD1_2", "0"},      {"CD2_1", "0"},         {"CD2_2", "0.001"}};
  std::optional<SkyPosition> centre = WcsCentre(header);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->rightAscension, 10.68, 1e-9);
  EXPECT_NEAR(centre->declination, 41.27, 1e-9);

  // The reference pixel one degree north of the centre (0.01° a pixel, 100
  // pixels): the centre lies one degree south of CRVAL.
  header["CRPIX2"] = "151";
  // Without the CD matrix the scale has to come from CDELT1 and CDELT2: 41.27 - 100 × 0.01 =
  // 40.27.
  header.erase("CD1_1");
  header.erase("CD1_2");
  header.erase("CD2_1");
  header.erase("CD2_2");
  header["CDELT1"] = "-0.01";
  header["CDELT2"] = "0.01";
  centre = WcsCentre(header);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->declination, 40.27, 1e-3);
  EXPECT_NEAR(centre->rightAscension, 10.68, 1e-6);

  // Turned a quarter: the same offset now runs along right ascension, to
  // the east.
  header["CROTA2"] = "90";
  centre = WcsCentre(header);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->declination, 41.26, 0.02);
  // Right ascension is stretched by the cosine of the declination: 1 degree on the sky is about
  // 1.33 degrees here, so the difference is scaled back first.
  EXPECT_NEAR((centre->rightAscension - 10.68) * std::cos(41.27 * 3.14159265358979 / 180), 1.0, 0.02);

  // Across RA 0 it stays within 0..360.
  header.erase("CROTA2");
  header["CRPIX2"] = "51";
  header["CRPIX1"] = "1";
  header["CRVAL1"] = "359.9";
  centre = WcsCentre(header);
  ASSERT_TRUE(centre);
  EXPECT_GE(centre->rightAscension, 0);
  EXPECT_LT(centre->rightAscension, 360);

  // With the CD entries gone and one CDELT missing, no full scale is left.
  header.erase("CDELT2");
  EXPECT_FALSE(WcsCentre(header));
}

// The first readable source wins. The first row names two places in different constellations, so
// And shows that RA/DEC goes before OBJCTRA/OBJCTDEC. An unreadable RA spoils its pair even beside
// a good DEC.
TEST(FitsFill, ThePositionComesFromRaDecObjectCoordinatesOrTheWcs) {
  // The reference pixel is the middle of a 3 × 3 picture, so the centre is CRVAL itself.
  const FitsHeader wcs = {{"NAXIS1", "3"},     {"NAXIS2", "3"},     {"CRPIX1", "2"},      {"CRPIX2", "2"},
                          {"CRVAL1", "83.82"}, {"CRVAL2", "-5.39"}, {"CDELT1", "-0.001"}, {"CDELT2", "0.001"}};
  struct Case {
    const char* what;
    FitsHeader header;
    const char* constellation;  // "" for no position
  } const cases[] = {
      {"RA/DEC in degrees",
       {{"RA", "10.6847"}, {"DEC", "41.2690"}, {"OBJCTRA", "05 35 17"}, {"OBJCTDEC", "-05 23 28"}},
       "And"},
      {"OBJCTRA/OBJCTDEC", {{"OBJCTRA", "05 35 17.3"}, {"OBJCTDEC", "-05 23 28"}}, "Ori"},
      {"the WCS", wcs, "Ori"},
      {"nothing", {{"RA", "junk"}, {"DEC", "1"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<SkyPosition> position = HeaderPosition(c.header);
    ASSERT_EQ(position.has_value(), c.constellation[0] != 0);
    if (position) {
      EXPECT_EQ(ConstellationAt(position->rightAscension, position->declination), c.constellation);
    }
  }
}

TEST(FitsFill, EveryMappedKeyAndNone) {
  ScopedTimeZone zone("UTC0");
  const FitsRecordValues all = RecordValuesOf({{"DATE-OBS", "2024-04-08T22:00:00"},
                                               {"OBJECT", "M 31"},
                                               {"EXPTIME", "180"},
                                               {"GAIN", "120"},
                                               {"FILTER", "L-Pro "},
                                               {"INSTRUME", "ZWO ASI2600MC Pro"},
                                               {"TELESCOP", "RedCat 51"},
                                               {"FOCALLEN", "250"},
                                               {"APTDIA", "51"},
                                               {"RA", "10.68"},
                                               {"DEC", "41.27"}});
  EXPECT_EQ(all.captureDate, "2024-04-08");
  EXPECT_EQ(all.catalogNumbers, "M 31");
  EXPECT_EQ(all.exposure, "Gain 120, Exp 180.0 sec");
  EXPECT_EQ(all.filter, "L-Pro");
  EXPECT_EQ(all.camera, "ZWO ASI2600MC Pro");
  EXPECT_EQ(all.scope, "RedCat 51");
  EXPECT_EQ(all.focalLength, 250);
  EXPECT_EQ(all.aperture, 51);
  ASSERT_TRUE(all.position);

  // A focal length of 0 reads like a missing one.
  const FitsRecordValues none = RecordValuesOf({{"SIMPLE", "T"}, {"FOCALLEN", "0"}});
  EXPECT_FALSE(none.taken);
  EXPECT_TRUE(none.captureDate.empty());
  EXPECT_TRUE(none.catalogNumbers.empty());
  EXPECT_TRUE(none.name.empty());
  EXPECT_TRUE(none.exposure.empty());
  EXPECT_TRUE(none.filter.empty());
  EXPECT_TRUE(none.camera.empty());
  EXPECT_TRUE(none.scope.empty());
  EXPECT_EQ(none.focalLength, 0);
  EXPECT_EQ(none.aperture, 0);
  EXPECT_FALSE(none.position);
}

}  // namespace
