/*
 * Checks the stretch from 16-bit levels to 8-bit RGB in stages: the midtones function, the
 * statistics of a histogram, the curve derived from them and its lookup table, then whole
 * pictures. The early tests use small histograms whose median and deviation can be worked out by
 * hand; the later ones compare channels of synthetic pictures under the three stretch modes.
 */
#include "fits/fits_stretch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns one bin for each 16-bit level. Repeated levels add up, and a level must lie in 0 to
// 65535 because it is used as an index unchecked.
std::vector<std::uint64_t> Counts(std::initializer_list<std::pair<int, std::uint64_t>> bins) {
  std::vector<std::uint64_t> counts(65536, 0);
  for (const auto& [level, count] : bins) counts[level] += count;
  return counts;
}

TEST(FitsStretch, TheMidtonesTransferKeepsItsEndsAndHalvesItsMidtone) {
  for (double m : {0.05, 0.25, 0.5, 0.8}) {
    EXPECT_DOUBLE_EQ(MidtonesTransfer(m, 0), 0);
    EXPECT_DOUBLE_EQ(MidtonesTransfer(m, 1), 1);
    EXPECT_NEAR(MidtonesTransfer(m, m), 0.5, 1e-12);
  }
  // A midtone of one half leaves the values unchanged.
  EXPECT_NEAR(MidtonesTransfer(0.5, 0.3), 0.3, 1e-12);
}

// Of the 100 counted pixels, 30 lie below 1000 and 40 on it, so the middle falls there. Counting
// the 500 pixels at level 0 would pull both the median and the lowest level to 0.
TEST(FitsStretch, StatisticsOfAKnownHistogram) {
  // Median 1000; deviations 0 (40), 10 (40), 200 (20): MAD 10. Level 0 (no
  // value) is not counted, however many there are.
  const LevelStatistics statistics =
      StatisticsOf(Counts({{0, 500}, {990, 20}, {1000, 40}, {1010, 20}, {800, 10}, {1200, 10}}));
  ASSERT_TRUE(statistics.any);
  EXPECT_EQ(statistics.lowest, 800);
  EXPECT_EQ(statistics.highest, 1200);
  EXPECT_EQ(statistics.median, 1000);
  EXPECT_EQ(statistics.deviation, 10);
  EXPECT_FALSE(StatisticsOf(Counts({{0, 9}})).any);
}

TEST(FitsStretch, TheAutomaticCurveClipsTheShadowsAndPutsTheMedianAtAQuarter) {
  const LevelStatistics statistics = StatisticsOf(Counts({{990, 20}, {1000, 40}, {1010, 20}, {800, 10}, {1200, 10}}));
  const StretchCurve curve = AutomaticCurve(statistics);
  // The factor 1.4826 turns a median absolute deviation into a standard deviation for normal
  // noise, so the clip lies 2.8 of those below the median: 1000 - 41.51 = 958.49. Level 958 is
  // therefore black and 959 is the first level above the clip.
  EXPECT_NEAR(curve.shadows, 1000 - 2.8 * 1.4826 * 10, 1e-9);
  EXPECT_EQ(curve.highlights, 1200);
  const double background = (1000 - curve.shadows) / (curve.highlights - curve.shadows);
  EXPECT_NEAR(MidtonesTransfer(curve.midtones, background), 0.25, 1e-9);

  const std::vector<std::uint8_t> table = CurveTable(curve);
  EXPECT_EQ(table[1000], 64);  // 0.25 of 255
  EXPECT_EQ(table[958], 0);    // below the clip
  EXPECT_EQ(table[800], 0);
  EXPECT_EQ(table[1200], 255);
  EXPECT_EQ(table[65535], 255);
  EXPECT_EQ(table[0], 0);
  for (int level = 959; level < 1200; ++level) EXPECT_LE(table[level], table[level + 1]) << level;
}

TEST(FitsStretch, ShadowsAreNotClippedBelowTheDarkestLevel) {
  // Median 1000, MAD 100: the clip (585) would lie below everything.
  const StretchCurve curve =
      AutomaticCurve(StatisticsOf(Counts({{700, 1}, {900, 1}, {1000, 1}, {1100, 1}, {5000, 1}})));
  // The clip is raised to the darkest level present, so no part of the output range is spent on
  // levels without pixels.
  EXPECT_EQ(curve.shadows, 700);
}

