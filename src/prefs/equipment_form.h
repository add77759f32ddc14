#pragma once
/// How the scope and camera dialogs show and read their numbers. Numbers are
/// written and read the same way whatever the process locale.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text_util.h"  // WholeFieldText and DecimalFieldText show the numbers

/// The most characters a telescope's or camera's description may be typed
/// with (the width of the tables' description column).
constexpr std::size_t kEquipmentDescriptionChars = 31;

/// A pixel size's field text with the two fractional digits its column
/// keeps ("3.76"), or empty when it is not above 0.
std::string PixelSizeFieldText(float value);

/// A typed whole number: leading blanks skipped, leading digits taken, 0 when
/// there are none; clamped to the range of int.
int ReadWholeNumber(std::string_view text);

/// A typed decimal: its leading plain decimal number, 0 when there is none
/// (so "inf" and "nan" read as 0); clamped to the range of float.
float ReadDecimal(std::string_view text);

/// A typed resolution: read as a decimal and cut toward zero ("1920.9" gives
/// 1920, "1e3" 1000); clamped to the range of int ("1e12" gives the largest).
int ReadResolution(std::string_view text);

/// The focal ratio of a telescope, focal length ÷ aperture rounded to one
/// decimal; 0 when either is not above 0.
float FocalRatioOf(int aperture, int focalLength);

/// True when a description's stored text fits both the description column
/// and the record's field (31 characters each, in any language), so that it
/// is stored whole and never cut.
bool DescriptionFits(std::string_view stored);
