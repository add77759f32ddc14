// The program's start on catalogues of 0 to 1,000,000 rows beside a bare
// start, each a process of its own, and the memory they hold once the
// window shows its rows.
//   skyfolio_start_bench [ROWS...]        (under a display: xvfb-run)
// The bare start is the least any start can be: the embedded server started
// with the program's options, a connection, the rows counted and a frame
// with an empty virtual list painted. The program's start is the program's
// own start-up (settings file, icons, update script, tidy of the Images
// folder, main window) until its list has painted its first rows. Figures
// are medians of seven runs of each, taking turns; the resident size is the
// process's once the list holds the ids of all its rows.
//
// Internal modes, run by the driver:
//   skyfolio_start_bench --fill DATA_FOLDER ROWS
//   skyfolio_start_bench --program WORK_FOLDER
//   skyfolio_start_bench --bare DATA_FOLDER

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "base/memory_tuning.h"
#include "base/program_thread.h"
#include "base/utf8_locale.h"
#include "bench_catalogue.h"
#include "db/catalogue_db.h"
#include "main/main_frame.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int kRuns = 7;

long long MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Runs the event loop until `list` has painted its rows (the generic list
// draws them in an inner window, the one it scrolls), then reports the moment
// of that paint and the resident size on stdout.
void ReportFirstPaint(wxListCtrl* list) {
  static long long paintedAt = 0;
  list->GetTargetWindow()->Bind(wxEVT_PAINT, [](wxPaintEvent& event) {
    event.Skip();
    if (paintedAt == 0) paintedAt = MonotonicMicroseconds();
  });
  const long long deadline = MonotonicMicroseconds() + 60 * 1000000LL;
  // An empty catalogue shows a hint in the list's place: its window on
  // screen is the start's end then.
  if (!list->IsShown()) {
    while (!wxGetTopLevelParent(list)->IsShownOnScreen() && MonotonicMicroseconds() < deadline) {
      wxTheApp->Yield(true);
    }
    paintedAt = MonotonicMicroseconds();
  }
  while (paintedAt == 0 && MonotonicMicroseconds() < deadline) wxTheApp->Yield(true);
  std::printf("painted %lld rss %ld\n", paintedAt, ResidentKilobytes());
  std::fflush(stdout);
}

// The resident size once the list holds all its rows, then closes.
void ReportSettled(wxFrame* frame, const std::function<bool()>& settled) {
  const long long deadline = MonotonicMicroseconds() + 60 * 1000000LL;
  while (!settled() && MonotonicMicroseconds() < deadline) wxTheApp->Yield(true);
  std::printf("settled rss %ld\n", ResidentKilobytes());
  std::fflush(stdout);
  frame->CallAfter([frame] { frame->Close(true); });
}

class ProgramProbe : public SkyfolioApp {
 public:
  bool OnInit() override {
    if (!SkyfolioApp::OnInit()) return false;
    auto* frame = dynamic_cast<MainFrame*>(GetTopWindow());
    if (!frame) return false;
    ReportFirstPaint(frame->ImageList());
    // The ids of the rows after the first page come once those are painted.
    ReportSettled(frame, [frame] { return !frame->ListModel().HasMoreRows(); });
    return true;
  }
};

class BareProbe : public wxApp {
 public:
  explicit BareProbe(std::string dataFolder) : dataFolder(std::move(dataFolder)) {}
  bool OnInit() override {
    std::string errorText;
    if (DbConnect(dataFolder, errorText) != 0) {
      std::fprintf(stderr, "%s\n", errorText.c_str());
      return false;
    }
    ResultSet count = DbQuery("select count(*) from image");
    if (!count.Next()) return false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(50, 50), wxSize(1000, 700));
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL);
    for (const char* heading : {"Id", "Fav", "Date", "Type", "Name", "Const", "Keywords"}) list->AppendColumn(heading);
    list->SetItemCount(0);
    frame->Show();
    ReportFirstPaint(list);
    ReportSettled(frame, [] { return true; });
    return true;
  }
  int OnExit() override {
    DbClose();
    return wxApp::OnExit();
  }

 private:
  std::string dataFolder;
};

int RunApp(wxApp* app, const char* self) {
  int argc = 1;
  char* argv[] = {const_cast<char*>(self), nullptr};
  wxApp::SetInstance(app);
  return wxEntry(argc, argv);
}

// Runs this program with `arguments`; the elapsed microseconds from just
// before the start to its report, and the resident size it reported.
bool TimeChild(const std::vector<std::string>& arguments, const std::string& folder, long long& elapsed,
               long& residentKb) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const long long start = MonotonicMicroseconds();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  close(pipeEnds[0]);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(child, &status, 0);
  long long painted = 0;
  long paintedKb = 0;
  if (std::sscanf(output.c_str(), "painted %lld rss %ld settled rss %ld", &painted, &paintedKb, &residentKb) != 3) {
    return false;
  }
  elapsed = painted - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program's working folder as the user's: settings file naming the
