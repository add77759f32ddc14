#pragma once
/// What astrometry.net's command-line tools are asked and what they answer:
/// the solve-field command for one picture, wcsinfo's report, and the sky
/// index files the solver can use. The tools run as separate programs; none
/// of their code is part of this one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The solver reads this at most many pixels along a picture's longer side:
/// more only costs time, as star patterns are matched on the brightest stars.
inline constexpr int kSolveLongSidePixels = 1500;

/// The solver gives up after this many seconds of processor time.
inline constexpr int kSolveCpuLimitSeconds = 60;

/// The expected scale is trusted this far either way.
inline constexpr double kScaleHintTolerance = 0.20;

/// The range of arc-seconds per pixel the solver is told to look in.
struct ScaleHint {
  double low = 0;
  double high = 0;
};

/// The scale a picture should have from its equipment: 206.265 × pixel size
/// (µm) ÷ focal length (mm), times the camera's width in pixels over the
/// stored picture's (the picture may have been resized since). None when any
/// of the figures is missing or not positive.
std::optional<double> ExpectedArcsecPerPixel(double pixelMicrons, double focalMillimetres, int cameraXRes,
                                             int pictureWidth);

/// The expected scale ± kScaleHintTolerance.
ScaleHint HintAround(double arcsecPerPixel);

/// The factor that brings the longer side near kSolveLongSidePixels (1 for
/// pictures already that small).
int DownsampleFactor(int width, int height);

struct SolveFieldRequest {
  std::string solveFieldProgram = "solve-field";
  std::string picturePath;
  int width = 0;
  int height = 0;
  /// Where every file the solver writes goes; the caller removes it.
  std::string workFolder;
  /// The base name of the solver's files in workFolder ("picture.wcs").
  std::string outputName = "picture";
  std::optional<ScaleHint> hint;
  int cpuLimitSeconds = kSolveCpuLimitSeconds;
};

/// The program and its arguments, one element each, as handed to exec:
/// no shell ever reads them.
std::vector<std::string> SolveFieldArguments(const SolveFieldRequest& request);

/// The path of the solution file solve-field writes for `request`.
std::string SolutionFilePath(const SolveFieldRequest& request);

/// The figures of a solution that wcsinfo reports.
struct WcsInfo {
  double rightAscension = 0;  ///< ra_center, degrees
  double declination = 0;     ///< dec_center, degrees
  double arcsecPerPixel = 0;  ///< pixscale
  double orientation = 0;     ///< orientation, degrees
  int parity = 0;             ///< parity
  double fieldWidth = 0;      ///< fieldw, in fieldunits
  double fieldHeight = 0;     ///< fieldh
  std::string fieldUnits;     ///< "arcminutes", "degrees" or "arcseconds"
};

/// Reads wcsinfo's "key value" lines. None when a figure is missing.
std::optional<WcsInfo> ParseWcsInfo(std::string_view text);

/// A field size in arc-minutes from wcsinfo's figure and unit.
double FieldInArcminutes(double value, std::string_view units);

/// The folders astrometry.net looks for index files in: the add_path lines
/// of its configuration file.
std::vector<std::string> IndexFolders(const std::string& configPath = "/etc/astrometry.cfg");

/// The smallest field, in arc-minutes, any index file in `folders` covers:
/// the least lower scale bound (SCALE_L) in their headers. None when no
/// index file is there.
std::optional<double> SmallestIndexedFieldArcmin(const std::vector<std::string>& folders);

/// The message for a picture whose expected field (the longer side, in
/// arc-minutes) is smaller than the index covers.
std::string FieldTooSmallMessage(double fieldArcmin, double smallestArcmin);
