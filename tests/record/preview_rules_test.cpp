/*
 * Pins the arithmetic behind a picture preview: its size on screen, the source pixels it shows,
 * cropping by dragging and resizing from typed numbers. Most tests walk a table of cases. The crop
 * tests share one selection that is pressed, moved and released; the release turns preview
 * coordinates into picture pixels by dividing by the scale. The resize tests go from typed text to
 * a size or an error, then to an estimate that decides whether the rescale leaves the window
 * thread.
 */
#include "record/preview_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The width starts at 500 here and loses a tenth per step, fraction dropped, until the height
// derived from it fits half the screen. For 3000 × 4000, 405 wide would be 540 tall, over 512,
// while 364 gives 485.
TEST(PreviewSize, FitsHalfTheScreenInTenPercentSteps) {
  struct Case {
    PixelSize picture;
    int screenHeight;
    PixelSize expected;
  } cases[] = {
      {{4000, 3000}, 1024, {500, 375}},  // 50 units of 10 px fit below 512
      {{3000, 4000}, 1024, {364, 485}},  // 500, 450 and 405 wide are too tall
      {{1000, 4000}, 1024, {123, 492}},  // thirteen steps: 500, 450, 405, 364, ... 137, 123
      {{4000, 3000}, 0, {2, 1}},         // no screen height: a pixel tall, never 0
      {{10000, 1}, 1024, {500, 1}},      // a strip is at least a pixel tall
      {{0, 0}, 1024, {500, 500}},        // no pixels: square, nothing divided by 0
  };
  for (const Case& c : cases) {
    PixelSize size = PreviewSize(c.picture, 10, c.screenHeight);
    EXPECT_GE(size.width, 1);
    EXPECT_GE(size.height, 1);
    EXPECT_EQ(size, c.expected) << c.picture.width << "x" << c.picture.height << " on " << c.screenHeight;
  }
}

