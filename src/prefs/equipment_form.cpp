/*
 * Converts between the equipment fields' text and their numbers, and checks a description's stored
 * length; the functions keep no state.
 */
#include "prefs/equipment_form.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "base/text_util.h"
#include "db/equipment_record.h"

std::string PixelSizeFieldText(float value) { return value > 0 ? FormatDecimal2(value) : std::string(); }

int ReadWholeNumber(std::string_view text) { return ParseLeadingInt(text); }

float ReadDecimal(std::string_view text) {
  double value = ParseLeadingDouble(text);
  // Clamped before the cast, since converting a double beyond float's range is undefined.
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

int ReadResolution(std::string_view text) {
  double value = std::trunc(ParseLeadingDouble(text));
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

float FocalRatioOf(int aperture, int focalLength) {
  if (aperture <= 0 || focalLength <= 0) return 0;
  // The factor 10.0 forces floating division and keeps one decimal: 430 / 72 gives 59.7, rounded
  // to 60, so 6.0.
  return static_cast<float>(std::round(10.0 * focalLength / aperture) / 10.0);
}

bool DescriptionFits(std::string_view stored) {
  return Utf8CharCount(stored) <= std::min(kEquipmentDescriptionChars, decltype(ScopeRecord::description)::kMaxChars);
}
