/*
 * Builds the solve-field command line, reads the text wcsinfo prints, and finds from the index
 * files how small a field can be solved. The equipment's figures become an expected scale, which
 * HintAround widens into the range passed to the solver. Field sizes from wcsinfo and scale bounds
 * from the index headers are both brought to arc-minutes, so they can be compared. The functions
 * share no state, and a missing or unreadable figure gives an empty optional instead of a guess.
 */
#include "solve/solve_field.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/text_util.h"
#include "solve/decimal_text.h"

namespace {

// About 3437.75: the index files give their scale bounds in radians.
constexpr double kArcminPerRadian = 180.0 / 3.14159265358979323846 * 60.0;

}  // namespace

std::optional<double> ExpectedArcsecPerPixel(double pixelMicrons, double focalMillimetres, int cameraXRes,
                                             int pictureWidth) {
  // Written as !(x > 0) so that NaN is refused along with zero and negative figures.
  if (!(pixelMicrons > 0) || !(focalMillimetres > 0) || cameraXRes <= 0 || pictureWidth <= 0) return std::nullopt;
  // 4 µm pixels at 500 mm give 206.265 * 4 / 500 = 1.65 arc-seconds per pixel. If the camera is
  // 6000 pixels wide and the picture was reduced to 3000, each stored pixel covers two of the
  // camera's, so the result is 3.30.
  return 206.265 * pixelMicrons / focalMillimetres * (static_cast<double>(cameraXRes) / pictureWidth);
}

ScaleHint HintAround(double arcsecPerPixel) {
  // With a tolerance of 0.20, an expected scale of 2.0 gives the range 1.6 to 2.4.
  return {arcsecPerPixel * (1 - kScaleHintTolerance), arcsecPerPixel * (1 + kScaleHintTolerance)};
}

int DownsampleFactor(int width, int height) {
  const int longer = std::max(width, height);
  // Rounded to the nearest whole factor and never below 1: a longer side of 6000 gives 4, one of
  // 2250 gives 2 (1.5 rounds up), and one of 700 would round to 0 but gives 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(longer) / kSolveLongSidePixels)));
}

std::vector<std::string> SolveFieldArguments(const SolveFieldRequest& request) {
  std::vector<std::string> arguments = {
      request.solveFieldProgram,
      // Without it the reference point is wherever the solver's quad fell,
      // and the rotation it reports there differs from the centre's by
      // degrees on a wide field.
      "--crpix-center",
      // A plain tangent plane: the positions this program projects itself
      // are then exactly the solver's.
      "--no-tweak",
      "--no-plots",
      "--overwrite",
      "--no-verify",
      "--dir",
      request.workFolder,
      "--temp-dir",
      request.workFolder,
      "--out",
      request.outputName,
      "--new-fits",
      "none",
      "--index-xyls",
      "none",
      "--rdls",
      "none",
      "--match",
      "none",
      "--corr",
      "none",
      "--solved",
      "none",
      "--temp-axy",
      "--cpulimit",
      std::to_string(request.cpuLimitSeconds),
      "--downsample",
      std::to_string(DownsampleFactor(request.width, request.height)),
  };
  // Without a hint no scale options are passed. The numbers are written independently of the
  // locale, because a decimal comma would not be read as the same number by the solver.
  if (request.hint) {
    arguments.insert(arguments.end(),
                     {"--scale-units", "arcsecperpix", "--scale-low", FormatLocaleFreeDouble(request.hint->low, 6),
                      "--scale-high", FormatLocaleFreeDouble(request.hint->high, 6)});
  }
  // A picture whose name begins with "-" must not read as an option.
  arguments.push_back("--");
  arguments.push_back(request.picturePath);
  return arguments;
}

std::string SolutionFilePath(const SolveFieldRequest& request) {
  // Has to follow the --dir and --out values in SolveFieldArguments, or the solution is looked for
  // where the solver did not write it.
  return (std::filesystem::path(request.workFolder) / (request.outputName + ".wcs")).string();
}

