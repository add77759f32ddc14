#include "sky/moon_phase.h"

#include <libnova/libnova.h>

#include <algorithm>
#include <cmath>

namespace {

/// The step that tells waxing from waning: long enough for the lit fraction
/// to change well above the series' noise, short against a quarter.
constexpr double kWaxingStepDays = 1.0 / 24;

}  // namespace

double JulianDayOf(std::time_t moment) {
  // The Unix epoch, 1970-01-01 00:00 UTC, is JD 2440587.5.
  return 2440587.5 + static_cast<double>(moment) / 86400.0;
}

MoonPhase MoonPhaseAt(std::time_t moment) {
  const double day = JulianDayOf(moment);
  MoonPhase phase;
  phase.illuminated = std::clamp(ln_get_lunar_disk(day), 0.0, 1.0);
  phase.waxing = ln_get_lunar_disk(day + kWaxingStepDays) > phase.illuminated;
  return phase;
}

int MoonPhaseEntry(double illuminated) {
  const double quarters = std::round(std::clamp(illuminated, 0.0, 1.0) * 4);
  return static_cast<int>(quarters) + 1;
}

std::string MoonPhaseTooltip(const MoonPhase& phase) {
  const long percent = std::lround(std::clamp(phase.illuminated, 0.0, 1.0) * 100);
  return std::to_string(percent) + " % lit, " + (phase.waxing ? "waxing" : "waning");
}
