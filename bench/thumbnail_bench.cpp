// Thumbnails: what making one adds to the import of a 24 MP picture, the
// background pass beside the bare decode and shrink, and the main list's
// first column at 10,000 and 100,000 rows (its first screen after a
// refresh, a scroll step, the cache's bytes and the resident memory); and
// the list's paint handler while background work runs: the thumbnail pass,
// a folder import, a plate solve.

#include "thumbnail_bench.h"

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/skyfolio_app.h"
#include "archive/archive_import.h"
#include "archive/archive_picture.h"
#include "base/folders.h"
#include "base/memory_tuning.h"
#include "bench_catalogue.h"
#include "controls/picture_tools.h"
#include "db/image_store.h"
#include "main/catalogue_list_ctrl.h"
#include "main/image_files.h"
#include "main/main_frame.h"
#include "solve/plate_solver.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"
#include "thumbs/thumbnail_folder.h"
#include "thumbs/thumbnail_maker.h"
#include "thumbs/thumbnail_pass.h"
#include "thumbs/thumbnail_rules.h"
#include "thumbs/thumbnails.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration total, benchmark::IterationCount iterations) {
  return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(iterations);
}

// The process's processor time: the pass's thread runs at a lower
// priority, so on a busy machine its wall time says more about the others.
Clock::duration ProcessCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// This thread's processor time: what the paint handler itself costs, when
// other programs take turns on the processors meanwhile.
Clock::duration ThreadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The import's store step as the main window runs it, with and without the
// thumbnail, side by side (taking turns at going first) on the same picture.
void ThumbnailImportShare(benchmark::State& state) {
  ReuseLargeBuffers();
  wxImage field;
  std::string reason;
  if (!LoadPictureQuietly(BenchStarFieldFile("png"), field, reason)) {
    state.SkipWithError(reason.c_str());
    return;
  }
  TempFolder data;
  Clock::duration plain{}, withThumbnail{};
  bool plainFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runPlain = (turn == 0) == plainFirst;
      ImageRecord record;
      record.captureDate = "2024-03-09";
      record.name = "Benchmark import";
      PictureWriter writer = [&](const std::string& path, std::string& why) {
        if (runPlain) return SavePngAtomically(field, path, why);
        return WritePictureWithThumbnail(field, path, ThumbnailFilePath(data.Path(), record.id), why);
      };
      const Clock::time_point start = Clock::now();
      const StoreOutcome outcome = StoreImageWithPicture(record, data.Path(), writer, reason);
      (runPlain ? plain : withThumbnail) += Clock::now() - start;
      if (outcome != StoreOutcome::kStored) {
        state.SkipWithError(reason.c_str());
        return;
      }
      ImageDelete(record.id);
      DeletePictureFiles(data.Path(), record.id, reason);
    }
    plainFirst = !plainFirst;
  }
  state.counters["plain_ms"] = Milliseconds(plain, state.iterations());
  state.counters["thumbnail_ms"] = Milliseconds(withThumbnail, state.iterations());
  state.counters["ratio"] = Milliseconds(withThumbnail, state.iterations()) / Milliseconds(plain, state.iterations());
}

// A data folder whose Images hold `count` copies of the 24 MP field.
void FillPictures(const std::string& dataFolder, int count) {
  fs::create_directories(fs::path(dataFolder) / kImagesFolderName);
  for (int id = 1; id <= count; ++id) fs::copy_file(BenchStarFieldFile("png"), ImageFilePath(dataFolder, id));
}

