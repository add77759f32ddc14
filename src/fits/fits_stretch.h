#pragma once
/// Making a linear FITS picture visible: an automatic midtones-transfer
/// stretch, worked out on a sample and applied through a table of levels.

#include <array>
#include <cstdint>
#include <vector>

#include "fits/fits_reader.h"

/// The Stretch choice of the record dialog, in the order it lists them.
enum class FitsStretch {
  kLinked,      ///< one curve for all channels, from their pooled statistics
  kPerChannel,  ///< each channel its own curve (neutralises a colour cast)
  kNone,        ///< the values as they are (see FitsPicture::plainBlack)
};

/// The midtones transfer function: 0 stays 0, 1 stays 1 and `midtones`
/// goes to 0.5.
double MidtonesTransfer(double midtones, double x);

/// An automatic stretch of levels: levels up to `shadows` are black,
/// `highlights` and above white, and between them the midtones transfer
/// with `midtones`, on the range scaled to 0..1.
struct StretchCurve {
  double shadows = 0;
  double midtones = 0.5;
  double highlights = 65535;
};

/// The statistics a curve is made from, in levels.
struct LevelStatistics {
  double lowest = 0;
  double highest = 0;
  double median = 0;
  double deviation = 0;  ///< median absolute deviation from the median
  bool any = false;      ///< false when there was no level to count
};

/// Counts of each level (index = level) into statistics. Level 0, a pixel
/// without a value, is not counted.
LevelStatistics StatisticsOf(const std::vector<std::uint64_t>& counts);

/// The automatic curve: shadows clipped at median − 2.8 × 1.4826 × MAD (not
/// below the lowest level), highlights at the highest level, midtones such
/// that the median lands at 0.25.
StretchCurve AutomaticCurve(const LevelStatistics& statistics);

/// The 8-bit output of every level under `curve`; level 0 is black.
std::vector<std::uint8_t> CurveTable(const StretchCurve& curve);

/// The tables of `stretch` for each plane of `picture` (one table each;
/// all the same unless per channel), from a sample of its pixels.
std::vector<std::vector<std::uint8_t>> StretchTables(const FitsPicture& picture, FitsStretch stretch);

/// Writes `picture` stretched as `stretch` says into `rgb`, three bytes a
/// pixel, top row first (width × height × 3 bytes).
void StretchToRgb(const FitsPicture& picture, FitsStretch stretch, std::uint8_t* rgb);
