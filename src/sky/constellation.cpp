#include "sky/constellation.h"

#include <libnova/libnova.h>

#include <algorithm>
#include <cmath>

namespace {

/// The IAU drew the boundaries (Delporte, 1930) along the hour circles and
/// parallels of equinox B1875; a J2000 position must be taken back there
/// first, or one point in twelve lands in the neighbour near a boundary.
constexpr double kJ2000 = 2451545.0;
constexpr double kB1875 = 2405889.258550475;

}  // namespace

std::string ConstellationAt(double rightAscension, double declination) {
  if (!std::isfinite(rightAscension) || !std::isfinite(declination)) return {};
  ln_equ_posn j2000{};
  j2000.ra = std::fmod(rightAscension, 360.0);
  if (j2000.ra < 0) j2000.ra += 360.0;
  j2000.dec = std::clamp(declination, -90.0, 90.0);
  ln_equ_posn b1875{};
  ln_get_equ_prec2(&j2000, kJ2000, kB1875, &b1875);
  // libnova's abbreviations are the IAU's, spelled as the catalogue's list
  // spells them (checked against the seeded list by the tests).
  const char* name = ln_get_constellation(&b1875);
  return name ? name : "";
}
