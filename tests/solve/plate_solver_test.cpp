/*
 * Runs SolvePicture from a picture file to its outcome, with the installed solver where there is
 * one and with small shell scripts in its place for failures. The fixture gives each test its own
 * folder, and the solver's working files go to a subfolder of it, so a test can check that nothing
 * is left behind. Real solves are compared with the pointing the picture was rendered from.
 * Cancelling and timeouts are also checked through /proc, where a surviving process would still
 * show its command line.
 */
#include "solve/plate_solver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "solve/sky_index_stars.h"
#include "solve/solve_field.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace {

class PlateSolver : public ::testing::Test {
 protected:
  void SetUp() override {
    // Image handlers are registered for the whole process, so they are added only if an earlier
    // test has not done so.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    setup = InstalledSolverSetup();
    // The solver's working folders go here, where the test can see them.
    std::filesystem::create_directory(folder.Join("work"));
    setup.temporaryFolder = folder.Join("work");
  }

  // Pictures and scripts lie one level up, in the fixture's folder, so they do not count here.
  bool WorkFolderEmpty() const { return std::filesystem::is_empty(folder.Join("work")); }

  // A picture of the real sky at a known pointing.
  SolveJob Render(const std::string& name, const TanWcs& wcs, bool mirror = false) {
    wxImage picture = RenderedSky(wcs.imageWidth, wcs.imageHeight, StarsOnPicture(wcs));
    // Mirror(true) swaps left and right. Width and height stay the same, so the job's size below
    // still holds.
    if (mirror) picture = picture.Mirror(true);
    SolveJob job;
    job.picturePath = folder.Join(name);
    EXPECT_TRUE(WriteTestPicture(picture, job.picturePath));
    job.width = wcs.imageWidth;
    job.height = wcs.imageHeight;
    return job;
  }

