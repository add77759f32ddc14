/*
 * Checks the rules behind thumbnails on plain values, with no files and no window. They cover the
 * size of a thumbnail, the shrinking of raw pixels onto grey, the ids read from file names, the
 * compact set of ids, the choice of what to make and the wording of the status line. Most tests
 * run a table of cases and print the failing one.
 */
#include "thumbs/thumbnail_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ThumbnailRules, SizeIs320OnTheLongerSideAndNeverEnlarges) {
  const struct {
    PixelSize picture;
    PixelSize thumbnail;
  } cases[] = {
      {{6000, 4000}, {320, 213}}, {{4000, 6000}, {213, 320}}, {{640, 640}, {320, 320}}, {{321, 10}, {320, 10}},
      {{320, 200}, {320, 200}},   {{100, 50}, {100, 50}},     {{10000, 1}, {320, 1}},   {{0, 0}, {0, 0}},
  };
  // Sides are rounded to the nearest pixel and kept at 1 or more: 321 × 10 gives 9.97, so 10, and
  // 10000 × 1 gives 0.03, so 1. An empty size stays empty.
  for (const auto& c : cases) {
    EXPECT_EQ(ThumbnailSize(c.picture), c.thumbnail) << c.picture.width << "x" << c.picture.height;
  }
}

// A picture of one colour, with or without an alpha plane of one value.
struct Plain {
  std::vector<unsigned char> rgb;
  std::vector<unsigned char> alpha;
  // The view only points into the two vectors, so the Plain must outlive it. A null alpha pointer
  // stands for a picture without an alpha plane.
  PixelView View(PixelSize size) const { return {rgb.data(), alpha.empty() ? nullptr : alpha.data(), size}; }
};

// An alpha of -1 leaves the plane out; 0 to 255 fills it with that value.
Plain PlainPicture(PixelSize size, unsigned char r, unsigned char g, unsigned char b, int alpha = -1) {
  Plain plain;
  const std::size_t pixels = static_cast<std::size_t>(size.width) * size.height;
  for (std::size_t n = 0; n < pixels; ++n) plain.rgb.insert(plain.rgb.end(), {r, g, b});
  if (alpha >= 0) plain.alpha.assign(pixels, static_cast<unsigned char>(alpha));
  return plain;
}

TEST(ThumbnailRules, ShrinkingKeepsAPlainColourAndLaysTransparencyOnTheGrey) {
  const struct {
    const char* what;
    int alpha;
    std::vector<unsigned char> expected;
  } cases[] = {
      {"opaque, no alpha plane", -1, {200, 10, 30}},
      {"opaque alpha", 255, {200, 10, 30}},
      {"fully transparent", 0, {80, 80, 80}},
      // Half of the colour, half of the grey, rounded.
      {"half transparent", 128, {140, 45, 55}},
  };
  for (const auto& c : cases) {
    // Neither side divides evenly: each box is 7.4 pixels wide and 7.67 high. Pixels shared
    // between boxes must be weighted so that a plain colour still comes out exact.
    const Plain picture = PlainPicture({37, 23}, 200, 10, 30, c.alpha);
    const std::vector<unsigned char> small = ShrinkOnGrey(picture.View({37, 23}), {5, 3});
    ASSERT_EQ(small.size(), 5u * 3u * 3u) << c.what;
    for (std::size_t n = 0; n < small.size(); n += 3) {
      // For alpha 128 the red is (200 × 128 + 80 × 127) / 255 = 140.2, so 140; green comes to 44.9
      // and blue to 54.9, so 45 and 55.
      EXPECT_EQ(std::vector<unsigned char>(small.begin() + n, small.begin() + n + 3), c.expected) << c.what;
    }
  }
}

TEST(ThumbnailRules, AFaintStarStillCountsInItsBox) {
  // One white pixel in a black 40×40 picture shrunk to 4×4: its box of
  // 10×10 pixels averages to 255 / 100, which rounds to 3; a sampling
  // shrink would most likely have dropped it.
  Plain picture = PlainPicture({40, 40}, 0, 0, 0);
  // Row 17, column 23, three bytes a pixel. With boxes of 10 × 10 it falls into column 2, row 1 of
  // the small picture.
  const std::size_t star = (static_cast<std::size_t>(17) * 40 + 23) * 3;
  picture.rgb[star] = picture.rgb[star + 1] = picture.rgb[star + 2] = 255;
  const std::vector<unsigned char> small = ShrinkOnGrey(picture.View({40, 40}), {4, 4});
  ASSERT_EQ(small.size(), 48u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const unsigned expected = (x == 2 && y == 1) ? 3 : 0;
      EXPECT_EQ(small[(static_cast<std::size_t>(y) * 4 + x) * 3], expected) << x << "," << y;
    }
  }
}

