#pragma once
/// The Moon's phase at a moment, and the entry of the record's phase-of-moon
/// choice that shows it.

#include <ctime>
#include <string>

struct MoonPhase {
  double illuminated = 0;  ///< fraction of the disc lit, 0..1
  bool waxing = false;
};

/// The Moon as seen from the Earth's centre at `moment`.
MoonPhase MoonPhaseAt(std::time_t moment);

/// The Julian Day of a moment (UTC).
double JulianDayOf(std::time_t moment);

/// The phase-of-moon entry for a lit fraction: the choice offers the per cent
/// of the disc lit as 0, 25, 50, 75 and 100 at entries 1..5 (entry 0 is the
/// empty one), and the nearest of them is taken.
int MoonPhaseEntry(double illuminated);

/// "68 % lit, waxing": the computed figure behind the chosen entry.
std::string MoonPhaseTooltip(const MoonPhase& phase);
