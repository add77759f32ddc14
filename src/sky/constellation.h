#pragma once
/// The constellation a point of the sky lies in.

#include <string>

/// The IAU abbreviation ("And", "CMa", "Ser"...) of the constellation holding
/// the J2000 position `rightAscension`, `declination` (both in degrees), as
/// the catalogue's constellation list spells it. Empty when the position is
/// not a number.
std::string ConstellationAt(double rightAscension, double declination);
