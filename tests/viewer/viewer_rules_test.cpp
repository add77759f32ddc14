/*
 * Checks the viewer's arithmetic and texts by calling plain functions, without opening a window or
 * a catalogue. Most tests run a table of inputs against exact results, so rounding, truncation and
 * the limits are part of what is fixed here. The zoom and drag tests also carry state from one
 * call to the next, and there the order of the rows matters.
 */
#include "viewer/viewer_rules.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <climits>
#include <string>
#include <vector>

#include "support/scoped_state.h"

namespace {

TEST(ViewerZoom, StepsShowSinglePrecisionPercentages) {
  // Down from 100 %: the float sums land just below the round figures, so
  // the truncated texts run 90, 79, 69 … and stop at 10.
  const std::vector<int> down = {90, 79, 69, 59, 49, 39, 29, 19, 10, 10, 10};
  // Each result feeds the next step, so the rounding error builds up as it does over repeated
  // steps in the viewer.
  float zoom = 1.0f;
  for (int expected : down) {
    zoom = ZoomStep(zoom, -1);
    EXPECT_EQ(ZoomPercent(zoom), expected);
  }
  // Compared exactly: the last steps must land on the constant itself, not on a float close to it.
  EXPECT_EQ(zoom, kMinimumZoom);

  zoom = 1.0f;
  for (int expected : {110, 120, 130}) {
    zoom = ZoomStep(zoom, 1);
    EXPECT_EQ(ZoomPercent(zoom), expected);
  }
  EXPECT_EQ(ZoomText(ZoomStep(1.0f, -1)), "Zoom: 90%");
}

TEST(ViewerZoom, NoStepOnlyHoldsTheMinimum) {
  // A direction of 0 still applies the lower limit, so 0.05 and -3 both come back as the minimum
  // while 2.5 passes unchanged.
  EXPECT_EQ(ZoomStep(0.05f, 0), kMinimumZoom);
  EXPECT_EQ(ZoomStep(-3.0f, 0), kMinimumZoom);
  EXPECT_EQ(ZoomStep(2.5f, 0), 2.5f);
  // From the minimum one step up is 20 % again, not a float just short of it.
  EXPECT_EQ(ZoomPercent(ZoomStep(kMinimumZoom, 1)), 20);
}

// Only the sign of the rotation counts: 1 gives the same single step as 120. A horizontal turn
// gives 0 whatever its sign.
TEST(ViewerZoom, OnlyVerticalWheelTurnsZoom) {
  struct Case {
    int rotation;
    bool horizontal;
    int direction;
  } cases[] = {{120, false, 1}, {-120, false, -1}, {1, false, 1},  {0, false, 0},
               {120, true, 0},  {-120, true, 0},   {-1, false, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(WheelZoomDirection(c.rotation, c.horizontal), c.direction) << c.rotation << " " << c.horizontal;
  }
}

// Either code can identify a key. The keypad's plus is found with the character '+' and also with
// a character of 0, when only the key code tells what was pressed.
TEST(ViewerZoom, KeysIncludeTheKeypad) {
  struct Case {
    int unicode;
    int keyCode;
    ViewerKey key;
  } cases[] = {
      {' ', ' ', ViewerKey::TogglePause},     {'+', '+', ViewerKey::ZoomIn},
      {'-', '-', ViewerKey::ZoomOut},         {'+', WXK_NUMPAD_ADD, ViewerKey::ZoomIn},
      {0, WXK_NUMPAD_ADD, ViewerKey::ZoomIn}, {0, WXK_NUMPAD_SUBTRACT, ViewerKey::ZoomOut},
      {'=', '=', ViewerKey::Other},           {'p', 'p', ViewerKey::Other},
      {0, WXK_ESCAPE, ViewerKey::Other},      {'o', 'O', ViewerKey::ToggleOverlay},
      {'O', 'O', ViewerKey::ToggleOverlay},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyViewerKey(c.unicode, c.keyCode), c.key) << c.keyCode;
}

TEST(ViewerZoom, FittingZoomKeepsPicturesWithinTwoThirdsOfTheScreen) {
  // 3000 px on 1080 (limit 720): 0.3 gives 900, 0.2 gives 600 and shows 19 %.
  float zoom = FittingZoom(3000, 1080);
  EXPECT_EQ(ZoomPercent(zoom), 19);
  // The zoom is the float just below 0.2, so the truncated size is a pixel short.
  EXPECT_EQ(ZoomedSize({4500, 3000}, zoom), (PixelSize{899, 599}));

  EXPECT_EQ(FittingZoom(720, 1080), 1.0f);           // exactly at the limit
  EXPECT_EQ(FittingZoom(0, 1080), 1.0f);             // nothing to fit
  // At the minimum 7300 px still gives about 730, above the limit of 720. The minimum wins over
  // fitting, so callers can get a picture taller than two thirds of the screen.
  EXPECT_EQ(FittingZoom(7300, 1080), kMinimumZoom);  // taller than ten times the limit
  EXPECT_EQ(FittingZoom(100000, 1080), kMinimumZoom);
  EXPECT_EQ(FittingZoom(100, 0), kMinimumZoom);  // no screen: the smallest zoom, no endless loop
  // The limit is 682 by integer division. A zoom of 0.2 would give about 800 px, so the search has
  // to go on to the next step.
  EXPECT_LE(static_cast<int>(4000 * FittingZoom(4000, 1024)), 2 * 1024 / 3);
}

// The source is in picture pixels and the target in window pixels; the pan is where the picture's
// top left corner lies in the window. Touching an edge counts as out of view: a pan of 800 in a
// window 800 wide gives empty rectangles.
TEST(ViewerDrawing, VisiblePartMapsPictureToWindowPixels) {
  struct Case {
    const char* what;
    PixelSize picture;
    float zoom;
    int panX, panY;
    PixelSize client;
    PixelRect source, target;
  } cases[] = {
      {"100 %, larger than the window", {6000, 4000}, 1.0f, 0, 0, {800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}},
      {"100 %, panned up and left", {6000, 4000}, 1.0f, -100, -50, {800, 600}, {100, 50, 800, 600}, {0, 0, 800, 600}},
      {"100 %, panned down and right", {300, 200}, 1.0f, 700, 500, {800, 600}, {0, 0, 100, 100}, {700, 500, 100, 100}},
      {"300 %", {6000, 4000}, 3.0f, 0, 0, {300, 300}, {0, 0, 100, 100}, {0, 0, 300, 300}},
      // Whole picture pixels: the part starts one window pixel to the left.
      {"300 %, panned by a third of a pixel",
       {6000, 4000},
       3.0f,
       -10,
       0,
       {300, 300},
       {3, 0, 101, 100},
       {-1, 0, 303, 300}},
      {"50 %, all of it", {400, 200}, 0.5f, 10, 20, {800, 600}, {0, 0, 400, 200}, {10, 20, 200, 100}},
      {"past the right edge", {400, 200}, 1.0f, 800, 0, {800, 600}, {}, {}},
      {"above the top", {400, 200}, 1.0f, 0, -200, {800, 600}, {}, {}},
      {"no window", {400, 200}, 1.0f, 0, 0, {0, 0}, {}, {}},
  };
  for (const Case& c : cases) {
    // For 300 % with a pan of -10, the window's left edge falls at 10 ÷ 3 = 3.33 in the picture,
    // rounded down to 3, and its right edge at 310 ÷ 3 = 103.33, rounded up to 104. That makes 101
    // source pixels, drawn from -10 + 3 × 3 = -1 with a width of 303, which covers the window on
    // both sides.
    VisiblePart part = VisiblePartOf(c.picture, c.zoom, c.panX, c.panY, c.client);
    EXPECT_EQ(part.source, c.source) << c.what << ": source " << part.source.x << "," << part.source.y << " "
                                     << part.source.width << "x" << part.source.height;
    EXPECT_EQ(part.target, c.target) << c.what << ": target " << part.target.x << "," << part.target.y << " "
                                     << part.target.width << "x" << part.target.height;
  }
}

TEST(ViewerDrawing, OnlyShrunkPicturesOfModestSizeAreScaledWhole) {
  const PixelSize window{1280, 1000};
  EXPECT_TRUE(ScalesWholePicture({6000, 4000}, 0.1f, window));
  EXPECT_TRUE(ScalesWholePicture({6000, 4000}, 0.3f, window));
  // The size after scaling decides: 2940 × 1960 is under 6 MP, although the picture itself has 24.
  EXPECT_TRUE(ScalesWholePicture({6000, 4000}, 0.49f, window));
  EXPECT_FALSE(ScalesWholePicture({6000, 4000}, 0.9f, window));    // 19 MP: only the part in view
  EXPECT_FALSE(ScalesWholePicture({12000, 9000}, 0.49f, window));  // 26 MP of a 108 MP picture
  EXPECT_FALSE(ScalesWholePicture({6000, 4000}, 1.0f, window));
  // At 300 × 300 the result would be small, so it is the zoom that rules this out, not the size.
  EXPECT_FALSE(ScalesWholePicture({100, 100}, 3.0f, window));  // never enlarged whole
}

TEST(ViewerDrag, PansThroughNegativePositions) {
  // Held past the window's left and top edges the mouse reports negative
  // positions; the drag goes on through them and back.
  PanDrag drag;
  drag.Begin(10, 10);
  const struct {
    int x, y;
    int dx, dy;
  } moves[] = {{-5, 3, -15, -7}, {-1, -1, 4, -4}, {-20, -30, -19, -29}, {40, 40, 60, 70}};
  // Each step is measured from the previous position, not from the press. The dx values add up to
  // 30, the whole way from 10 to 40, so nothing is lost outside the window.
  for (const auto& move : moves) {
    PanDrag::Step step = drag.MoveTo(move.x, move.y, true);
    EXPECT_EQ(step.dx, move.dx) << move.x << "," << move.y;
    EXPECT_EQ(step.dy, move.dy) << move.x << "," << move.y;
  }
  EXPECT_TRUE(drag.Active());
  EXPECT_TRUE(drag.End());
  // End reports whether a drag was running, so a second call returns false.
  EXPECT_FALSE(drag.End());
}

TEST(ViewerDrag, MovesWithoutADragOrAButtonPanNothing) {
  PanDrag drag;
  PanDrag::Step step = drag.MoveTo(30, 30, true);  // no press before
  EXPECT_EQ(step.dx, 0);
  EXPECT_EQ(step.dy, 0);
  EXPECT_FALSE(drag.End());

  drag.Begin(-1, -1);  // a press may come at any position, -1 included
  // Without the button the move pans nothing and leaves the stored position alone. The next move
  // is therefore still measured from -1, -1 and gives 9 + 1 = 10 and 7 + 1 = 8.
  step = drag.MoveTo(5, 5, false);
  EXPECT_EQ(step.dx, 0);
  step = drag.MoveTo(9, 7, true);
  EXPECT_EQ(step.dx, 10);
  EXPECT_EQ(step.dy, 8);
  drag.End();
  step = drag.MoveTo(20, 20, true);
  EXPECT_EQ(step.dx, 0);
  EXPECT_EQ(step.dy, 0);
}

TEST(ViewerTexts, ImageScaleIsLocaleFree) {
  // German number formatting has a decimal comma, which would turn f6.7 into f6,7 if the text
  // followed the locale.
  ScopedLocale german("de_DE.UTF-8");
  struct Case {
    int focalLength;
    float fRatio;
    float pixelSize;
    const char* text;
  } cases[] = {
      {1000, 6.7f, 3.76f, "1000 mm - f6.7 - 0.77 arc-sec/pixel"},  // 206 × 3.76 ÷ 1000 = 0.77456
      {400, 5.0f, 4.63f, "400 mm - f5.0 - 2.38 arc-sec/pixel"},
      {0, 6.7f, 3.76f, ""},
      {1000, 6.7f, 0.0f, ""},
      {-5, 6.7f, 3.76f, ""},
  };
  // A focal length or pixel size that is zero, or a negative focal length, gives an empty text
  // instead of a meaningless scale or a division by zero.
  for (const Case& c : cases) {
    EXPECT_EQ(ImageScaleText(c.focalLength, c.fRatio, c.pixelSize), c.text) << c.focalLength;
  }
}

TEST(ViewerTexts, TheMeasuredScaleStandsBesideTheComputedOne) {
  EXPECT_EQ(WithMeasuredScale("1000 mm - f6.7 - 0.77 arc-sec/pixel", 0.7886),
            "1000 mm - f6.7 - 0.77 arc-sec/pixel, measured 0.79");
  // Standing alone, the measured value brings its own unit; beside a computed scale it leaves the
  // unit out. A value of 0 means there is no measurement and adds nothing.
  EXPECT_EQ(WithMeasuredScale("", 2.2), "measured 2.20 arc-sec/pixel");
  EXPECT_EQ(WithMeasuredScale("1000 mm - f6.7 - 0.77 arc-sec/pixel", 0), "1000 mm - f6.7 - 0.77 arc-sec/pixel");
}

TEST(ViewerTexts, StatusBandJoinsKeywordsAndScale) {
  EXPECT_EQ(StatusBandText("", ""), "");
  // The separator depends on the keywords alone, so it stays at the end when there is no scale.
  EXPECT_EQ(StatusBandText("wide field", ""), "wide field | ");
  EXPECT_EQ(StatusBandText("", "1000 mm - f6.7 - 0.77 arc-sec/pixel"), "1000 mm - f6.7 - 0.77 arc-sec/pixel");
  EXPECT_EQ(StatusBandText("Ha, mosaic", "400 mm - f5.0 - 2.38 arc-sec/pixel"),
            "Ha, mosaic | 400 mm - f5.0 - 2.38 arc-sec/pixel");
}

TEST(ViewerTexts, Title) {
  struct Case {
    const char* numbers;
    const char* name;
    const char* date;
    const char* title;
  } cases[] = {
      {"NGC 7000", "", "2019-08-01", "NGC 7000 - 2019-08-01"},
      {"M 31", "Andromeda Galaxy", "2020-10-17", "M 31 - Andromeda Galaxy - 2020-10-17"},
      {"", "Horsehead", "2020-01-15", "Horsehead - 2020-01-15"},
      {"", "", "2020-01-15", " - 2020-01-15"},
  };
  // An empty number or name takes its separator with it, but the one before the date stays, even
  // when the date is all there is.
  for (const Case& c : cases) EXPECT_EQ(ViewerTitle(c.numbers, c.name, c.date), c.title);
}

TEST(ViewerTexts, EncyclopediaSearchEncodesTheWholeTerm) {
  const std::string page = "https://en.wikipedia.org/w/index.php?search=";
  // Encoding works on UTF-8 bytes, so Ñ becomes two escapes, and a space becomes %20, not a plus.
  // In the test string the letter after \x91 is written as \x61, because a plain a would be read
  // as another hex digit.
  struct Case {
    const char* term;
    const char* encoded;
  } cases[] = {
      {"Ring Nebula", "Ring%20Nebula"},
      {"M31 & M32", "M31%20%26%20M32"},
      {"\xC3\x91\x61nd\xC3\xBA", "%C3%91and%C3%BA"},  // Ñandú
      {"a+b#c?d=e/f", "a%2Bb%23c%3Fd%3De%2Ff"},
      {"Sh2-129_x.y~", "Sh2-129_x.y~"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EncyclopediaSearchUrl(c.term), page + c.encoded) << c.term;

  // The name is preferred; the catalogue number serves only when the name is empty.
  EXPECT_EQ(EncyclopediaSearchTerm("M 57", "Ring Nebula"), "Ring Nebula");
  EXPECT_EQ(EncyclopediaSearchTerm("NGC 7000", ""), "NGC 7000");
}

TEST(ViewerFiles, ExportNameHasFiveOrMoreDigits) {
  EXPECT_EQ(ExportFilePath("/home/sky/Export", 42), "/home/sky/Export/00042.png");
  EXPECT_EQ(ExportFilePath("/home/sky/Export/", 42), "/home/sky/Export/00042.png");
  // Five digits is a minimum width: longer ids are written in full, so they can't collide by being
  // cut.
  EXPECT_EQ(ExportFilePath("/tmp", 1234567), "/tmp/1234567.png");
}

TEST(ViewerFiles, SlideshowPeriod) {
  EXPECT_EQ(SlideshowPeriodMs(5), 5000);
  EXPECT_EQ(SlideshowPeriodMs(3), 3000);
  EXPECT_EQ(SlideshowPeriodMs(0), 3000);
  EXPECT_EQ(SlideshowPeriodMs(-2), 3000);
  // INT_MAX seconds in milliseconds don't fit an int, so the result only has to stay positive.
  EXPECT_GT(SlideshowPeriodMs(INT_MAX), 0);
}

}  // namespace