  std::string WriteScript(const std::string& name, const std::string& body) {
    const std::string path = folder.Join(name);
    // The temporary stream is closed at the end of this statement. A script still open for writing
    // could not be executed.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }

  TempFolder folder;
  SolverSetup setup;
  // Set by the test's thread while SolvePicture runs in another, hence atomic. Each test gets a
  // new fixture, so it starts false again.
  std::atomic<bool> cancel{false};
};

// Whether any process still running names `text` on its command line.
bool ProcessMentions(const std::string& text) {
  // With an error code, a /proc that cannot be opened gives an empty loop, not an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    // Entries that are not processes, and processes that end meanwhile, leave the line empty and
    // are skipped below.
    std::ifstream status(entry.path() / "stat");
    std::string stat;
    std::getline(status, stat);
    // A zombie has ended; only its parent's bookkeeping is left.
    const std::size_t close = stat.rfind(')');
    // The line reads like "123 (name) S ...". The name may itself hold spaces or brackets, so the
    // last bracket is the one that ends it, and the state letter stands two characters after it.
    if (close == std::string::npos || stat.substr(close + 2, 1) == "Z") continue;
    std::ifstream commandLine(entry.path() / "cmdline", std::ios::binary);
    // The arguments are separated by zero bytes, so the file is read whole as binary. The text
    // must lie within one argument to be found.
    std::string arguments((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
    if (arguments.find(text) != std::string::npos) return true;
  }
  return false;
}

// The position may be off by one arc-minute, the scale and field width by 1 percent and the
// orientation by half a degree. An ASSERT here leaves only this function; the calling test goes
// on.
void ExpectSolvedAs(const SolveOutcome& outcome, double ra, double dec, double scale, double orientation, int parity) {
  ASSERT_EQ(outcome.status, SolveStatus::kSolved) << outcome.message;
  const PlateSolution& solution = outcome.solution;
  EXPECT_LT(AngularDistance(solution.rightAscension, solution.declination, ra, dec) * 60, 1.0);
  EXPECT_NEAR(solution.arcsecPerPixel, scale, scale * 0.01);
  // Angles that differ by whole turns are equal: 247.9 against -112 differs by 359.9, which
  // remainder() turns into -0.1.
  double turn = std::remainder(solution.orientation - orientation, 360.0);
  EXPECT_LT(std::fabs(turn), 0.5) << solution.orientation;
  EXPECT_EQ(solution.parity, parity);
  EXPECT_NEAR(solution.fieldWidth, scale * solution.wcs.imageWidth / 60, scale * solution.wcs.imageWidth / 60 * 0.01);
  EXPECT_NE(solution.wcsHeader.find("CTYPE1  = 'RA---TAN'"), std::string::npos) << solution.wcsHeader;
  // The header kept is the one our arithmetic reads: the centre pixel is the centre.
  double centreRa = 0;
  double centreDec = 0;
  // Pixels count from 1, so the centre of 3000 columns is 1500.5.
  PixelToSky(solution.wcs, (solution.wcs.imageWidth + 1) / 2.0, (solution.wcs.imageHeight + 1) / 2.0, centreRa,
             centreDec);
  EXPECT_LT(AngularDistance(centreRa, centreDec, solution.rightAscension, solution.declination) * 3600, 1.0);
}

}  // namespace

TEST_F(PlateSolver, SolvesAPictureOfTheSky) {
  if (!SolverAndIndexInstalled()) GTEST_SKIP() << "astrometry.net is not installed";
  const TanWcs wcs = WcsForPointing(83.82, -5.39, 8.0, 37.0, -1, 3000, 2000);
  SolveJob job = Render("orion field.png", wcs);
  ExpectSolvedAs(SolvePicture(job, setup, cancel), 83.82, -5.39, 8.0, 37.0, -1);
  EXPECT_TRUE(WorkFolderEmpty());

  // The same picture mirrored is the sky seen the other way round.
  job = Render("orion mirrored.png", wcs, true);
  const SolveOutcome mirrored = SolvePicture(job, setup, cancel);
  ASSERT_EQ(mirrored.status, SolveStatus::kSolved) << mirrored.message;
  EXPECT_EQ(mirrored.solution.parity, 1);
  EXPECT_LT(AngularDistance(mirrored.solution.rightAscension, mirrored.solution.declination, 83.82, -5.39) * 60, 1.0);
  EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(PlateSolver, SolvesA24MegapixelPictureWithItsEquipmentsScale) {
  if (!SolverAndIndexInstalled()) GTEST_SKIP() << "astrometry.net is not installed";
  const TanWcs wcs = WcsForPointing(10.68, 41.27, 2.2, -112.0, -1, 6000, 4000);
  SolveJob job = Render("andromeda.png", wcs);
  // The hint is about 5 percent above the true 2.2, so it has to serve as a range and not as an
  // exact value.
  job.expectedArcsecPerPixel = 2.3;
  ExpectSolvedAs(SolvePicture(job, setup, cancel), 10.68, 41.27, 2.2, -112.0, -1);
  EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(PlateSolver, AFieldTooSmallIsNotTried) {
  setup.smallestFieldArcmin = 60.0;
  // The solver is never run: a missing program would say otherwise.
  setup.solveFieldProgram = WriteScript("solve-field", "touch \"$0.ran\"; exit 1");
  setup.wcsinfoProgram = setup.solveFieldProgram;
  SolveJob job;
  job.picturePath = folder.Join("small.png");
  job.width = 1600;
  job.height = 1200;
  // The longer side decides: 1600 × 0.53 / 60 is about 14.1', well under 60'. The picture file is
  // never written, so the refusal must come before it is read.
  job.expectedArcsecPerPixel = 0.53;
  const SolveOutcome outcome = SolvePicture(job, setup, cancel);
  EXPECT_EQ(outcome.status, SolveStatus::kFieldTooSmall);
  EXPECT_EQ(outcome.message,
            "This picture's field, about 14\u2032, is smaller than the installed sky index covers (60\u2032 and up).");
  EXPECT_FALSE(std::filesystem::exists(setup.solveFieldProgram + ".ran"));
}

TEST_F(PlateSolver, ABlankPictureIsNotSolved) {
  if (!SolverAndIndexInstalled()) GTEST_SKIP() << "astrometry.net is not installed";
  SolveJob job;
  job.picturePath = folder.Join("blank.png");
  ASSERT_TRUE(WriteTestPicture(RenderedSky(1500, 1000, {}), job.picturePath));
  job.width = 1500;
  job.height = 1000;
  const SolveOutcome outcome = SolvePicture(job, setup, cancel);
  // A solver that ends normally without a match is reported apart from one that fails.
  EXPECT_EQ(outcome.status, SolveStatus::kNotSolved);
  EXPECT_EQ(outcome.message,
            "The stars of this picture matched no part of the sky index, so where it points is not known.");
  EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(PlateSolver, ACancelledSolveLeavesNoProcessAndNoFile) {
  if (!SolverAndIndexInstalled()) GTEST_SKIP() << "astrometry.net is not installed";
  // Without a scale the solver searches every index: long enough to cancel.
  const TanWcs wcs = WcsForPointing(250.4, -60.0, 3.0, 10, 1, 6000, 4000);
  const SolveJob job = Render("cancelled.png", wcs);
  // Written by the solving thread and read only after join().
  SolveOutcome outcome;
  std::thread solving([&] { outcome = SolvePicture(job, setup, cancel); });
  // Wait until the solver is at work, with its files in place.
  const auto started = std::chrono::steady_clock::now();
  while (WorkFolderEmpty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The folder fills before the solver is surely running, so a little more time is given.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The solver is told its working folder on the command line, so searching for that path finds
  // it.
  ASSERT_TRUE(ProcessMentions(setup.temporaryFolder));
  const auto cancelled = std::chrono::steady_clock::now();
  cancel = true;
  solving.join();
  const auto took = std::chrono::steady_clock::now() - cancelled;
  EXPECT_EQ(outcome.status, SolveStatus::kCancelled) << outcome.message;
  // The time includes stopping the solver and removing its files, since SolvePicture returns only
  // to the join.
  EXPECT_LT(took, std::chrono::milliseconds(500));
  EXPECT_FALSE(ProcessMentions(setup.temporaryFolder));
  EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(PlateSolver, ASolverThatCrashesOrHangsIsReported) {
  SolveJob job;
  job.picturePath = folder.Join("any.png");
  job.width = 100;
  job.height = 100;
  // Both programs have to exist, or the setup would be reported as missing before the solver
  // script is run.
  setup.wcsinfoProgram = WriteScript("wcsinfo", "exit 0");

  // $$ is the shell's own process id, so the script ends itself by signal 11.
  setup.solveFieldProgram = WriteScript("crashing-solver", "kill -SEGV $$");
  SolveOutcome outcome = SolvePicture(job, setup, cancel);
  EXPECT_EQ(outcome.status, SolveStatus::kSolverFailed);
  EXPECT_EQ(outcome.message, "The plate solver stopped unexpectedly (signal 11).");

  setup.solveFieldProgram = WriteScript("failing-solver", "echo broken >&2; exit 3");
  outcome = SolvePicture(job, setup, cancel);
  // An exit code other than 0 counts as a failure of the solver, and the message gives the code,
  // not what the script wrote to its error output.
  EXPECT_EQ(outcome.status, SolveStatus::kSolverFailed);
  EXPECT_EQ(outcome.message, "The plate solver failed (exit code 3).");

  // A hanging solver, and a child of it that would outlive it.
  setup.solveFieldProgram = WriteScript("hanging-solver", "sleep 600 & sleep 600");
  setup.timeout = std::chrono::milliseconds(300);
  const auto started = std::chrono::steady_clock::now();
  outcome = SolvePicture(job, setup, cancel);
  // The scripts would sleep for ten minutes, so returning within two seconds shows that the 300 ms
  // limit stopped the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(outcome.status, SolveStatus::kSolverFailed);
  EXPECT_EQ(outcome.message, "The plate solver did not finish in time and was stopped.");
  // The shell running the script has the script's path among its arguments, so it would be found
  // if it were still alive.
  EXPECT_FALSE(ProcessMentions(setup.solveFieldProgram));
  EXPECT_TRUE(WorkFolderEmpty());

  // An answer that is no solution.
  setup.solveFieldProgram = WriteScript("lying-solver", "exit 0");
  outcome = SolvePicture(job, setup, cancel);
  // Exit code 0 alone is not taken as success: the script wrote no solution.
  EXPECT_EQ(outcome.status, SolveStatus::kNotSolved);
}

TEST_F(PlateSolver, WithoutTheSolverItSaysWhatToInstall) {
  setup.solveFieldProgram = folder.Join("no-such-solve-field");
  SolveJob job;
  // The job is empty, so the missing program must be noticed before the picture is looked at.
  const SolveOutcome outcome = SolvePicture(job, setup, cancel);
  EXPECT_EQ(outcome.status, SolveStatus::kSolverMissing);
  EXPECT_EQ(outcome.message, kSolverMissingMessage);
  EXPECT_FALSE(SolverInstalled(setup));
}
