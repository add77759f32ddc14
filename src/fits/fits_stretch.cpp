/*
 * Turns a picture's 16-bit levels into 8-bit RGB through one lookup table per plane. StretchToRgb
 * gets the tables from StretchTables. For an automatic stretch, CountSample counts sampled rows by
 * level, StatisticsOf reduces the counts to a median and a deviation, AutomaticCurve makes a curve
 * of them and CurveTable works that curve out for each level. The curve's arithmetic is therefore
 * done per level and not per pixel. No state is kept between calls.
 */
#include "fits/fits_stretch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kLevels = 65536;
/// About this many pixels of each plane are counted, in whole rows spread
/// over the picture: enough for a median steady to a level, a small part of
/// a large picture, read as it lies in memory.
constexpr std::size_t kSamplePixels = std::size_t{1} << 20;
constexpr double kShadowClip = -2.8;
constexpr double kMadToSigma = 1.4826;
constexpr double kTargetBackground = 0.25;

/// The level at which the running count passes half of `total`.
double MedianLevel(const std::vector<std::uint64_t>& counts, std::uint64_t total, std::size_t from) {
  // Rounding up picks the lower median: half is 2 for 4 pixels and 3 for 5. `total` must cover
  // just the levels from `from` on, or the median lands too high.
  const std::uint64_t half = (total + 1) / 2;
  std::uint64_t running = 0;
  for (std::size_t level = from; level < counts.size(); ++level) {
    running += counts[level];
    if (running >= half) return static_cast<double>(level);
  }
  return static_cast<double>(counts.size() - 1);
}

// Adds to `counts` without clearing it, which lets the linked stretch pool its planes. `counts`
// needs an entry for every 16-bit level.
void CountSample(const FitsPicture& picture, int plane, std::vector<std::uint64_t>& counts) {
  const std::size_t width = static_cast<std::size_t>(picture.width);
  const std::size_t height = static_cast<std::size_t>(picture.height);
  // An odd step, so a mosaic's pattern or a line pattern of the sensor
  // does not keep to one kind of row.
  std::size_t step = std::max<std::size_t>(1, width * height / kSamplePixels);
  // A 6000 × 4000 plane gives 24,000,000 / 1,048,576 = 22, raised to 23. Rows 11, 34, 57 and so on
  // are then counted: 174 rows, or 1,044,000 pixels.
  if (step > 1 && step % 2 == 0) ++step;
  const std::uint16_t* levels = picture.Plane(plane);
  for (std::size_t row = step / 2; row < height; row += step) {
    const std::uint16_t* line = levels + row * width;
    for (std::size_t column = 0; column < width; ++column) ++counts[line[column]];
  }
}

}  // namespace

double MidtonesTransfer(double midtones, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  if (midtones == x) return 0.5;
  // For midtones strictly between 0 and 1 the denominator is below zero, so the division is
  // defined. Midtones 0.25 and x 0.1 give -0.075 / -0.3 = 0.25.
  return (midtones - 1) * x / ((2 * midtones - 1) * x - midtones);
}

LevelStatistics StatisticsOf(const std::vector<std::uint64_t>& counts) {
  LevelStatistics statistics;
  std::uint64_t total = 0;
  std::size_t lowest = counts.size();
  std::size_t highest = 0;
  for (std::size_t level = 1; level < counts.size(); ++level) {
    if (counts[level] == 0) continue;
    total += counts[level];
    lowest = std::min(lowest, level);
    highest = level;
  }
  // With nothing but level 0 counted, `any` stays false and AutomaticCurve falls back to the
  // default, linear curve.
  if (total == 0) return statistics;
  statistics.any = true;
  statistics.lowest = static_cast<double>(lowest);
  statistics.highest = static_cast<double>(highest);
  statistics.median = MedianLevel(counts, total, 1);
  // The deviations' counts, from the levels' counts.
  const auto median = static_cast<std::size_t>(statistics.median);
  // Distances from the median never exceed the highest index, so the same size is enough. Levels
  // 8, 10, 10, 13, 30 have median 10 and distances 2, 0, 0, 3, 20, whose median is 2. Distance 0
  // is a real value here, hence the search from 0 below.
  std::vector<std::uint64_t> deviations(counts.size(), 0);
  for (std::size_t level = 1; level < counts.size(); ++level) {
    if (counts[level] == 0) continue;
    deviations[level > median ? level - median : median - level] += counts[level];
  }
  statistics.deviation = MedianLevel(deviations, total, 0);
  return statistics;
}