// The lowest and highest level coincide here, so scaling between them would divide zero by zero.
// Middle grey is expected instead.
TEST(FitsStretch, AFlatPictureStaysGrey) {
  const StretchCurve curve = AutomaticCurve(StatisticsOf(Counts({{700, 100}})));
  const std::vector<std::uint8_t> table = CurveTable(curve);
  EXPECT_EQ(table[700], 128);
}

// Levels are stored plane after plane, and pixel 100 is the star in all three. A background must
// be at least 3, or the noise would wrap around below zero.
FitsPicture ColourPicture(const std::uint16_t background[3], std::uint16_t star) {
  FitsPicture picture;
  picture.width = 64;
  picture.height = 64;
  picture.planes = 3;
  picture.bottomUp = false;
  const std::size_t plane = 64 * 64;
  picture.levels.resize(plane * 3);
  for (int colour = 0; colour < 3; ++colour) {
    for (std::size_t index = 0; index < plane; ++index) {
      // Noise of ±(index % 7 − 3) around each channel's background.
      picture.levels[colour * plane + index] =
          static_cast<std::uint16_t>(background[colour] + static_cast<int>(index % 7) - 3);
    }
    picture.levels[colour * plane + 100] = star;
  }
  return picture;
}

TEST(FitsStretch, LinkedKeepsACastAndPerChannelNeutralisesIt) {
  const std::uint16_t background[3] = {1000, 2000, 3000};
  const FitsPicture picture = ColourPicture(background, 60000);
  std::vector<std::uint8_t> rgb(64 * 64 * 3);
  // Pixel 5 has noise 5 % 7 - 3 = 2, giving levels 1002, 2002 and 3002. Separate curves bring
  // these to the same grey, while one shared curve keeps their order.
  const std::size_t pixel = 5 * 3;  // a background pixel of level background + 2

  StretchToRgb(picture, FitsStretch::kPerChannel, rgb.data());
  EXPECT_EQ(rgb[pixel], rgb[pixel + 1]);
  EXPECT_EQ(rgb[pixel + 1], rgb[pixel + 2]);
  EXPECT_EQ(rgb[100 * 3], 255);

  StretchToRgb(picture, FitsStretch::kLinked, rgb.data());
  EXPECT_LT(rgb[pixel], rgb[pixel + 1]);
  EXPECT_LT(rgb[pixel + 1], rgb[pixel + 2]);
  EXPECT_EQ(rgb[100 * 3 + 1], 255);

  StretchToRgb(picture, FitsStretch::kNone, rgb.data());
  EXPECT_EQ(rgb[pixel + 2], std::lround(3002 * 255.0 / 65535));
}

TEST(FitsStretch, AMonoPictureTurnsGreyAndPixelsWithoutValueBlack) {
  FitsPicture picture;
  picture.width = 1000;
  picture.height = 3;
  picture.planes = 1;
  picture.bottomUp = false;
  picture.plainBlack = 1;
  picture.plainWhite = 65535;
  for (int index = 0; index < 3000; ++index) {
    // Pixel 7 is the only one without a value and must stay black in every mode; the others cycle
    // through levels 20000 to 20099.
    picture.levels.push_back(static_cast<std::uint16_t>(index == 7 ? 0 : 20000 + index % 100));
  }
  std::vector<std::uint8_t> rgb(3000 * 3);
  for (FitsStretch stretch : {FitsStretch::kLinked, FitsStretch::kPerChannel, FitsStretch::kNone}) {
    StretchToRgb(picture, stretch, rgb.data());
    EXPECT_EQ(rgb[7 * 3], 0);
    for (std::size_t index = 0; index < 3000; ++index) {
      ASSERT_EQ(rgb[index * 3], rgb[index * 3 + 1]);
      ASSERT_EQ(rgb[index * 3], rgb[index * 3 + 2]);
    }
  }
  // The automatic stretch puts the median (level 20049 or 20050) near a
  // quarter of white.
  StretchToRgb(picture, FitsStretch::kLinked, rgb.data());
  // Pixel 49 has level 20049, which may be one below the median. With only 100 levels spread over
  // the whole output, one level is worth two to three grey steps on average, hence the tolerance
  // of 3.
  EXPECT_NEAR(rgb[49 * 3], 64, 3);
}

}  // namespace
