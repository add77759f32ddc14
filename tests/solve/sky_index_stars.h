#pragma once
/// Test helper: real stars, from the installed sky index itself (read with
/// astrometry.net's query-starkd), placed on a picture through a known
/// pointing. The tests check this program's pipeline, not the solver.

#include <string>
#include <vector>

#include "solve/tangent_plane.h"
#include "support/test_pictures.h"

struct IndexStar {
  double rightAscension = 0;
  double declination = 0;
  double magnitude = 0;
};

/// The index file with the most stars (the smallest-scale one installed);
/// empty when there is none.
std::string DensestIndexFile();

/// The index's stars within `radius` degrees of a position.
std::vector<IndexStar> IndexStarsAround(double rightAscension, double declination, double radius);

/// The stars of the index that fall on a picture of `wcs`, at their pixels.
std::vector<RenderedStar> StarsOnPicture(const TanWcs& wcs);

/// Whether the solver and an index are installed; tests that need them
/// are skipped otherwise.
bool SolverAndIndexInstalled();