// The pass over four 24 MP pictures beside the bare decode and shrink of
// each, taking turns; the pass's thumbnails are removed after each run.
void ThumbnailPassOverBare(benchmark::State& state) {
  ReuseLargeBuffers();
  constexpr int kPictures = 4;
  TempFolder data;
  FillPictures(data.Path(), kPictures);
  Clock::duration bare{}, pass{}, bareCpu{}, passCpu{};
  bool bareFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runBare = (turn == 0) == bareFirst;
      const Clock::time_point start = Clock::now();
      const Clock::duration startCpu = ProcessCpuTime();
      if (runBare) {
        for (int id = kPictures; id >= 1; --id) {
          wxImage picture;
          std::string reason;
          if (!LoadPictureQuietly(ImageFilePath(data.Path(), id), picture, reason)) {
            state.SkipWithError(reason.c_str());
            return;
          }
          benchmark::DoNotOptimize(MakeThumbnail(picture).GetData());
        }
        bare += Clock::now() - start;
        bareCpu += ProcessCpuTime() - startCpu;
      } else {
        std::atomic<bool> done{false};
        {
          // Told on the pass's own thread: no event loop needed here.
          ThumbnailPass running(data.Path(), [](std::function<void()> call) { call(); });
          running.SetProgressHandler([&](long left) {
            if (left == 0) done = true;
          });
          running.Start();
          while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pass += Clock::now() - start;
        passCpu += ProcessCpuTime() - startCpu;
        if (ThumbnailIdsIn(data.Path()).size() != kPictures) {
          state.SkipWithError("the pass did not make every thumbnail");
          return;
        }
        fs::remove_all(ThumbnailFolderPath(data.Path()));
      }
    }
    bareFirst = !bareFirst;
  }
  state.counters["bare_ms"] = Milliseconds(bare, state.iterations()) / kPictures;
  state.counters["pass_ms"] = Milliseconds(pass, state.iterations()) / kPictures;
  state.counters["ratio"] = Milliseconds(pass, state.iterations()) / Milliseconds(bare, state.iterations());
  state.counters["bare_cpu_ms"] = Milliseconds(bareCpu, state.iterations()) / kPictures;
  state.counters["pass_cpu_ms"] = Milliseconds(passCpu, state.iterations()) / kPictures;
  state.counters["cpu_ratio"] = Milliseconds(passCpu, state.iterations()) / Milliseconds(bareCpu, state.iterations());
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// One thumbnail file for every row: hard links to copies of one real
// thumbnail of the star field, so 100,000 rows cost no 1.5 GB of disk; each
// is still read and decoded on its own. A file takes some 65,000 links at
// most: a fresh copy serves each block of rows.
bool GiveEveryRowAThumbnail(const std::string& dataFolder, std::string& reason) {
  constexpr int kLinksPerCopy = 50000;
  const std::string first = JoinPath(dataFolder, "thumbnail-0.jpg");
  std::string jpeg;
  if (!fs::exists(first)) {
    wxImage field;
    if (!LoadPictureQuietly(BenchStarFieldFile("jpg"), field, reason)) return false;
    if (!EncodeThumbnail(MakeThumbnail(field), jpeg) || !WriteFileAtomically(first, jpeg, reason)) return false;
  }
  fs::create_directories(ThumbnailFolderPath(dataFolder));
  int linked = 0;
  for (int id : ImageIds()) {
    const std::string source = JoinPath(dataFolder, "thumbnail-" + std::to_string(linked++ / kLinksPerCopy) + ".jpg");
    std::error_code error;
    if (!fs::exists(source, error)) fs::copy_file(first, source, error);
    const std::string path = ThumbnailFilePath(dataFolder, id);
    if (fs::exists(path, error)) continue;
    fs::create_hard_link(source, path, error);
    if (error) {
      reason = "Cannot link '" + path + "': " + error.message();
      return false;
    }
  }
  return true;
}

struct ListWindow {
  MainFrame* frame = nullptr;
  wxCatalogueListCtrl* list = nullptr;
  ~ListWindow() {
    if (frame) {
      frame->Destroy();
      wxYield();
    }
  }
};

bool OpenList(benchmark::State& state, int rows, ListWindow& window, bool thumbnails = true) {
  if (!StartBenchToolkit()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
  }
  std::string reason;
  if (FillImageRows(rows) != 0 || !GiveEveryRowAThumbnail(BenchDataFolder(), reason)) {
    state.SkipWithError(reason.empty() ? "cannot fill the catalogue" : reason.c_str());
    return false;
  }
  wxGetApp().settings = AppSettings();
  wxGetApp().settings.dataFolder = BenchDataFolder();
  wxGetApp().settings.view.thumbnailsInList = thumbnails;
  window.frame = new MainFrame();
  window.frame->SetClientSize(1000, 800);
  window.frame->Show();
  window.list = static_cast<wxCatalogueListCtrl*>(window.frame->ImageList());
  for (int i = 0; i < 50 && !window.list->IsShownOnScreen(); ++i) wxYield();
  return true;
}

// The paint handler of the list's rows, run at once: the rows have a window
// of their own inside the list control, the tallest of its children (the
// other is the header).
void Paint(wxCatalogueListCtrl* list) {
  wxWindow* rows = nullptr;
  for (wxWindow* child : list->GetChildren()) {
    if (!rows || child->GetSize().GetHeight() > rows->GetSize().GetHeight()) rows = child;
  }
  if (!rows) return;
  rows->Refresh(false);
  rows->Update();
}