std::optional<WcsInfo> ParseWcsInfo(std::string_view text) {
  std::map<std::string, std::string> values;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    // The key ends at the first blank and the rest, trimmed, is the value. A key that comes twice
    // keeps its last value.
    values[line.substr(0, blank)] = std::string(TrimWhite(std::string_view(line).substr(blank + 1)));
  }
  WcsInfo info;
  // Read as a double because the shared parser yields doubles; only its sign is used below.
  double parity = 0;
  auto number = [&](const char* key, double& out) {
    auto found = values.find(key);
    return found != values.end() && ParseLocaleFreeDouble(found->second, out);
  };
  // All seven figures must be present and parse, or no half-filled result is returned.
  if (!number("ra_center", info.rightAscension) || !number("dec_center", info.declination) ||
      !number("pixscale", info.arcsecPerPixel) || !number("orientation", info.orientation) ||
      !number("parity", parity) || !number("fieldw", info.fieldWidth) || !number("fieldh", info.fieldHeight)) {
    return std::nullopt;
  }
  // Reduced to exactly 1 or -1; zero counts as 1.
  info.parity = parity < 0 ? -1 : 1;
  auto units = values.find("fieldunits");
  info.fieldUnits = units == values.end() ? "arcminutes" : units->second;
  return info;
}

double FieldInArcminutes(double value, std::string_view units) {
  if (units == "degrees") return value * 60.0;
  if (units == "arcseconds") return value / 60.0;
  // 2 degrees become 120 and 90 arcseconds become 1.5; any other unit is taken as arc-minutes
  // already.
  return value;
}

std::vector<std::string> IndexFolders(const std::string& configPath) {
  std::vector<std::string> folders;
  // A file that cannot be opened yields no lines, and so an empty list.
  std::ifstream config(configPath);
  for (std::string line; std::getline(config, line);) {
    std::string_view text = TrimWhite(line);
    // Only lines that start with add_path after trimming count, so one commented out with # is
    // passed over.
    if (text.rfind("add_path", 0) != 0) continue;
    text = TrimWhite(text.substr(8));
    if (!text.empty()) folders.emplace_back(text);
  }
  return folders;
}

std::optional<double> SmallestIndexedFieldArcmin(const std::vector<std::string>& folders) {
  std::optional<double> smallest;
  for (const std::string& folder : folders) {
    std::error_code error;
    // A folder that cannot be opened sets `error` and gives no entries instead of throwing, so the
    // remaining folders are still searched.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() != ".fits") continue;
      // The bounds sit in the primary header, within its first few cards.
      std::ifstream file(entry.path(), std::ios::binary);
      // One FITS block, which holds 36 cards of 80 characters.
      std::string header(2880, '\0');
      file.read(header.data(), static_cast<std::streamsize>(header.size()));
      // Cut to what was read, so a short file is searched only as far as its last whole card.
      header.resize(static_cast<std::size_t>(file.gcount()));
      for (std::size_t card = 0; card + 80 <= header.size(); card += 80) {
        std::string_view text(header.data() + card, 80);
        // A FITS keyword fills eight characters, padded with blanks, and "= " follows it; the
        // value therefore starts at column 10 and ends before the slash of a comment.
        if (text.substr(0, 8) != "SCALE_L " || text.substr(8, 2) != "= ") continue;
        double radians = 0;
        std::string_view value = text.substr(10);
        if (ParseLocaleFreeDouble(value.substr(0, value.find('/')), radians) && radians > 0) {
          // A bound of 0.001 radians is about 3.44 arc-minutes.
          const double arcmin = radians * kArcminPerRadian;
          if (!smallest || arcmin < *smallest) smallest = arcmin;
        }
        // The first SCALE_L card settles the file, even when its value could not be used.
        break;
      }
    }
  }
  return smallest;
}

std::string FieldTooSmallMessage(double fieldArcmin, double smallestArcmin) {
  return "This picture's field, about " + std::to_string(std::lround(fieldArcmin)) +
         "\u2032, is smaller than the installed sky index covers (" + std::to_string(std::lround(smallestArcmin)) +
         "\u2032 and up).";
}
