/*
 * Finds real stars for the rendered test pictures by querying the largest installed index file and
 * projecting the result through a known pointing. Missing programs, folders or indexes give empty
 * results, and SolverAndIndexInstalled() lets tests skip in that case.
 */
#include "solve/sky_index_stars.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "solve/decimal_text.h"
#include "solve/solve_field.h"
#include "support/process.h"

std::string DensestIndexFile() {
  std::string densest;
  std::uintmax_t largest = 0;
  for (const std::string& folder : IndexFolders()) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() != ".fits") continue;
      // On failure the size returned is the largest possible number, so the error has to be
      // checked before comparing.
      const std::uintmax_t size = entry.file_size(error);
      if (!error && size > largest) {
        largest = size;
        densest = entry.path().string();
      }
    }
  }
  return densest;
}

std::vector<IndexStar> IndexStarsAround(double rightAscension, double declination, double radius) {
  std::vector<IndexStar> stars;
  const std::string index = DensestIndexFile();
  if (index.empty()) return stars;
  std::string output;
  // Numbers are written with a decimal point whatever the locale, and the path is quoted because
  // the shell reads this line.
  const std::string command = "query-starkd -r " + FormatLocaleFreeDouble(rightAscension) + " -d " +
                              FormatLocaleFreeDouble(declination) + " -R " + FormatLocaleFreeDouble(radius) +
                              " -t MAG_VT " + ShellQuote(index) + " 2>/dev/null";
  if (RunCommand(command, output) != 0) return stars;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string ra;
    std::string dec;
    std::string magnitude;
    // The third read takes the rest of the line. Lines with fewer than three fields are passed
    // over.
    if (!std::getline(fields, ra, ',') || !std::getline(fields, dec, ',') || !std::getline(fields, magnitude)) {
      continue;
    }
    IndexStar star;
    if (ParseLocaleFreeDouble(ra, star.rightAscension) && ParseLocaleFreeDouble(dec, star.declination) &&
        ParseLocaleFreeDouble(magnitude, star.magnitude)) {
      stars.push_back(star);
    }
  }
  return stars;
}

std::vector<RenderedStar> StarsOnPicture(const TanWcs& wcs) {
  // Half the diagonal in degrees, plus 5 percent. For 3000 × 2000 pixels at 8 arc-seconds that is
  // about 4.2 degrees. The search is centred on crval, so that point must be the picture's centre.
  const double halfDiagonal = PixelScale(wcs) / 3600.0 * std::hypot(wcs.imageWidth, wcs.imageHeight) / 2.0 * 1.05;
  std::vector<RenderedStar> onPicture;
  for (const IndexStar& star : IndexStarsAround(wcs.crval1, wcs.crval2, halfDiagonal)) {
    double x = 0;
    double y = 0;
    if (!SkyToPixel(wcs, star.rightAscension, star.declination, x, y)) continue;
    if (x < 1 || y < 1 || x > wcs.imageWidth || y > wcs.imageHeight) continue;
    onPicture.push_back({x, y, star.magnitude});
  }
  return onPicture;
}

bool SolverAndIndexInstalled() {
  std::string output;
  // The index is looked for only if all three programs are found.
  return RunCommand("command -v solve-field && command -v wcsinfo && command -v query-starkd", output) == 0 &&
         !DensestIndexFile().empty();
}