// Target pixel i reads source pixel i × source / target, fraction dropped: from 7 to 3 the
// positions 0, 2.33 and 4.67 give 0, 2 and 4. A zero on either side gives an empty list.
TEST(NearestSourcePixels, EvenStepsInsideThePicture) {
  struct Case {
    int source, target;
    std::vector<int> expected;
  } cases[] = {
      {10, 5, {0, 2, 4, 6, 8}},        // an exact divisor: every second pixel, no averaging
      {3, 7, {0, 0, 0, 1, 1, 2, 2}},   // enlarging repeats pixels
      {7, 3, {0, 2, 4}},               // 7/3 in 16.16 fixed point
      {4, 4, {0, 1, 2, 3}},
      {0, 5, {}},
      {5, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestSourcePixels(c.source, c.target), c.expected) << c.source << " to " << c.target;

  // A large picture: the last pixel taken is still inside it.
  const std::vector<int> rows = NearestSourcePixels(4000, 267);
  // Stops the test on a wrong count, because front() and back() are undefined on an empty vector.
  ASSERT_EQ(rows.size(), 267u);
  EXPECT_EQ(rows.front(), 0);
  EXPECT_LT(rows.back(), 4000);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
}

TEST(PreviewScale, TheTighterSideLimits) {
  EXPECT_DOUBLE_EQ(PreviewScale({1600, 1200}, {400, 300}), 0.25);
  EXPECT_DOUBLE_EQ(PreviewScale({1600, 1200}, {400, 1000}), 0.25);  // width limits
  EXPECT_DOUBLE_EQ(PreviewScale({1200, 1600}, {400, 300}), 300.0 / 1600);
  // The scale stays above zero even for an empty picture, since a crop divides by it.
  EXPECT_GT(PreviewScale({0, 0}, {0, 0}), 0);
}

// Google Test builds a new fixture for each TEST_F, so no selection carries over between tests,
// but within one test it keeps its state.
class Crop : public ::testing::Test {
 protected:
  // A 1600×1200 picture shown at a quarter of its size.
  static constexpr double kScale = 0.25;
  static constexpr PixelSize kPicture{1600, 1200};

  // Plays a whole gesture as one move with the button held. The selection's end is lastX + 1 but
  // plain lastY, so a drag counts one more pixel across than down.
  CropOutcome Drag(int pressX, int pressY, int lastX, int lastY, bool modifier = true) {
    selection.Press(pressX, pressY);
    selection.Move(lastX, lastY, true, modifier);
    return selection.Release(kScale, kPicture);
  }

  CropSelection selection;
};

TEST_F(Crop, PressNearTheCornerSelectsFromTheCorner) {
  CropOutcome crop = Drag(5, 8, 200, 150);
  ASSERT_EQ(crop.kind, CropOutcome::kCrop);
  EXPECT_EQ(crop.x, 0);
  EXPECT_EQ(crop.y, 0);
  EXPECT_EQ(crop.width, 804);  // (200 + 1) / 0.25
  EXPECT_EQ(crop.height, 600);
  // A crop ends the selection, so the next drag needs its own press.
  EXPECT_FALSE(selection.Started());
}

// Both coordinates must be at most 10: (11, 10) stays as it is rather than snapping y alone. A new
// press replaces the old start without a Reset.
TEST_F(Crop, SnapsOnlyWhenBothCoordinatesAreWithinTen) {
  struct Case {
    int x, y, startX, startY;
  } cases[] = {{10, 10, 0, 0}, {11, 10, 11, 10}, {10, 11, 10, 11}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    selection.Press(c.x, c.y);
    EXPECT_EQ(selection.StartX(), c.startX) << c.x << "," << c.y;
    EXPECT_EQ(selection.StartY(), c.startY) << c.x << "," << c.y;
  }
}

// Both differences must reach 10. Across, 109 + 1 - 100 = 10 is enough; down, 109 - 100 = 9 is
// not. Backward drags are discarded, while a missing modifier gives kNone.
TEST_F(Crop, ShortBackwardAndUnmodifiedDragsDoNotCrop) {
  struct Case {
    const char* what;
    int pressX, pressY, lastX, lastY;
    bool modifier;
    CropOutcome::Kind kind;
  } cases[] = {
      {"8 px right: a difference of 9", 100, 100, 108, 150, true, CropOutcome::kDiscard},
      {"9 px right: a difference of 10", 100, 100, 109, 110, true, CropOutcome::kCrop},
      {"9 px down", 100, 100, 150, 109, true, CropOutcome::kDiscard},
      {"right to left", 200, 100, 100, 150, true, CropOutcome::kDiscard},
      {"bottom to top", 100, 200, 150, 100, true, CropOutcome::kDiscard},
      {"without Shift or Ctrl", 100, 100, 200, 200, false, CropOutcome::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Drag(c.pressX, c.pressY, c.lastX, c.lastY, c.modifier).kind, c.kind) << c.what;
    // A release that gives kNone can leave the selection started, so each row begins from a
    // cleared one.
    selection.Reset();
  }
}

TEST_F(Crop, NineByTenCropsAtTheScale) {
  CropOutcome crop = Drag(100, 100, 109, 110);
  EXPECT_EQ(crop.x, 400);
  EXPECT_EQ(crop.y, 400);
  EXPECT_EQ(crop.width, 40);
  EXPECT_EQ(crop.height, 40);
}

// An end past the picture is pulled back to the last pixel's index, 1599 or 1199, and the start is
// subtracted from that: 1599 - 400 = 1199 wide.
TEST_F(Crop, PastTheEdgeLeavesOutTheLastColumnAndRow) {
  CropOutcome crop = Drag(100, 100, 450, 330);  // ends at 1804 × 1320 picture pixels
  ASSERT_EQ(crop.kind, CropOutcome::kCrop);
  EXPECT_EQ(crop.x, 400);
  EXPECT_EQ(crop.width, 1600 - 1 - 400);
  EXPECT_EQ(crop.height, 1200 - 1 - 400);
}

// An end equal to the picture's size is not past it, so the full 1600 - 400 = 1200 columns remain,
// one more than when the drag overshoots.
TEST_F(Crop, ExactlyAtTheEdgeKeepsTheLastColumn) {
  CropOutcome crop = Drag(100, 100, 399, 300);  // end x 400 → 1600 = W
  ASSERT_EQ(crop.kind, CropOutcome::kCrop);
  EXPECT_EQ(crop.width, 1200);
  EXPECT_EQ(crop.height, 800);
}

// The start itself lies outside: 420 / 0.25 = 1680, beyond the width of 1600.
TEST_F(Crop, ADragBesideThePictureChangesNothingAndClearsTheBand) {
  CropOutcome crop = Drag(420, 20, 480, 80);  // right of a 400 px wide picture
  EXPECT_EQ(crop.kind, CropOutcome::kOutside);
  EXPECT_FALSE(selection.Started());
}

TEST_F(Crop, MovesOnlyCountWithAButtonHeldAfterAPress) {
  EXPECT_FALSE(selection.Move(50, 50, true, true));  // no press yet
  selection.Press(20, 20);
  EXPECT_FALSE(selection.Move(50, 50, false, true));
  EXPECT_FALSE(selection.Dragging());
  // This release keeps the press, which is why the next move still counts.
  EXPECT_EQ(selection.Release(kScale, kPicture).kind, CropOutcome::kNone);  // a release after a press alone
  EXPECT_TRUE(selection.Move(50, 50, true, true));
  EXPECT_EQ(selection.EndX(), 51);
  EXPECT_EQ(selection.EndY(), 50);
}

// Only the text of the chosen mode is read, and its error also covers a number that parses but
// gives too large a picture. The other side follows the proportions, fraction dropped: 13378 wide
// gives 10033 tall, or 134221474 pixels, just over the limit.
TEST(Resize, SizesAndRefusals) {
  const PixelSize picture{4000, 3000};
  using E = ResizeRequest::Error;
  struct Case {
    bool byPercentage;
    const char* percentage;
    const char* pixels;
    E error;
    PixelSize size;
  } cases[] = {
      {false, "", "1024", E::kFine, {1024, 768}},
      {true, "25", "1024", E::kFine, {1000, 750}},
      {true, "33", "1024", E::kFine, {1320, 990}},
      {true, "50abc", "", E::kFine, {2000, 1500}},
      {true, " +50", "", E::kFine, {2000, 1500}},
      {false, "", "800", E::kFine, {800, 600}},
      {true, "abc", "1024", E::kBadPercentage, {}},
      {true, "", "1024", E::kBadPercentage, {}},
      {true, "0", "1024", E::kBadPercentage, {}},
      {true, "-5", "1024", E::kBadPercentage, {}},
      {true, "2147483648", "1024", E::kBadPercentage, {}},
      {true, "99999999999999999999", "", E::kBadPercentage, {}},
      {true, "1000", "", E::kBadPercentage, {}},  // 40000 wide: past the largest side
      {false, "", "abc", E::kBadPixels, {}},
      {false, "", "", E::kBadPixels, {}},
      {false, "", "0", E::kBadPixels, {}},
      {false, "", "-5", E::kBadPixels, {}},
      {false, "", "2147483648", E::kBadPixels, {}},
      {false, "", "2147483647", E::kBadPixels, {}},  // in range, but far too wide (and 64-bit height)
      // At most 2^27 = 134217728 pixels: 13377 × 10032 = 134198064 is the widest a 4:3 picture gets.
      {false, "", "13377", E::kFine, {13377, 10032}},
      {false, "", "13378", E::kBadPixels, {}},
      {false, "", "30000", E::kBadPixels, {}},  // 675 MP, about 2 GB
      {false, "", "32767", E::kBadPixels, {}},
      {true, "334", "", E::kFine, {13360, 10020}},
      {true, "335", "", E::kBadPercentage, {}},
  };
  for (const Case& c : cases) {
    ResizeRequest request = ComputeResize(picture, c.byPercentage, c.percentage, c.pixels);
    EXPECT_EQ(request.error, c.error) << c.percentage << "|" << c.pixels;
    // A size is compared only for accepted requests; a refusal is judged by its error alone.
    if (c.error == E::kFine) {
      EXPECT_EQ(request.size, c.size) << c.percentage << "|" << c.pixels;
    }
  }
}

// One percent of 100 is exactly 1 and passes, but 99 × 1 / 100 drops to 0. Likewise 10 × 50 /
// 10000 leaves no height.
TEST(Resize, ASideThatWouldVanishIsRefused) {
  EXPECT_EQ(ComputeResize({100, 100}, true, "1", "").error, ResizeRequest::kFine);
  EXPECT_EQ(ComputeResize({99, 100}, true, "1", "").error, ResizeRequest::kBadPercentage);  // 0 wide
  EXPECT_EQ(ComputeResize({10000, 10}, false, "", "50").error, ResizeRequest::kBadPixels);  // 0 tall
}

TEST(Resize, OnlyLongRescalesLeaveTheWindowThread) {
  struct Case {
    const char* what;
    PixelSize from, to;
    bool background;
  } cases[] = {
      {"a small picture shrunk", {1600, 1200}, {1024, 768}, false},
      {"a small picture enlarged", {160, 120}, {1024, 768}, false},
      {"a 24 MP picture shrunk: every source pixel is averaged", {6000, 4000}, {1024, 682}, true},
      {"enlarged to 27 MP: the bicubic filter runs for every new pixel", {4000, 3000}, {6000, 4500}, true},
      {"one side kept: the bicubic filter too", {4000, 3000}, {4000, 2000}, true},
      {"nothing to do", {6000, 4000}, {6000, 4000}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RescaleSeconds(c.from, c.to) > kForegroundRescaleSeconds, c.background) << c.what;
  }
  // The estimate depends on the filter as well as the picture: averaging 24 MP must come out
  // shorter than bicubic filtering to 27 MP.
  EXPECT_LT(RescaleSeconds({6000, 4000}, {1024, 682}), RescaleSeconds({6000, 4000}, {6000, 4500}));
}

// Leading spaces, one sign and trailing text are accepted, but a second sign is not. The range is
// that of int even where long is wider, so one below the minimum fails.
TEST(ReadLeadingInt, ReadsAsStrtolWithinInt) {
  int value = 7;
  EXPECT_TRUE(ReadLeadingInt("-2147483648", value));
  EXPECT_EQ(value, std::numeric_limits<int>::min());
  EXPECT_TRUE(ReadLeadingInt("  42%", value));
  EXPECT_EQ(value, 42);
  EXPECT_FALSE(ReadLeadingInt("+-1", value));
  EXPECT_FALSE(ReadLeadingInt("-2147483649", value));
}

}  // namespace
