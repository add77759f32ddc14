/*
 * Checks the conversion between pixels and sky positions on a tangent plane, and the header text
 * that carries it. The first tests need nothing but the code itself: there and back again, a
 * position without a pixel, and a header written and parsed. The last one writes the same
 * pointings to a file and compares the results with those of the astrometry.net tools, so an error
 * made alike in both directions still shows.
 */
#include "solve/tangent_plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "solve/decimal_text.h"
#include "solve/sky_index_stars.h"
#include "solve/solve_field.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

// Angles are in degrees and the scale in arcseconds per pixel. The orientation is compared without
// wrapping, so it has to be written in the range WcsOrientation returns, such as -120.
struct Pointing {
  double ra;
  double dec;
  double scale;
  double orientation;
  int parity;
  int width;
  int height;
};

// Wide and narrow fields, both parities, turned every way, near the pole and
// across right ascension 0.
const Pointing kPointings[] = {
    {83.82, -5.39, 2.0, 0.0, 1, 4000, 3000},     {83.82, -5.39, 2.0, 37.5, 1, 4000, 3000},
    {10.68, 41.27, 1.1, -120.0, -1, 6000, 4000}, {359.9, 0.2, 30.0, 170.0, 1, 3000, 2000},
    {2.5, 88.9, 15.0, 75.0, -1, 2000, 2000},     {250.4, -60.0, 5.0, -10.0, 1, 1500, 1000},
};

std::string WriteHeader(const TempFolder& folder, const TanWcs& wcs) {
  const std::string path = folder.Join("pointing.wcs");
  // The name is fixed, so each call replaces the header of the pointing before. The stream is
  // closed within the statement, so a command started next reads the whole file.
  std::ofstream(path, std::ios::binary) << WcsHeaderFile(wcs);
  return path;
}

}  // namespace

TEST(TangentPlane, PixelsAndSkyPositionsGoBothWays) {
  // The fourth pointing is 3000 x 30 arcseconds = 25 degrees wide around 359.9, so it crosses
  // right ascension 0. The fifth spans 2000 x 15 arcseconds, about 8.3 degrees, around declination
  // 88.9 and so contains the pole.
  for (const Pointing& p : kPointings) {
    const TanWcs wcs = WcsForPointing(p.ra, p.dec, p.scale, p.orientation, p.parity, p.width, p.height);
    EXPECT_NEAR(PixelScale(wcs), p.scale, 1e-9);
    EXPECT_NEAR(WcsOrientation(wcs), p.orientation, 1e-9);
    EXPECT_EQ(WcsParity(wcs), p.parity);
    // Pixels count from 1, so the corners are (1, 1) and (width, height). The casts give the list
    // a single pair type.
    for (const auto& [x, y] : {std::pair{1.0, 1.0}, std::pair{p.width * 0.5, 17.0},
                               std::pair{static_cast<double>(p.width), static_cast<double>(p.height)}}) {
      double ra = 0;
      double dec = 0;
      PixelToSky(wcs, x, y, ra, dec);
      double backX = 0;
      double backY = 0;
      ASSERT_TRUE(SkyToPixel(wcs, ra, dec, backX, backY));
      EXPECT_NEAR(backX, x, 1e-6);
      EXPECT_NEAR(backY, y, 1e-6);
    }
    double ra = 0;
    double dec = 0;
    PixelToSky(wcs, wcs.crpix1, wcs.crpix2, ra, dec);
    // Compared as a distance on the sky, because right ascensions can differ by almost 360 across
    // 0 and by a lot near the pole while the positions nearly coincide.
    EXPECT_NEAR(AngularDistance(ra, dec, p.ra, p.dec), 0, 1e-9);
  }
}

TEST(TangentPlane, TheFarSideOfTheSkyHasNoPixel) {
  const TanWcs wcs = WcsForPointing(83.82, -5.39, 2.0, 0, 1, 100, 100);
  double x = 0;
  double y = 0;
  // This is the point exactly opposite the centre. The projection formula alone would put it on
  // the centre pixel, so the function has to notice the side it lies on.
  EXPECT_FALSE(SkyToPixel(wcs, 83.82 + 180, 5.39, x, y));
}