// data folder, the icons and the update script.
int PrepareWorkFolder(const std::string& work, const std::string& data) {
  std::ofstream(fs::path(work) / "Skyfolio.ini") << "[GENERAL]\nDataFolder=" << data << "\n";
  std::error_code error;
  fs::create_directory_symlink(SKYFOLIO_RESOURCE_DIR, fs::path(work) / "Resources", error);
  if (!error) fs::copy_file(SKYFOLIO_UPDATE_SCRIPT, fs::path(work) / "SkyfolioUpdate.sql", error);
  if (error) {
    std::fprintf(stderr, "cannot prepare '%s': %s\n", work.c_str(), error.message().c_str());
    return 1;
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Drive(const std::vector<int>& sizes) {
  const char* base = std::getenv("SKYFOLIO_BENCH_DIR");
  const fs::path root = fs::path(base && *base ? base : fs::temp_directory_path().string()) / "skyfolio-start-bench";
  fs::remove_all(root);
  std::printf("%10s %12s %12s %7s %12s %12s\n", "rows", "program_ms", "bare_ms", "ratio", "program_MB", "bare_MB");
  double emptyProgramMb = -1;
  for (int rows : sizes) {
    const fs::path work = root / ("rows-" + std::to_string(rows));
    const fs::path data = work / "data";
    fs::create_directories(data);
    std::string errorText;
    if (CreateBenchCatalogue(data.string(), errorText) != 0) {
      std::fprintf(stderr, "cannot make the catalogue: %s\n", errorText.c_str());
      return 1;
    }
    long long ignored = 0;
    long ignoredKb = 0;
    {
      // The fill prints nothing, so it "fails" to report: only its exit counts.
      std::vector<std::string> fill = {"skyfolio_start_bench", "--fill", data.string(), std::to_string(rows)};
      TimeChild(fill, work.string(), ignored, ignoredKb);
    }
    if (PrepareWorkFolder(work.string(), data.string()) != 0) return 1;
    std::vector<double> program, bare, programMb, bareMb;
    for (int run = 0; run < kRuns; ++run) {
      for (int turn = 0; turn < 2; ++turn) {
        const bool runProgram = (turn == 0) == (run % 2 == 0);
        long long elapsed = 0;
        long residentKb = 0;
        const std::vector<std::string> arguments =
            runProgram ? std::vector<std::string>{"skyfolio_start_bench", "--program", work.string()}
                       : std::vector<std::string>{"skyfolio_start_bench", "--bare", data.string()};
        if (!TimeChild(arguments, work.string(), elapsed, residentKb)) {
          std::fprintf(stderr, "a start at %d rows failed\n", rows);
          return 1;
        }
        (runProgram ? program : bare).push_back(elapsed / 1000.0);
        (runProgram ? programMb : bareMb).push_back(residentKb / 1024.0);
      }
    }
    const double programMedian = Median(program);
    const double bareMedian = Median(bare);
    std::printf("%10d %12.1f %12.1f %7.2f %12.1f %12.1f\n", rows, programMedian, bareMedian, programMedian / bareMedian,
                Median(programMb), Median(bareMb));
    if (rows == 0) emptyProgramMb = Median(programMb);
    if (rows > 0 && emptyProgramMb >= 0) {
      const double extraBytes = (Median(programMb) - emptyProgramMb) * 1024 * 1024;
      std::printf(
          "%10s resident beyond the empty catalogue: %.1f MB = %.1f bytes a row (allowed: 16 a row + 20 MB "
          "= %.1f MB)\n",
          "", extraBytes / 1048576, extraBytes / rows, (16.0 * rows + 20 * 1048576) / 1048576);
    }
    std::fflush(stdout);
  }
  fs::remove_all(root);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ReuseLargeBuffers();
  UseUtf8Characters();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunOnProgramThread([&]() -> int {
    if (arguments.size() == 3 && arguments[0] == "--fill") {
      std::string errorText;
      if (DbConnect(arguments[1], errorText) != 0) {
        std::fprintf(stderr, "%s\n", errorText.c_str());
        return 1;
      }
      const int result = FillImageRowsBySequence(std::atoi(arguments[2].c_str()));
      DbClose();
      return result;
    }
    if (arguments.size() == 2 && arguments[0] == "--program") return RunApp(new ProgramProbe, argv[0]);
    if (arguments.size() == 2 && arguments[0] == "--bare") return RunApp(new BareProbe(arguments[1]), argv[0]);
    std::vector<int> sizes;
    for (const std::string& argument : arguments) sizes.push_back(std::atoi(argument.c_str()));
    if (sizes.empty()) sizes = {0, 10000, 100000, 1000000};
    return Drive(sizes);
  });
}
