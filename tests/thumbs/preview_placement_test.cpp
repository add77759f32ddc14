/*
 * Checks the arithmetic of the hover preview without opening a window. PreviewSize turns a
 * picture's size into the preview's, and PlacePreview puts a box of that size near the pointer and
 * inside the screen. The placement tests use 512 × 341, the size the first test expects for a 6000
 * × 4000 picture.
 */
#include "thumbs/preview_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(HoverPreviewSize, ShrinksTheLongerSideTo512KeepingTheShape) {
  const struct {
    int width, height, expectedWidth, expectedHeight;
  } cases[] = {
      {6000, 4000, 512, 341}, {4000, 6000, 341, 512}, {1024, 1024, 512, 512}, {513, 10, 512, 10},
      {400, 300, 400, 300},   {512, 200, 512, 200},   {100000, 10, 512, 1},
  };
  // The shorter side is rounded to the nearest pixel and held at 1 or more: 513 × 10 gives 10 ×
  // 512 / 513 = 9.98, so 10, while 100000 × 10 gives 0.05, so 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PreviewBox size = PreviewSize(c.width, c.height);
    EXPECT_EQ(size.width, c.expectedWidth);
    EXPECT_EQ(size.height, c.expectedHeight);
  }
  EXPECT_EQ(PreviewSize(0, 100).width, 0);
  EXPECT_EQ(PreviewSize(100, -1).height, 0);
}

TEST(HoverPreviewPlace, GoesBelowRightOfThePointerClearOfIt) {
  const PreviewBox screen{0, 0, 1920, 1080};
  const PreviewBox place = PlacePreview(100, 100, 512, 341, screen);
  EXPECT_GT(place.x, 100);
  EXPECT_GT(place.y, 100);
}

TEST(HoverPreviewPlace, TurnsToTheOtherSideNearTheScreensEdges) {
  const PreviewBox screen{0, 0, 1920, 1080};
  // To the right the box would end at 1800 + 512 = 2312, past 1920, and below at 1000 + 341 =
  // 1341, past 1080, so both axes must turn.
  const PreviewBox place = PlacePreview(1800, 1000, 512, 341, screen);
  EXPECT_LT(place.x + place.width, 1800);
  EXPECT_LT(place.y + place.height, 1000);
  EXPECT_GE(place.x, 0);
  EXPECT_GE(place.y, 0);
}

TEST(HoverPreviewPlace, StaysOnAScreenThatHasRoomOnNeitherSide) {
  // A small screen with an offset, as a second monitor has.
  const PreviewBox screen{1920, 100, 600, 500};
  // Beside the pointer there are 280 pixels to the left and 320 to the right for a width of 512,
  // and 250 above and below for a height of 341. The box still fits the screen as a whole, so it
  // has to cover the pointer.
  const PreviewBox place = PlacePreview(2200, 350, 512, 341, screen);
  EXPECT_GE(place.x, screen.x);
  EXPECT_GE(place.y, screen.y);
  EXPECT_LE(place.x + place.width, screen.x + screen.width);
  EXPECT_LE(place.y + place.height, screen.y + screen.height);
}

}  // namespace
