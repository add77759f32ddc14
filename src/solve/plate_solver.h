#pragma once
/// Solving one picture: where it points, its true scale and rotation, from
/// the pattern of its stars, by astrometry.net's solve-field run as a
/// separate process.

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "solve/tangent_plane.h"

/// What a solved picture keeps.
struct PlateSolution {
  double rightAscension = 0;  ///< of the picture's centre, J2000 degrees
  double declination = 0;
  double arcsecPerPixel = 0;
  double orientation = 0;  ///< degrees, as wcsinfo reports it
  int parity = 0;          ///< 1 or -1, as wcsinfo reports it
  double fieldWidth = 0;   ///< arc-minutes
  double fieldHeight = 0;
  /// The solution's FITS header, one 80-character card a line.
  std::string wcsHeader;
  TanWcs wcs;
};

enum class SolveStatus {
  kSolved,
  kNotSolved,      ///< the solver found no match: too few stars, or none
  kFieldTooSmall,  ///< not tried: no installed index file covers so small a field
  kCancelled,
  kSolverFailed,   ///< the solver crashed, hung, or left no usable answer
  kSolverMissing,  ///< astrometry.net is not installed
};

struct SolveOutcome {
  SolveStatus status = SolveStatus::kSolverFailed;
  /// For the user; empty when solved or cancelled.
  std::string message;
  PlateSolution solution;
};

/// One picture to solve.
struct SolveJob {
  std::string picturePath;
  int width = 0;
  int height = 0;
  /// The scale its equipment gives, when the record has it.
  std::optional<double> expectedArcsecPerPixel;
};

/// Where the solver is and how long it may take.
struct SolverSetup {
  std::string solveFieldProgram = "solve-field";
  std::string wcsinfoProgram = "wcsinfo";
  /// The solver's working folders go below this one (the system's
  /// temporary folder when empty).
  std::string temporaryFolder;
  /// The smallest field the installed index covers, in arc-minutes; none
  /// when unknown (then every picture is tried).
  std::optional<double> smallestFieldArcmin;
  /// The solver stops itself after its processor-time limit; a solver that
  /// hangs without using the processor is ended after this.
  std::chrono::milliseconds timeout{120'000};
};

/// The setup for the installed astrometry.net: the programs in PATH and the
/// index files its configuration names.
SolverSetup InstalledSolverSetup();

/// Whether solve-field and wcsinfo can be run.
bool SolverInstalled(const SolverSetup& setup);

/// The message for a missing solver: what to install.
extern const char* const kSolverMissingMessage;

/// Solves `job`. Every file the solver writes lives in a folder of its own,
/// removed before this returns, whatever the outcome; once `cancel` turns
/// true the solver's whole process group is ended within half a second.
SolveOutcome SolvePicture(const SolveJob& job, const SolverSetup& setup, const std::atomic<bool>& cancel);

/// The solution as the record dialog shows it: "RA 5h 35m 17.3s, Dec -5° 23′
/// 28″, field 200.1′ × 133.4′".
std::string SolutionSummary(const PlateSolution& solution);

/// The width and height of a PNG file, from its header; false when the file
/// is not a readable PNG.
bool ReadPngSize(const std::string& path, int& width, int& height);
