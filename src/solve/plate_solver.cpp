/*
 * Finds where a picture points by running astrometry.net's solver and wcsinfo as child processes,
 * and turns their answers into a PlateSolution or a failure with a message to show. SolvePicture
 * checks the programs, the field size and the temporary folder, then runs the solver and wcsinfo
 * and reads both answers; the first step that fails ends it. The same cancel flag is passed to
 * both processes. ReadPngSize gives the width and height that a job needs, and SolutionSummary
 * writes a solution as one line of text.
 */
#include "solve/plate_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/text_util.h"
#include "solve/solve_field.h"
#include "solve/solver_process.h"

const char* const kSolverMissingMessage =
    "Solving pictures needs astrometry.net: install the packages astrometry.net and "
    "astrometry-data-tycho2-10-19.";

namespace {

constexpr std::chrono::milliseconds kWcsinfoTimeout{10'000};

// A folder of the solver's own, removed with everything in it on every path.
class WorkFolder {
 public:
  explicit WorkFolder(const std::string& base) {
    std::error_code error;
    std::filesystem::path parent =
        base.empty() ? std::filesystem::temp_directory_path(error) : std::filesystem::path(base);
    // `error` can be set only by temp_directory_path; a given `base` is used as it stands.
    if (error) parent = "/tmp";
    std::string pattern = (parent / "skyfolio-solve-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then names the new folder. On failure path_
    // stays empty, which the caller has to test.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~WorkFolder() {
    if (path_.empty()) return;
    // With an error_code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

SolveOutcome Failed(SolveStatus status, std::string message) {
  SolveOutcome outcome;
  outcome.status = status;
  outcome.message = std::move(message);
  return outcome;
}

// Meant for a run that did not exit with code 0: any result passed in becomes a failure or a
// cancellation, even a successful exit.
SolveOutcome SolverEnded(const ProcessResult& result) {
  switch (result.end) {
    case ProcessEnd::kCancelled:
      return Failed(SolveStatus::kCancelled, "");
    case ProcessEnd::kTimedOut:
      return Failed(SolveStatus::kSolverFailed, "The plate solver did not finish in time and was stopped.");
    case ProcessEnd::kSignalled:
      return Failed(SolveStatus::kSolverFailed,
                    "The plate solver stopped unexpectedly (signal " + std::to_string(result.signal) + ").");
    case ProcessEnd::kNotStarted:
      return Failed(SolveStatus::kSolverMissing, kSolverMissingMessage);
    case ProcessEnd::kExited:
      break;
  }
  return Failed(SolveStatus::kSolverFailed,
                "The plate solver failed (exit code " + std::to_string(result.exitCode) + ").");
}

// The header's cards, one a line without trailing blanks, up to END.
std::string HeaderText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string text;
  // FITS header cards are 80 bytes each with no line ends between them, so they are cut by length;
  // a shorter rest is ignored.
  for (std::size_t card = 0; card + 80 <= bytes.size(); card += 80) {
    std::string line = bytes.substr(card, 80);
    // In a card of blanks nothing is found, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (line == "END") return text;
    text += line;
    text += '\n';
  }
  // Without an END card the header is incomplete, and nothing is returned rather than a part of
  // it.
  return {};
}

}  // namespace

SolverSetup InstalledSolverSetup() {
  SolverSetup setup;
  setup.smallestFieldArcmin = SmallestIndexedFieldArcmin(IndexFolders());
  return setup;
}

bool SolverInstalled(const SolverSetup& setup) {
  return ProgramAvailable(setup.solveFieldProgram) && ProgramAvailable(setup.wcsinfoProgram);
}

SolveOutcome SolvePicture(const SolveJob& job, const SolverSetup& setup, const std::atomic<bool>& cancel) {
  if (!SolverInstalled(setup)) return Failed(SolveStatus::kSolverMissing, kSolverMissingMessage);
  SolveFieldRequest request;
  request.solveFieldProgram = setup.solveFieldProgram;
  request.picturePath = job.picturePath;
  request.width = job.width;
  request.height = job.height;
  if (job.expectedArcsecPerPixel) {
    // The longer side in arc-minutes: 2 arc-seconds a pixel over 3000 pixels makes 100.
    const double field = *job.expectedArcsecPerPixel * std::max(job.width, job.height) / 60.0;
    // The solver would spend its whole time limit looking for patterns of
    // stars larger than the picture.
    if (setup.smallestFieldArcmin && field < *setup.smallestFieldArcmin) {
      return Failed(SolveStatus::kFieldTooSmall, FieldTooSmallMessage(field, *setup.smallestFieldArcmin));
    }
    // A job without an expected scale skips the size test and goes to the solver without this
    // hint.
    request.hint = HintAround(*job.expectedArcsecPerPixel);
  }
  // Must stay alive until both the solver's files and wcsinfo's answer have been read; its
  // destructor then clears up on every return below.
  WorkFolder folder(setup.temporaryFolder);
  if (folder.Path().empty()) {
    return Failed(SolveStatus::kSolverFailed, "The plate solver could not be given a temporary folder.");
  }
  request.workFolder = folder.Path();

  const ProcessResult solved = RunProcessGroup(SolveFieldArguments(request), cancel, setup.timeout);
  if (solved.end != ProcessEnd::kExited || solved.exitCode != 0) return SolverEnded(solved);
  const std::string solutionPath = SolutionFilePath(request);
  std::error_code error;
  // An exit code of 0 does not prove a match; the solution file does. An error while looking for
  // the file also counts as not solved.
  if (!std::filesystem::exists(solutionPath, error)) {
    return Failed(SolveStatus::kNotSolved,
                  "The stars of this picture matched no part of the sky index, so where it points is not known.");
  }
  const ProcessResult info = RunProcessGroup({setup.wcsinfoProgram, solutionPath}, cancel, kWcsinfoTimeout);
  if (info.end != ProcessEnd::kExited || info.exitCode != 0) return SolverEnded(info);
  const std::optional<WcsInfo> figures = ParseWcsInfo(info.output);
  SolveOutcome outcome;
  outcome.solution.wcsHeader = HeaderText(solutionPath);
  const std::optional<TanWcs> wcs = ParseWcsHeader(outcome.solution.wcsHeader);
  // The figures come from wcsinfo's output and the projection from the header itself; a solution
  // needs both.
  if (!figures || !wcs) {
    return Failed(SolveStatus::kSolverFailed, "The plate solver's answer could not be read.");
  }
  PlateSolution& solution = outcome.solution;
  solution.rightAscension = figures->rightAscension;
  solution.declination = figures->declination;
  solution.arcsecPerPixel = figures->arcsecPerPixel;
  solution.orientation = figures->orientation;
  solution.parity = figures->parity;
  // The field's size comes with its own unit, so both sides are brought to arc-minutes before they
  // are stored.
  solution.fieldWidth = FieldInArcminutes(figures->fieldWidth, figures->fieldUnits);
  solution.fieldHeight = FieldInArcminutes(figures->fieldHeight, figures->fieldUnits);
  // Has to come before the two sizes below, which this copy would overwrite.
  solution.wcs = *wcs;
  // The solver measured a downsampled copy; positions are the picture's.
  solution.wcs.imageWidth = job.width;
  solution.wcs.imageHeight = job.height;
  outcome.status = SolveStatus::kSolved;
  return outcome;
}

bool ReadPngSize(const std::string& path, int& width, int& height) {
  std::ifstream file(path, std::ios::binary);
  // The start of a PNG: 8 bytes of signature, 4 of chunk length, "IHDR" at 12, the width at 16 and
  // the height at 20. A shorter file fails the read.
  unsigned char header[24];
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), header)) return false;
  if (std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR") return false;
  // PNG stores numbers with the highest byte first: 00 00 07 80 is 7 * 256 + 128 = 1920.
  auto big = [&](int at) {
    return (static_cast<unsigned long>(header[at]) << 24) | (static_cast<unsigned long>(header[at + 1]) << 16) |
           (static_cast<unsigned long>(header[at + 2]) << 8) | header[at + 3];
  };
  const unsigned long w = big(16);
  const unsigned long h = big(20);
  // The upper limit makes both casts to int fit. `width` and `height` are written only once every
  // check has passed.
  if (w == 0 || h == 0 || w > 0x7fffffffUL || h > 0x7fffffffUL) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::string SolutionSummary(const PlateSolution& solution) {
  // Rounded once, in the smallest unit shown, so 59.96 seconds never reads as 60.
  double ra = std::fmod(solution.rightAscension, 360.0);
  if (ra < 0) ra += 360.0;
  // Tenths of a second of time, at 15 degrees and 36000 tenths an hour: 83.822 degrees gives
  // 201173, shown as 5h 35m 17.3s. The remainder turns a value rounded up to 24h back into 0h.
  const long raTenths = std::lround(ra / 15.0 * 36000.0) % (24L * 36000);
  // Taken without its sign, which is printed separately: -0.5 degrees has 0 whole degrees and
  // would otherwise lose its minus.
  const long decSeconds = std::lround(std::fabs(solution.declination) * 3600.0);
  char position[96];
  std::snprintf(position, sizeof position, "RA %ldh %02ldm %02ld.%lds, Dec %s%ld\u00b0 %02ld\u2032 %02ld\u2033",
                raTenths / 36000, raTenths / 600 % 60, raTenths / 10 % 60, raTenths % 10,
                solution.declination < 0 ? "-" : "", decSeconds / 3600, decSeconds / 60 % 60, decSeconds % 60);
  // The field's decimals with a point in every locale.
  return std::string(position) + ", field " + FormatDecimal1(solution.fieldWidth) + "\u2032 \u00d7 " +
         FormatDecimal1(solution.fieldHeight) + "\u2032";
}
