#include "app/icon_set.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

int Level(unsigned char red, unsigned char green, unsigned char blue) { return (red + green + blue) / 3; }

/// How much of `picture`, laid over a plain ground of `groundLevel`, stands
/// out from that ground: the share of its pixels at least 100 levels away.
double ShareStandingOut(const wxImage& picture, int groundLevel) {
  const int pixels = picture.GetWidth() * picture.GetHeight();
  int standingOut = 0;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      const double alpha = picture.HasAlpha() ? picture.GetAlpha(x, y) / 255.0 : 1.0;
      const double shown = alpha * Level(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)) +
                           (1 - alpha) * groundLevel;
      if (std::abs(shown - groundLevel) >= 100) ++standingOut;
    }
  }
  return static_cast<double>(standingOut) / pixels;
}

/// The spread between the lightest and the darkest opaque pixel: the
/// contrast of the symbol against its own ground.
int OwnContrast(const wxImage& picture) {
  int lightest = 0, darkest = 255;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      if (picture.HasAlpha() && picture.GetAlpha(x, y) < 250) continue;
      const int level = Level(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
      lightest = std::max(lightest, level);
      darkest = std::min(darkest, level);
    }
  }
  return lightest - darkest;
}

// The transform buttons of the record dialog sit on the theme's light button
// face, inside the dark window: their pictures must read on both without the
// tooltips.
TEST(IconSet, TransformPicturesReadOnLightAndDarkGrounds) {
  IconSet icons;
  ASSERT_EQ(icons.Load(SKYFOLIO_RESOURCE_DIR), 0);
  const struct {
    const char* name;
    const wxBitmap& bitmap;
  } pictures[] = {{"HorzMirror", icons.horzMirror}, {"VertMirror", icons.vertMirror}, {"Rotate", icons.rotate}};
  const int buttonFace = 240;
  const int windowGrey = 80;
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.name);
    const wxImage image = picture.bitmap.ConvertToImage();
    EXPECT_EQ(image.GetSize(), icons.plus.GetSize());
    EXPECT_GE(ShareStandingOut(image, buttonFace), 0.5);
    EXPECT_GE(ShareStandingOut(image, windowGrey), 0.15);
    EXPECT_GE(OwnContrast(image), 180);
  }
}

// The Gallery button sits beside the text buttons on the dark button row.
TEST(IconSet, GalleryPictureReadsOnTheWindowGrey) {
  IconSet icons;
  ASSERT_EQ(icons.Load(SKYFOLIO_RESOURCE_DIR), 0);
  const wxImage image = icons.gallery.ConvertToImage();
  EXPECT_EQ(image.GetSize(), icons.plus.GetSize());
  EXPECT_GE(ShareStandingOut(image, 80), 0.15);
  EXPECT_GE(OwnContrast(image), 180);
}

}  // namespace