StretchCurve AutomaticCurve(const LevelStatistics& statistics) {
  StretchCurve curve;
  if (!statistics.any) return curve;
  curve.highlights = statistics.highest;
  curve.shadows = std::max(statistics.lowest, statistics.median + kShadowClip * kMadToSigma * statistics.deviation);
  const double range = curve.highlights - curve.shadows;
  // Levels 10, 20, 20 come here too: the median is 20 and the deviation 0, so shadows and
  // highlights meet at 20. They move to 9 and 21, which avoids a division by zero and keeps both
  // levels apart.
  if (range <= 0) {
    // One level only: it shows as it is, in the middle.
    curve.shadows = statistics.lowest - 1;
    curve.highlights = statistics.highest + 1;
    curve.midtones = 0.5;
    return curve;
  }
  // The transfer function is its own inverse in this sense: the midtones that send `background` to
  // the target are found by swapping the two arguments. A background of 0.2 gives midtones 0.4286,
  // and with those 0.2 goes to 0.25.
  const double background = (statistics.median - curve.shadows) / range;
  // A median on the shadows' edge has no midtone to move: leave it linear.
  curve.midtones = background > 0 ? MidtonesTransfer(kTargetBackground, background) : 0.5;
  return curve;
}

std::vector<std::uint8_t> CurveTable(const StretchCurve& curve) {
  std::vector<std::uint8_t> table(kLevels, 0);
  const double range = curve.highlights - curve.shadows;
  for (std::size_t level = 1; level < kLevels; ++level) {
    // An empty range, as when plainBlack equals plainWhite, gives an all-black table instead of a
    // division by zero.
    const double x = range > 0 ? (static_cast<double>(level) - curve.shadows) / range : 0.0;
    const double y = MidtonesTransfer(curve.midtones, x);
    table[level] = static_cast<std::uint8_t>(std::lround(y * 255.0));
  }
  return table;
}

std::vector<std::vector<std::uint8_t>> StretchTables(const FitsPicture& picture, FitsStretch stretch) {
  // At least one table is returned even for a picture without planes.
  const int planes = std::max(1, picture.planes);
  std::vector<std::vector<std::uint8_t>> tables;
  if (stretch == FitsStretch::kNone) {
    StretchCurve plain;
    plain.shadows = picture.plainBlack;
    plain.highlights = picture.plainWhite;
    tables.assign(planes, CurveTable(plain));
    return tables;
  }
  if (stretch == FitsStretch::kLinked || planes == 1) {
    std::vector<std::uint64_t> counts(kLevels, 0);
    for (int plane = 0; plane < picture.planes; ++plane) CountSample(picture, plane, counts);
    tables.assign(planes, CurveTable(AutomaticCurve(StatisticsOf(counts))));
    return tables;
  }
  for (int plane = 0; plane < planes; ++plane) {
    std::vector<std::uint64_t> counts(kLevels, 0);
    CountSample(picture, plane, counts);
    tables.push_back(CurveTable(AutomaticCurve(StatisticsOf(counts))));
  }
  return tables;
}

void StretchToRgb(const FitsPicture& picture, FitsStretch stretch, std::uint8_t* rgb) {
  const std::size_t width = static_cast<std::size_t>(picture.width);
  // Past this check the picture must have 1 or 3 planes, because any count but 1 is read as three.
  if (width == 0 || picture.height <= 0 || picture.planes <= 0) return;
  const std::vector<std::vector<std::uint8_t>> tables = StretchTables(picture, stretch);
  if (picture.planes == 1) {
    const std::uint8_t* table = tables[0].data();
    for (int y = 0; y < picture.height; ++y) {
      // Row undoes the file's bottom-up order, so `rgb` can simply advance from the top row down.
      const std::uint16_t* levels = picture.Row(0, y);
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t value = table[levels[x]];
        rgb[0] = value;
        rgb[1] = value;
        rgb[2] = value;
        rgb += 3;
      }
    }
    return;
  }
  const std::uint8_t* red = tables[0].data();
  const std::uint8_t* green = tables[1].data();
  const std::uint8_t* blue = tables[2].data();
  for (int y = 0; y < picture.height; ++y) {
    const std::uint16_t* r = picture.Row(0, y);
    const std::uint16_t* g = picture.Row(1, y);
    const std::uint16_t* b = picture.Row(2, y);
    for (std::size_t x = 0; x < width; ++x) {
      rgb[0] = red[r[x]];
      rgb[1] = green[g[x]];
      rgb[2] = blue[b[x]];
      rgb += 3;
    }
  }
}
