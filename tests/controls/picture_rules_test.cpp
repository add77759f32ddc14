/*
 * Checks the arithmetic behind showing and saving pictures: fitting a size into a box, combining
 * turns and mirrorings, and naming temporary files. It works on sizes and names alone, so it needs
 * neither a window nor a picture file.
 */
#include "controls/picture_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(PictureRules, FitInBoxKeepsProportionsAndAtLeastOnePixel) {
  struct Case {
    PixelSize picture;
    PixelSize box;
    PixelSize fitted;
  } cases[] = {
      {{6000, 4000}, {800, 600}, {800, 533}},  // wide picture: width decides
      {{4000, 6000}, {800, 600}, {400, 600}},  // tall picture: height decides
      {{100, 50}, {400, 400}, {400, 200}},     // a small picture grows
      {{10000, 1}, {100, 100}, {100, 1}},      // a strip keeps one row
      {{1, 10000}, {100, 100}, {1, 100}},     {{800, 600}, {800, 600}, {800, 600}},
      {{0, 0}, {800, 600}, {0, 0}},  // nothing to fit
      {{800, 600}, {0, 600}, {0, 0}},         {{800, 600}, {800, -1}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The smaller of the two ratios decides. For 6000 x 4000 in 800 x 600 these are 0.133 and
    // 0.15, so the height becomes 533. The strip's height would be 0.01 and is raised to 1.
    PixelSize fitted = FitInBox(c.picture, c.box);
    EXPECT_EQ(fitted, c.fitted) << c.picture.width << "x" << c.picture.height << " in " << c.box.width << "x"
                                << c.box.height << " gave " << fitted.width << "x" << fitted.height;
  }
  EXPECT_EQ(FitScale({0, 0}, {800, 600}), 0.0);
  EXPECT_DOUBLE_EQ(FitScale({3000, 2000}, {1000, 1000}), 1.0 / 3.0);
}

TEST(PictureRules, ScaledSizeNeitherWrapsNorVanishes) {
  EXPECT_EQ(ScaledSize({6000, 4000}, 0.25), (PixelSize{1500, 1000}));
  EXPECT_EQ(ScaledSize({6000, 4000}, 1e-9), (PixelSize{1, 1}));
  // The product is far beyond an int, so each side stops at the largest value.
  EXPECT_EQ(ScaledSize({6000, 4000}, 1e9), (PixelSize{INT_MAX, INT_MAX}));
  // An empty picture stays empty; the minimum of one pixel is not for it.
  EXPECT_EQ(ScaledSize({0, 4000}, 2.0), (PixelSize{}));
}

// Applies the steps from left to right, so MR mirrors first and then turns. Other letters are
// ignored.
Orientation Applied(const std::string& steps) {
  Orientation orientation;
  for (char step : steps) {
    if (step == 'R') orientation.RotateClockwise();
    if (step == 'M') orientation.Mirror();
    if (step == 'F') orientation.Flip();
  }
  return orientation;
}

TEST(PictureRules, OrientationsComposeInTheOrderApplied) {
  EXPECT_NE(Applied("MR"), Applied("RM"));
  EXPECT_EQ(Applied("RRRR"), Orientation());
  EXPECT_EQ(Applied("MM"), Orientation());
  EXPECT_EQ(Applied("FF"), Orientation());
  EXPECT_EQ(Applied("MF"), Applied("RR"));  // a mirror and a flip make a half turn
  // A mirror between two turns reverses the sense of one of them, so they cancel.
  EXPECT_EQ(Applied("RMR"), Applied("M"));
  EXPECT_TRUE(Applied("").IsIdentity());

  EXPECT_EQ(Applied("R").Apply({6000, 4000}), (PixelSize{4000, 6000}));
  EXPECT_EQ(Applied("RR").Apply({6000, 4000}), (PixelSize{6000, 4000}));
  // Only an odd number of quarter turns swaps width and height; mirroring and flipping never do.
  EXPECT_EQ(Applied("MRF").Apply({6000, 4000}), (PixelSize{4000, 6000}));
}

TEST(PictureRules, TemporaryNamesAreRecognised) {
  const std::string made = TemporaryPictureTemplate("00042.png");
  // The six X are the part that mkstemp replaces, so a real name has six other characters there.
  // Recognition needs the leading dot, a name before the marker, and exactly this length: abc is
  // too short.
  EXPECT_EQ(made, ".00042.png.partial-XXXXXX");
  struct Case {
    const char* name;
    bool temporary;
  } cases[] = {
      {".00042.png.partial-a1B2c3", true},
      {".00042.png.partial-XXXXXX", true},
      {"00042.png", false},
      {".00042.png.partial-abc", false},
      {"00042.png.partial-a1B2c3", false},
      {".partial-a1B2c3", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTemporaryPictureName(c.name), c.temporary) << c.name;
}

}  // namespace