TEST(TangentPlane, HeaderWrittenAndReadBack) {
  const TanWcs wcs = WcsForPointing(10.68, 41.27, 1.1, -120.0, -1, 6000, 4000);
  const std::optional<TanWcs> read = ParseWcsHeader(WcsHeaderFile(wcs));
  ASSERT_TRUE(read);
  // Exact comparison: the header has to hold enough digits to give back the same double.
  EXPECT_EQ(read->crval1, wcs.crval1);
  EXPECT_EQ(read->cd12, wcs.cd12);
  EXPECT_EQ(read->crpix2, wcs.crpix2);
  EXPECT_EQ(read->imageWidth, 6000);
  EXPECT_EQ(read->imageHeight, 4000);
  // One card a line, as the catalogue keeps it, reads the same.
  std::string lines;
  const std::string file = WcsHeaderFile(wcs);
  for (std::size_t card = 0; card < file.size(); card += 80) lines += file.substr(card, 80) + "\n";
  ASSERT_TRUE(ParseWcsHeader(lines));
  EXPECT_EQ(ParseWcsHeader(lines)->cd21, wcs.cd21);
  // Distortion terms are not ours to apply.
  std::string sip = lines;
  // The longer value stretches its card from 80 to 84 characters. With one card a line only that
  // line grows; in the unbroken form all later cards would shift by four.
  sip.replace(sip.find("RA---TAN"), 8, "RA---TAN-SIP");
  EXPECT_FALSE(ParseWcsHeader(sip));
  EXPECT_FALSE(ParseWcsHeader("SIMPLE  =                    T\nEND\n"));
}

// The solver's own tools read our header as we do: the same pixel for every
// position within a hundredth of a pixel, and the same orientation and parity.
TEST(TangentPlane, AgreesWithTheSolversOwnTools) {
  if (!SolverAndIndexInstalled()) GTEST_SKIP() << "astrometry.net is not installed";
  TempFolder folder;
  for (const Pointing& p : kPointings) {
    const TanWcs wcs = WcsForPointing(p.ra, p.dec, p.scale, p.orientation, p.parity, p.width, p.height);
    const std::string path = WriteHeader(folder, wcs);

    std::string output;
    ASSERT_EQ(RunCommand("wcsinfo " + ShellQuote(path), output), 0) << output;
    const std::optional<WcsInfo> info = ParseWcsInfo(output);
    ASSERT_TRUE(info) << output;
    EXPECT_NEAR(info->orientation, p.orientation, 1e-3) << output;
    EXPECT_EQ(info->parity, p.parity) << output;
    EXPECT_NEAR(info->arcsecPerPixel, p.scale, 1e-6);
    EXPECT_NEAR(AngularDistance(info->rightAscension, info->declination, p.ra, p.dec), 0, 1e-6);

    // A table of positions across the field and beyond its edges.
    for (double fx : {0.02, 0.3, 0.5, 0.77, 0.99, 1.2}) {
      for (double fy : {0.01, 0.45, 0.9, -0.1}) {
        double ra = 0;
        double dec = 0;
        PixelToSky(wcs, fx * p.width, fy * p.height, ra, dec);
        ASSERT_EQ(RunCommand("wcs-rd2xy -w " + ShellQuote(path) + " -r " + FormatLocaleFreeDouble(ra) + " -d " +
                                 FormatLocaleFreeDouble(dec),
                             output),
                  0)
            << output;
        // "RA,Dec (83.8, -5.4) -> pixel (2000.5, 1500.5)"
        const std::size_t at = output.find("pixel (");
        // Has to stop here when the text is not found: npos + 7 wraps round to 6, and the parsing
        // below would start at an arbitrary place.
        ASSERT_NE(at, std::string::npos) << output;
        // 7 is the length of "pixel (". For the sample line the two reads give "2000.5" and "
        // 1500.5", the second with a leading space.
        std::istringstream numbers(output.substr(at + 7));
        std::string xText;
        std::string yText;
        std::getline(numbers, xText, ',');
        std::getline(numbers, yText, ')');
        double theirX = 0;
        double theirY = 0;
        ASSERT_TRUE(ParseLocaleFreeDouble(xText, theirX) && ParseLocaleFreeDouble(yText, theirY)) << output;
        double ourX = 0;
        double ourY = 0;
        ASSERT_TRUE(SkyToPixel(wcs, ra, dec, ourX, ourY));
        EXPECT_NEAR(ourX, theirX, 0.01) << output;
        EXPECT_NEAR(ourY, theirY, 0.01) << output;
      }
    }
  }
}