TEST(ThumbnailRules, ShrinkingNeverEnlargesAndNeedsPixels) {
  const Plain picture = PlainPicture({3, 2}, 1, 2, 3);
  // A target larger than the picture gives the picture's own size, 18 bytes here. A target side of
  // 0 or a view without pixels gives an empty result.
  EXPECT_EQ(ShrinkOnGrey(picture.View({3, 2}), {30, 20}).size(), 3u * 2u * 3u);
  EXPECT_TRUE(ShrinkOnGrey(picture.View({3, 2}), {0, 5}).empty());
  EXPECT_TRUE(ShrinkOnGrey(PixelView{}, {5, 5}).empty());
}

TEST(ThumbnailRules, ThumbnailNamesGiveTheirIdOnlyWhenExact) {
  const struct {
    const char* name;
    int id;
  } cases[] = {
      {"00042.jpg", 42},  {"123456.jpg", 123456},           {"042.jpg", 0},   {"00042.png", 0},
      {"00042.jpg.x", 0}, {".00042.jpg.partial-abcdef", 0}, {"00000.jpg", 0}, {"unreadable-pictures.txt", 0},
  };
  // An id of 0 means the name is not a thumbnail's. Numbers are padded to five digits and may be
  // longer, so 042 is refused while 123456 is accepted; anything before the number or after the
  // ending is refused too.
  for (const auto& c : cases) EXPECT_EQ(IdOfThumbnailName(c.name), c.id) << c.name;
}

TEST(ThumbnailRules, IdRangesMergeSplitAndSurviveTheirText) {
  IdRanges ranges;
  // Out of order on purpose: 4 closes the gap between 3 and 5, 2 joins 1 to 3-5, and 11 joins 10
  // to 12.
  for (int id : {5, 3, 4, 10, 1, 2, 12, 11}) ranges.Add(id);
  EXPECT_EQ(ranges.Text(), "1-5\n10-12\n");
  // Taking 3 out splits 1-5 in two, taking 12 out shortens 10-12 at its end, and 99 was never in
  // the set, so nothing changes.
  ranges.Remove(3);
  ranges.Remove(12);
  ranges.Remove(99);
  EXPECT_EQ(ranges.Text(), "1-2\n4-5\n10-11\n");
  for (int id : {1, 2, 4, 5, 10, 11}) EXPECT_TRUE(ranges.Contains(id)) << id;
  for (int id : {0, 3, 6, 9, 12}) EXPECT_FALSE(ranges.Contains(id)) << id;
  EXPECT_EQ(IdRanges::FromText(ranges.Text()).Text(), ranges.Text());
  // Ranges written by hand that touch or overlap are joined; nonsense is skipped.
  EXPECT_EQ(IdRanges::FromText("7-9\nrubbish\n1-3\n4\n8-12\n20-15\n-5\n").Text(), "1-4\n7-12\n");
}

TEST(ThumbnailRules, AMillionIdsInARowTakeOneLine) {
  IdRanges ranges;
  for (int id = 1; id <= 1000000; ++id) ranges.Add(id);
  // Neighbours are merged as they are added, so the set grows with the number of gaps and not with
  // the number of ids.
  EXPECT_EQ(ranges.RangeCount(), 1u);
  EXPECT_EQ(ranges.Text(), "1-1000000\n");
}

TEST(ThumbnailRules, ThumbnailsToMakeAreThePicturesWithoutOneNewestFirst) {
  IdRanges unreadable;
  unreadable.Add(8);
  // 5 and 40 have thumbnails and 8 is marked unreadable, which leaves 12, 7 and 3. The 99 is a
  // thumbnail without a picture and must not add anything.
  EXPECT_EQ(ThumbnailsToMake({3, 12, 8, 5, 40, 7}, {5, 40, 99}, unreadable), (std::vector<int>{12, 7, 3}));
  EXPECT_TRUE(ThumbnailsToMake({}, {1, 2}, {}).empty());
}

TEST(ThumbnailRules, TheStatusLineGroupsThousandsAndSaysNothingWhenIdle) {
  const struct {
    long count;
    const char* text;
  } cases[] = {
      {0, ""},
      {-3, ""},
      {1, "1 thumbnail to make"},
      {999, "999 thumbnails to make"},
      {1234, "1,234 thumbnails to make"},
      {1000000, "1,000,000 thumbnails to make"},
  };
  // Zero and negative counts both give an empty text, which leaves the status field blank.
  for (const auto& c : cases) EXPECT_EQ(ThumbnailsToMakeText(c.count), c.text) << c.count;
}

}  // namespace
