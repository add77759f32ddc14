/*
 * Checks that a sky position leads to the right constellation abbreviation. Known objects test
 * single positions, some of them close to a boundary, and a grid over the sky tests the set of
 * names as a whole. That set is compared with the entries in the program's SQL schema, so the
 * lookup and the stored list cannot drift apart in spelling. Positions go in as degrees, and the
 * two helpers convert from the usual notation.
 */
#include "sky/constellation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

double Hours(int hours, int minutes, double seconds) { return (hours + minutes / 60.0 + seconds / 3600.0) * 15; }

// The sign is separate so that it applies to the minutes too: -5 degrees 23.5 minutes must be
// -5.392, not -4.608.
double Degrees(int sign, int degrees, double minutes) { return sign * (degrees + minutes / 60.0); }

TEST(ConstellationAt, KnownObjects) {
  struct Case {
    const char* name;
    double rightAscension;
    double declination;
    const char* expected;
  };
  // J2000 positions.
  const Case cases[] = {
      {"M 31", Hours(0, 42, 44.3), Degrees(1, 41, 16.1), "And"},
      {"M 42", Hours(5, 35, 17.3), Degrees(-1, 5, 23.5), "Ori"},
      {"M 16", Hours(18, 18, 48), Degrees(-1, 13, 47), "Ser"},
      {"M 45", Hours(3, 47, 24), Degrees(1, 24, 7), "Tau"},
      {"Polaris", Hours(2, 31, 49.1), Degrees(1, 89, 15.85), "UMi"},
      {"Acrux", Hours(12, 26, 35.9), Degrees(-1, 63, 5.9), "Cru"},
      {"Omega Centauri", Hours(13, 26, 47.3), Degrees(-1, 47, 28.8), "Cen"},
      {"Sirius", Hours(6, 45, 8.9), Degrees(-1, 16, 43), "CMa"},
      {"M 51", Hours(13, 29, 52.7), Degrees(1, 47, 11.7), "CVn"},
      {"Large Magellanic Cloud", Hours(5, 23, 34.5), Degrees(-1, 69, 45.4), "Dor"},
      {"Sigma Octantis", Hours(21, 8, 46.9), Degrees(-1, 88, 57.4), "Oct"},
      {"M 27", Hours(19, 59, 36.3), Degrees(1, 22, 43.3), "Vul"},
      {"M 104", Hours(12, 39, 59.4), Degrees(-1, 11, 37.4), "Vir"},
      // Close to a boundary: each lands in the neighbour unless the position is
      // taken back to the boundaries' equinox first.
      {"M 3", Hours(13, 42, 11.6), Degrees(1, 28, 22.6), "CVn"},
      {"M 7", Hours(17, 53, 51), Degrees(-1, 34, 47), "Sco"},
      {"M 62", Hours(17, 1, 12.6), Degrees(-1, 30, 6.7), "Oph"},
      {"M 75", Hours(20, 6, 4.7), Degrees(-1, 21, 55.3), "Sgr"},
      {"M 80", Hours(16, 17, 2.4), Degrees(-1, 22, 58.6), "Sco"},
      {"M 83", Hours(13, 37, 0.9), Degrees(-1, 29, 51.9), "Hya"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConstellationAt(c.rightAscension, c.declination), c.expected) << c.name;
}

// One full turn either way names the same place, so values outside 0 to 360 are accepted.
TEST(ConstellationAt, RightAscensionWrapsAround) {
  const double m31 = Hours(0, 42, 44.3);
  EXPECT_EQ(ConstellationAt(m31 + 360, 41.27), "And");
  EXPECT_EQ(ConstellationAt(m31 - 360, 41.27), "And");
}

// Every comparison with a NaN is false, so a boundary search could otherwise end at an arbitrary
// entry. The answer must be an empty name.
TEST(ConstellationAt, NoNameForNoPosition) {
  EXPECT_EQ(ConstellationAt(std::nan(""), 10), "");
  EXPECT_EQ(ConstellationAt(10, std::nan("")), "");
}

TEST(ConstellationAt, SpellsAsTheCatalogueList) {
  std::ifstream schema(SKYFOLIO_SCHEMA_FILE);
  ASSERT_TRUE(schema) << SKYFOLIO_SCHEMA_FILE;
  std::stringstream text;
  text << schema.rdbuf();
  const std::string sql = text.str();
  std::set<std::string> listed;
  // Captures the abbreviation from rows of the form ('constellation', 'And'). If the schema writes
  // these rows differently, the pattern has to follow.
  const std::regex entry(R"(\('constellation',\s*'([A-Za-z]+)'\))");
  for (auto it = std::sregex_iterator(sql.begin(), sql.end(), entry); it != std::sregex_iterator(); ++it) {
    listed.insert((*it)[1]);
  }
  // The sky is divided into 88 constellations. The count also stops the test if the pattern no
  // longer matches the schema, before the sets are compared.
  ASSERT_EQ(listed.size(), 88u);
  // Every constellation turns up on a one-degree grid; each name must be an
  // entry of the list, and every entry must be reachable.
  std::set<std::string> found;
  // The offsets keep the samples off whole degrees. Declination runs from -88.75 to 89.25, which
  // makes 360 times 179 points.
  for (int ra = 0; ra < 360; ++ra) {
    for (int dec = -89; dec <= 89; ++dec) found.insert(ConstellationAt(ra + 0.5, dec + 0.25));
  }
  // Equality works in both directions: a misspelt or empty name is one too many, and a
  // constellation that is never hit is one too few.
  EXPECT_EQ(found, listed);
}

}  // namespace