bool ScreenComplete(wxCatalogueListCtrl* list) {
  const long top = list->GetTopItem();
  const long last = std::min<long>(list->GetItemCount() - 1, top + list->GetCountPerPage() - 1);
  for (long row = top; row <= last; ++row) {
    if (list->OnGetItemImage(row) == 0) return false;
  }
  return true;
}

// From the refresh until every row on screen shows its thumbnail, on rows
// not shown before (a jump further down after each refresh), so the cache
// has none of them; the refresh itself is counted apart.
void ListFirstScreen(benchmark::State& state, int rows) {
  ListWindow window;
  if (!OpenList(state, rows, window)) return;
  long page = 0;
  const long perPage = std::max(1, window.list->GetCountPerPage());
  const long pages = window.list->GetItemCount() / perPage;
  Clock::duration refresh{}, shown{}, shownCpu{};
  for (auto _ : state) {
    const long target = (++page * 37 % std::max(1L, pages)) * perPage;
    const Clock::time_point start = Clock::now();
    window.frame->RefreshImageList(false);
    const Clock::time_point refreshed = Clock::now();
    const Clock::duration refreshedCpu = ProcessCpuTime();
    window.list->EnsureVisible(std::min<long>(target + perPage - 1, window.list->GetItemCount() - 1));
    Paint(window.list);
    while (!ScreenComplete(window.list)) {
      wxYield();
      Paint(window.list);
    }
    refresh += refreshed - start;
    shown += Clock::now() - refreshed;
    shownCpu += ProcessCpuTime() - refreshedCpu;
  }
  state.counters["rows_on_screen"] = static_cast<double>(perPage);
  state.counters["refresh_ms"] = Milliseconds(refresh, state.iterations());
  state.counters["after_refresh_ms"] = Milliseconds(shown, state.iterations());
  state.counters["after_refresh_cpu_ms"] = Milliseconds(shownCpu, state.iterations());
}

// One row down, repainted: the paint handler's time, thumbnails decoding
// meanwhile as a scroll makes them.
void ListScrollStep(benchmark::State& state, int rows) {
  ListWindow window;
  // 0: the list without thumbnails, for the cost beside.
  const bool thumbnails = state.range(0) != 0;
  state.SetLabel(thumbnails ? "thumbnails" : "no thumbnails");
  if (!OpenList(state, rows, window, thumbnails)) return;
  Paint(window.list);
  for (auto _ : state) {
    if (window.list->GetTopItem() + window.list->GetCountPerPage() >= window.list->GetItemCount()) {
      state.PauseTiming();
      window.list->EnsureVisible(0);
      state.ResumeTiming();
    }
    window.list->ScrollLines(1);
    Paint(window.list);
    state.PauseTiming();
    wxYield();
    state.ResumeTiming();
  }
}

// Every row scrolled through a page at a time, each page painted and its
// thumbnails decoded: the cache's bytes and the growth of resident memory.
void ListScrollAllMemory(benchmark::State& state, int rows) {
  ListWindow window;
  if (!OpenList(state, rows, window)) return;
  for (int i = 0; i < 10; ++i) wxYield();
  const long before = ResidentBytes();
  std::size_t mostHeld = 0;
  for (auto _ : state) {
    const long perPage = std::max(1, window.list->GetCountPerPage());
    for (long row = 0; row < window.list->GetItemCount(); row += perPage) {
      window.list->EnsureVisible(std::min<long>(row + perPage - 1, window.list->GetItemCount() - 1));
      Paint(window.list);
      wxYield();
      mostHeld = std::max(mostHeld, window.frame->Thumbnails().Cache().BytesHeld());
    }
  }
  state.counters["cache_MB"] = static_cast<double>(mostHeld) / (1 << 20);
  state.counters["resident_growth_MB"] = static_cast<double>(ResidentBytes() - before) / (1 << 20);
}

// The paint handler while the pass makes thumbnails of 24 MP pictures.
// The paint handler, one row down each time, while `busy` says the
// background work still runs: its slowest wall and processor times.
void PaintWhileBusy(benchmark::State& state, ListWindow& window, const std::function<bool()>& busy,
                    const std::function<void()>& between = {}) {
  double slowest = 0, slowestCpu = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const Clock::duration startCpu = ThreadCpuTime();
    window.list->ScrollLines(1);
    Paint(window.list);
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    slowestCpu = std::max(slowestCpu, std::chrono::duration<double, std::milli>(ThreadCpuTime() - startCpu).count());
    state.PauseTiming();
    wxYield();
    if (between) between();
    if (!busy()) state.SkipWithError("the work ended before the measurement did; give it more to do");
    state.ResumeTiming();
  }
  state.counters["slowest_paint_ms"] = slowest;
  state.counters["slowest_paint_cpu_ms"] = slowestCpu;
}

