/*
 * Runs a solve queue against shell scripts that take the place of the solving programs, and checks
 * what it reports when a solve crashes, hangs, succeeds or is cancelled. Each test makes the
 * scripts first, builds the queue from their setup, then polls for results that arrive in the
 * background. The work folder must be empty at the end, however the solves ended.
 */
#include "solve/solve_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_folder.h"

namespace {

// A stand-in for solve-field that crashes, hangs or answers with a prepared
// solution, as the picture's name asks; wcsinfo is the real one when
// installed, else a stand-in that reports fixed figures.
class FakeSolver {
 public:
  FakeSolver() {
    const TanWcs wcs = WcsForPointing(83.8221, -5.3911, 1.0, 30, -1, 6000, 4000);
    std::ofstream(folder.Join("solution.wcs"), std::ios::binary) << WcsHeaderFile(wcs);
    // The loop keeps the argument after --dir as the output folder and the last argument as the
    // picture, so the picture must come last on the command line. kill -SEGV $$ ends the shell by
    // a signal instead of an exit code.
    setup.solveFieldProgram = Script("solve-field",
                                     "previous=; dir=; last=\n"
                                     "for a; do [ \"$previous\" = --dir ] && dir=$a; previous=$a; last=$a; done\n"
                                     "case \"$last\" in\n"
                                     "  *crash*) kill -SEGV $$ ;;\n"
                                     "  *hang*) sleep 600 ;;\n"
                                     "  *) cp '" +
                                         folder.Join("solution.wcs") +
                                         "' \"$dir/picture.wcs\" ;;\n"
                                         "esac\n");
    // These figures match the header written above and must change with it: 6000 pixels of 1
    // arcsecond are 100 arcminutes, 4000 are 66.67.
    setup.wcsinfoProgram = Script("wcsinfo",
                                  "echo ra_center 83.8221; echo dec_center -5.3911; echo orientation 30;"
                                  "echo pixscale 1; echo parity -1; echo fieldw 100; echo fieldh 66.67;"
                                  "echo fieldunits arcminutes");
    std::filesystem::create_directory(folder.Join("work"));
    setup.temporaryFolder = folder.Join("work");
    setup.timeout = std::chrono::milliseconds(500);
  }

  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = folder.Join(name);
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }

  SolveTask Task(int id, const std::string& name) {
    SolveTask task;
    task.imageId = id;
    // Nothing is created at this path; the script looks only at the name, and "orion" falls
    // through to the branch that copies the solution.
    task.job.picturePath = "/pictures/" + name + ".png";
    task.job.width = 6000;
    task.job.height = 4000;
    return task;
  }

  TempFolder folder;
  SolverSetup setup;
};

// Waits for `count` results, collecting them.
std::vector<SolveResult> WaitForResults(SolveQueue& queue, std::size_t count, std::chrono::seconds limit) {
  std::vector<SolveResult> all;
  const auto end = std::chrono::steady_clock::now() + limit;
  // When time runs out the results so far are returned, so callers check the size before indexing.
  // Batches are taken whole, so there can also be more than `count`.
  while (all.size() < count && std::chrono::steady_clock::now() < end) {
    for (SolveResult& result : queue.TakeResults()) all.push_back(std::move(result));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return all;
}

ObjectCatalogue& Catalogue() {
  static ObjectCatalogue catalogue(SKYFOLIO_OBJECT_CATALOGUE);
  return catalogue;
}

}  // namespace

TEST(SolveQueue, ACrashingOrHangingSolverIsReportedAndTheQueueGoesOn) {
  FakeSolver fake;
  SolveQueue queue(fake.setup, Catalogue());
  std::atomic<int> notified{0};
  queue.SetNotify([&] { ++notified; });
  queue.Add(fake.Task(1, "crash"));
  queue.Add(fake.Task(2, "hang"));
  queue.Add(fake.Task(3, "orion"));
  queue.Add(fake.Task(3, "orion"));  // already waiting: not twice
  const std::vector<SolveResult> results = WaitForResults(queue, 3, std::chrono::seconds(20));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].task.imageId, 1);
  EXPECT_EQ(results[0].outcome.status, SolveStatus::kSolverFailed);
  EXPECT_EQ(results[0].outcome.message, "The plate solver stopped unexpectedly (signal 11).");
  EXPECT_EQ(results[1].task.imageId, 2);
  EXPECT_EQ(results[1].outcome.status, SolveStatus::kSolverFailed);
  EXPECT_EQ(results[1].outcome.message, "The plate solver did not finish in time and was stopped.");
  EXPECT_EQ(results[2].task.imageId, 3);
  ASSERT_EQ(results[2].outcome.status, SolveStatus::kSolved) << results[2].outcome.message;
  EXPECT_DOUBLE_EQ(results[2].outcome.solution.orientation, 30);
  EXPECT_FALSE(results[2].inField.empty());
  ASSERT_GE(results[2].mainObject, 0);
  EXPECT_EQ(DisplayDesignation(results[2].inField[results[2].mainObject].object->designations.front()), "NGC 1976");
  // Together with the exact count of three, this is where a second copy of task 3 would show.
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_GE(notified.load(), 9);
  EXPECT_TRUE(std::filesystem::is_empty(fake.folder.Join("work")));
}

TEST(SolveQueue, CancelEndsTheRunningSolveAndDropsTheWaiting) {
  FakeSolver fake;
  // Far longer than the waits below, so only the cancel can end the hanging solve in time.
  fake.setup.timeout = std::chrono::seconds(60);
  SolveQueue queue(fake.setup, Catalogue());
  queue.Add(fake.Task(1, "hang"));
  queue.Add(fake.Task(2, "orion"));
  queue.Add(fake.Task(3, "orion"));
  const auto start = std::chrono::steady_clock::now();
  while (queue.RunningImage() != 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The running solve counts as pending too: one running and two waiting.
  EXPECT_EQ(queue.Pending(), 3u);
  const auto cancelled = std::chrono::steady_clock::now();
  queue.CancelAll();
  const std::vector<SolveResult> results = WaitForResults(queue, 1, std::chrono::seconds(5));
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::milliseconds(500));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome.status, SolveStatus::kCancelled);
  // Leaves time for a late result of task 2 or 3 to turn up before checking that there is none.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_TRUE(queue.TakeResults().empty());
  EXPECT_TRUE(std::filesystem::is_empty(fake.folder.Join("work")));
}
