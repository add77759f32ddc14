/*
 * Checks which catalogue objects fall on a picture, which of them is taken as its main object, and
 * how outlines and the compass lie over it. Each test builds a TanWcs from a chosen pointing, so
 * the expected pixels follow from arithmetic and no solver is needed. The tests on real objects
 * load a shared catalogue first and then look objects up in it, while the main object rule is
 * tried on hand-made ones.
 */
#include "solve/field_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Built at the first call and shared by the tests of one run. Loading is a separate step, so a
// test that looks objects up calls Load() itself and does not depend on another test having run.
ObjectCatalogue& Catalogue() {
  static ObjectCatalogue catalogue(SKYFOLIO_OBJECT_CATALOGUE);
  return catalogue;
}

// Only the first designation is listed, so M 42 and M 43 have to be looked for as NGC 1976 and NGC
// 1982. Each object needs at least one, since front() has no meaning on an empty list.
std::vector<std::string> Names(const std::vector<FieldObject>& inField) {
  std::vector<std::string> names;
  for (const FieldObject& field : inField) names.push_back(DisplayDesignation(field.object->designations.front()));
  return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(FieldObjects, OrionNebulaAndItsNeighbours) {
  ASSERT_EQ(Catalogue().Load(), 0) << Catalogue().ErrorText();
  const SkyObject* m42 = Catalogue().Lookup("M 42");
  const SkyObject* m43 = Catalogue().Lookup("M 43");
  ASSERT_TRUE(m42 && m43);
  // A 100' × 67' field on M 42, turned 30 degrees.
  const TanWcs wcs = WcsForPointing(m42->rightAscension, m42->declination, 1.0, 30, 1, 6000, 4000);
  const std::vector<FieldObject> inField = ObjectsInField(wcs, Catalogue().Objects());
  const std::vector<std::string> names = Names(inField);
  EXPECT_TRUE(Holds(names, "NGC 1976")) << ::testing::PrintToString(names);
  EXPECT_TRUE(Holds(names, "NGC 1982")) << ::testing::PrintToString(names);
  // Pixel centres count from 1, so the picture's edges lie half a pixel beyond the outermost
  // centres.
  for (const FieldObject& field : inField) {
    EXPECT_GE(field.x, 0.5);
    EXPECT_LE(field.x, 6000.5);
    EXPECT_GE(field.y, 0.5);
    EXPECT_LE(field.y, 4000.5);
  }
  const FieldObject* main = MainObject(wcs, inField);
  ASSERT_TRUE(main);
  // Compared by address: the field's entries and Lookup() must point at the same catalogue object.
  EXPECT_EQ(main->object, m42);
  // The second argument limits the length. "M 42, NGC 1976" has 14 characters, which fit in 31 but
  // not in 8, and then the second number is dropped whole, not cut.
  EXPECT_EQ(CatalogueNumbersText(*main->object, 31), "M 42, NGC 1976");
  EXPECT_EQ(CatalogueNumbersText(*main->object, 8), "M 42");

  // Far from M 42 and M 43, the field holds neither.
  const TanWcs away = WcsForPointing(m42->rightAscension + 5, m42->declination, 1.0, 0, 1, 600, 400);
  // Five degrees of right ascension here is nearly 300', while this field is only 10' × 6.7'.
  const std::vector<std::string> awayNames = Names(ObjectsInField(away, Catalogue().Objects()));
  EXPECT_FALSE(Holds(awayNames, "NGC 1976"));
}

TEST(FieldObjects, TheMainObjectRule) {
  SkyObject big;
  big.majorAxis = 60;
  SkyObject small;
  small.majorAxis = 5;
  SkyObject noAxis;
  const TanWcs wcs = WcsForPointing(0, 0, 1, 0, 1, 300, 300);
  // The central third runs from 100.5 to 200.5 both ways.
  struct Case {
    const char* what;
    std::vector<FieldObject> inField;
    const SkyObject* expected;
  } cases[] = {
      {"largest in the centre wins", {{&small, 150, 150}, {&big, 120, 180}}, &big},
      {"a larger one outside the centre does not count", {{&small, 190, 150}, {&big, 20, 20}}, &small},
      {"none in the centre: the nearest to it", {{&big, 10, 10}, {&small, 90, 150}}, &small},
      {"an object without axes in the centre only by nearness", {{&noAxis, 150, 151}, {&big, 299, 299}}, &noAxis},
      {"nothing in the field", {}, nullptr},
  };
  // The centre is at 150.5. In the third case (10, 10) is about 199 pixels from it and (90, 150)
  // about 60, so the smaller object wins.
  for (const Case& c : cases) {
    const FieldObject* main = MainObject(wcs, c.inField);
    EXPECT_EQ(main ? main->object : nullptr, c.expected) << c.what;
  }
}

TEST(FieldObjects, OutlinesAndCompassFollowTheSky) {
  ASSERT_EQ(Catalogue().Load(), 0);
  const SkyObject* m31 = Catalogue().Lookup("M 31");
  ASSERT_TRUE(m31 && m31->majorAxis && m31->minorAxis && m31->positionAngle);
  for (int parity : {-1, 1}) {
    for (double orientation : {0.0, 30.0, -135.0}) {
      const TanWcs wcs = WcsForPointing(m31->rightAscension, m31->declination, 10.0, orientation, parity, 3000, 2000);
      const Compass compass = CompassOf(wcs);
      // North and east a right angle apart, their turn set by the parity
      // (on pixels whose y grows down the rows).
      EXPECT_NEAR(compass.northX * compass.eastX + compass.northY * compass.eastY, 0, 1e-3);
      // With north up (0, -1) and east left (-1, 0) this gives 0·0 - (-1)·(-1) = -1, the value
      // expected for parity 1.
      const double cross = compass.northX * compass.eastY - compass.northY * compass.eastX;
      EXPECT_NEAR(cross, parity == -1 ? 1 : -1, 1e-3) << orientation;
      // The outline's longest diameter is the major axis, along its position angle.
      const std::vector<std::pair<double, double>> outline = ObjectOutline(wcs, *m31, 36);
      // 36 points are 10 degrees apart, so points 0 and 18 end the major axis and points 9 and 27
      // the minor one.
      ASSERT_EQ(outline.size(), 36u);
      const double pixelsPerArcmin = 6.0;
      const double dx = outline[0].first - outline[18].first;
      const double dy = outline[0].second - outline[18].second;
      EXPECT_NEAR(std::hypot(dx, dy), *m31->majorAxis * pixelsPerArcmin, 0.5);
      const double angle = *m31->positionAngle * 3.14159265358979 / 180;
      // The position angle is counted from north towards east, so the axis is cos·north +
      // sin·east.
      const double alongX = std::cos(angle) * compass.northX + std::sin(angle) * compass.eastX;
      const double alongY = std::cos(angle) * compass.northY + std::sin(angle) * compass.eastY;
      // An axis has no forward end, hence the absolute value. The tolerance allows a turn of about
      // 2.6 degrees.
      EXPECT_NEAR(std::fabs(dx * alongX + dy * alongY) / std::hypot(dx, dy), 1, 1e-3);
      const double minor = std::hypot(outline[9].first - outline[27].first, outline[9].second - outline[27].second);
      EXPECT_NEAR(minor, *m31->minorAxis * pixelsPerArcmin, 0.5);
    }
  }
  EXPECT_EQ(OverlayLabel(*m31), "M 31 Andromeda Galaxy");
  SkyObject noAxes;
  EXPECT_TRUE(ObjectOutline(WcsForPointing(0, 0, 1, 0, -1, 10, 10), noAxes).empty());
}