void ListPaintDuringPass(benchmark::State& state) {
  ListWindow window;
  if (!OpenList(state, kBenchCatalogueSizes[0], window)) return;
  TempFolder data;
  FillPictures(data.Path(), 4);
  std::atomic<bool> done{false};
  ThumbnailPass pass(data.Path(), [](std::function<void()> call) { call(); });
  pass.SetProgressHandler([&](long left) {
    if (left == 0) done = true;
  });
  pass.Start();
  PaintWhileBusy(state, window, [&] { return !done; });
}

// A folder import of 24 MP JPEGs as the import command runs it: the
// workers prepare the pictures on every core while this thread stores the
// rows between two paints. Its rows are removed after.
void ListPaintDuringFolderImport(benchmark::State& state) {
  ListWindow window;
  if (!OpenList(state, kBenchCatalogueSizes[0], window)) return;
  TempFolder data;
  std::vector<ArchiveItem> items(12);
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].sourcePath = BenchStarFieldFile("jpg");
    items[i].shownPath = "field " + std::to_string(i) + ".jpg";
    items[i].record.captureDate = "2024-03-09";
    items[i].record.name = "Benchmark import";
    items[i].sourceHash = "bench-" + std::to_string(i);  // each one new to the catalogue
  }
  std::vector<int> stored;
  {
    ArchiveImport import(std::move(items), data.Path(), {}, PrepareArchivePicture,
                         ArchiveImport::WorkersForThisMachine());
    bool more = true;
    PaintWhileBusy(
        state, window, [&] { return more; }, [&] { more = import.StoreNext(std::chrono::milliseconds(15)); });
    stored = import.Summary().storedIds;
  }
  for (int id : stored) ImageDelete(id);
}

// astrometry.net working on the 24 MP star field in its own processes; the
// field is nowhere on the sky, so it searches until cancelled.
void ListPaintDuringSolve(benchmark::State& state) {
  const SolverSetup setup = InstalledSolverSetup();
  if (!SolverInstalled(setup)) {
    state.SkipWithError("astrometry.net is not installed");
    return;
  }
  ListWindow window;
  if (!OpenList(state, kBenchCatalogueSizes[0], window)) return;
  SolveJob job;
  job.picturePath = BenchStarFieldFile("png");
  job.width = 6000;
  job.height = 4000;
  std::atomic<bool> cancel{false}, running{true};
  std::thread solver([&] {
    SolvePicture(job, setup, cancel);
    running = false;
  });
  // The picture's decode and shrink come first, then the search.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  PaintWhileBusy(state, window, [&] { return running.load(); });
  cancel = true;
  solver.join();
}

}  // namespace

void RegisterThumbnailBenchmarks() {
  benchmark::RegisterBenchmark("Thumbnail/ImportShare24MP", ThumbnailImportShare)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(6);
  benchmark::RegisterBenchmark("Thumbnail/PassOverBareDecodeAndShrink", ThumbnailPassOverBare)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3);
  benchmark::RegisterBenchmark("Thumbnail/ListPaintDuringPass", ListPaintDuringPass)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(60);
  benchmark::RegisterBenchmark("Background/ListPaintDuringFolderImport", ListPaintDuringFolderImport)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(120);
  benchmark::RegisterBenchmark("Background/ListPaintDuringSolve", ListPaintDuringSolve)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(120);
}

void RegisterThumbnailListBenchmarks(int rows) {
  const std::string size = "/rows:" + std::to_string(rows);
  benchmark::RegisterBenchmark(("ThumbnailList/FirstScreen" + size).c_str(), ListFirstScreen, rows)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(20);
  benchmark::RegisterBenchmark(("ThumbnailList/ScrollStep" + size).c_str(), ListScrollStep, rows)
      ->Arg(1)
      ->Arg(0)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(200);
  if (rows == kBenchCatalogueSizes[std::size(kBenchCatalogueSizes) - 1]) {
    benchmark::RegisterBenchmark(("ThumbnailList/ScrollAllMemory" + size).c_str(), ListScrollAllMemory, rows)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
}
