#pragma once
/// Which typed numbers the tables' numeric columns can hold. The server
/// refuses a whole row when one value is past its column's range, so the
/// forms check every number before anything is written.

#include <string_view>

/// A decimal(precision, scale) column and the digits its statements write:
/// it holds a value whose written form has fewer than precision − scale
/// digits before the point.
struct DecimalColumn {
  int precision;
  int scale;
  int writtenDigits;  ///< 1 or 2, as the statements format it
};

/// fRatio of image and scope: decimal(8,1), written "%.1f".
constexpr DecimalColumn kFRatioColumn{8, 1, 1};
/// pixelSize of camera: decimal(8,2), written "%.2f".
constexpr DecimalColumn kPixelSizeColumn{8, 2, 2};
/// width and height of camera: decimal(8,2), written "%.1f".
constexpr DecimalColumn kSensorSideColumn{8, 2, 1};

/// Whether `value`, written as the statements write it for `column`
/// (rounded to its digits), fits the column. False for NaN and infinity.
bool FitsDecimalColumn(double value, DecimalColumn column);

/// Whether the leading decimal integer of `text`, read as the forms read a
/// whole number (atoi's way), fits an int column. A text without one reads
/// as 0 and fits.
bool TypedWholeNumberFits(std::string_view text);

/// Whether the leading decimal number of `text`, read as the forms read it
/// (see ParseLeadingDouble) and kept in single precision, fits `column`
/// once written. A text without a number reads as 0 and fits; a number too
/// large for a double ("1e999") or a float ("1e39") does not.
bool TypedDecimalFits(std::string_view text, DecimalColumn column);

/// Whether a typed resolution (a decimal number cut toward zero, so "1e3"
/// is 1000) fits an int column.
bool TypedResolutionFits(std::string_view text);
