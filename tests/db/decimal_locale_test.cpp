// Decimals reach the catalogue with a decimal point whatever the process
// locale: the toolkit switches to the user's locale, and German uses a comma.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "db/equipment_store.h"
#include "db/image_store.h"
#include "support/scoped_state.h"
#include "support/temp_catalogue.h"

namespace {

class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    // Without the locale the test would pass and prove nothing, so it is skipped. The probe below
    // then confirms that printf really writes a comma.
    if (!german.IsActive()) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 6.3);
    ASSERT_STREQ(probe, "6,3") << "the locale did not switch the decimal separator";
  }
  // Members are built in this order and destroyed in reverse, so the catalogue is opened before
  // the locale changes and closed after it is restored.
  TempCatalogue catalogue;
  ScopedLocale german{"de_DE.UTF-8"};
};

TEST_F(GermanLocale, DecimalsAreWrittenAndReadWithAPoint) {
  ScopeRecord scope;
  scope.description = "Refractor 102/643";
  scope.fRatio = 6.3f;
  ASSERT_EQ(ScopeInsert(scope), 0);
  // A decimal comma in the statement would split 6,3 into two values.
  EXPECT_EQ(QueryValue("select fRatio from scope"), "6.3");
  ScopeRecord readScope;
  readScope.id = scope.id;
  ASSERT_EQ(ScopeSelect(readScope), 0);
  // Reading needs the point as well: a parser that follows the German locale would stop at it and
  // return 6.
  EXPECT_FLOAT_EQ(readScope.fRatio, 6.3f);
  int aperture = 0, focalLength = 0;
  float fRatio = 0;
  ScopeLookupByDescription("Refractor 102/643", aperture, focalLength, fRatio);
  EXPECT_FLOAT_EQ(fRatio, 6.3f);

  CameraRecord camera;
  camera.description = "ASI 183MM";
  camera.pixelSize = 2.4f;
  camera.width = 13.2f;
  camera.height = 8.8f;
  ASSERT_EQ(CameraInsert(camera), 0);
  // The columns hold two decimals, so 2.4 comes back as 2.40.
  EXPECT_EQ(QueryValue("select concat_ws(' ',pixelSize,width,height) from camera"), "2.40 13.20 8.80");
  CameraRecord readCamera;
  readCamera.id = camera.id;
  ASSERT_EQ(CameraSelect(readCamera), 0);
  EXPECT_FLOAT_EQ(readCamera.pixelSize, 2.4f);
  EXPECT_FLOAT_EQ(readCamera.width, 13.2f);

  ImageRecord image;
  image.captureDate = "2022-02-22";
  image.fRatio = 6.3f;
  ASSERT_EQ(ImageInsert(image), 0);
  EXPECT_EQ(QueryValue("select fRatio from image"), "6.3");
  ImageRecord readImage;
  readImage.id = image.id;
  ASSERT_EQ(ImageSelect(readImage), 0);
  EXPECT_FLOAT_EQ(readImage.fRatio, 6.3f);
}

}  // namespace
