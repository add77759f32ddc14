// The main window's gallery on a catalogue whose every row has its
// thumbnail, in a real window (run under a display, e.g. xvfb-run). Drawing
// goes into an off-screen bitmap of the gallery's size, which is what a
// paint composes before it reaches the screen.
//
// First screen: after the list's refresh (statement and row model, timed
// apart as refresh_ms), the gallery told of the new rows and its first paint
// with no thumbnail decoded yet, which is what the user waits for after a
// search. Scroll step: one grid row down and the paint that follows, which
// draws the row that came into view (the toolkit moves the rest), its
// thumbnails decoded then; the slowest step is reported beside the mean, and
// full_ms is the mean of a paint of the whole view at the same place.

#include "gallery_bench.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/skyfolio_app.h"
#include "base/folders.h"
#include "bench_catalogue.h"
#include "main/gallery_ctrl.h"
#include "main/image_list_model.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"
#include "thumbs/thumbnail_cache.h"

namespace fs = std::filesystem;

namespace {

const wxSize kClient(1200, 900);

/// The thumbnails' data folder; every id of the catalogue gets one. They
/// are links to one file: the disk holds one thumbnail, the cache decodes
/// each afresh all the same.
struct GalleryWorld {
  std::unique_ptr<TempFolder> folder;
  std::string thumbnail;
  std::string error;
};

GalleryWorld& World() {
  static GalleryWorld world = [] {
    GalleryWorld made;
    if (!StartBenchToolkit()) {
      made.error = "no display: run under xvfb-run";
      return made;
    }
    made.folder = std::make_unique<TempFolder>();
    fs::create_directories(fs::path(ThumbnailFilePath(made.folder->Path(), 1)).parent_path());
    // A thumbnail as the program makes them: 320 px on the longer side.
    made.thumbnail = made.folder->Join("thumbnail.jpg");
    if (!WriteTestPicture(StarField(320, 213), made.thumbnail)) made.error = "cannot write the thumbnail";
    return made;
  }();
  return world;
}

bool GiveEveryRowAThumbnail(const GalleryWorld& world) {
  for (int id : ImageIds()) {
    const fs::path path = ThumbnailFilePath(world.folder->Path(), id);
    std::error_code error;
    if (fs::exists(path, error)) continue;
    fs::create_hard_link(world.thumbnail, path, error);
    if (error && !fs::copy_file(world.thumbnail, path, error)) return false;
  }
  return true;
}

bool Prepare(benchmark::State& state, int rows) {
  GalleryWorld& world = World();
  if (!world.error.empty()) {
    state.SkipWithError(world.error.c_str());
    return false;
  }
  if (FillImageRows(rows) != 0 || !GiveEveryRowAThumbnail(world)) {
    state.SkipWithError("cannot fill the catalogue and its thumbnails");
    return false;
  }
  return true;
}

/// A frame holding one gallery over its own model and cache.
struct GalleryWindow {
  explicit GalleryWindow(const std::string& dataFolder) : thumbnails(std::make_unique<ThumbnailCache>(dataFolder)) {
    frame = new wxFrame(nullptr, wxID_ANY, "gallery");
    gallery = new wxGalleryCtrl(frame, wxID_ANY, model, *thumbnails);
    frame->SetClientSize(kClient);
    frame->Show();
    wxYield();
  }
  ~GalleryWindow() {
    frame->Destroy();
    for (int i = 0; i < 3; ++i) wxTheApp->ProcessIdle();
  }
  void Draw() { gallery->DrawTiles(dc); }

  ImageListModel model;
  std::unique_ptr<ThumbnailCache> thumbnails;
  wxFrame* frame = nullptr;
  wxGalleryCtrl* gallery = nullptr;
  wxBitmap bitmap{kClient.GetWidth(), kClient.GetHeight(), 24};
  wxMemoryDC dc{bitmap};
};

void GalleryFirstScreen(benchmark::State& state, int rows) {
  if (!Prepare(state, rows)) return;
  const std::string& folder = World().folder->Path();
  using Clock = std::chrono::steady_clock;
  Clock::duration refresh{};
  long tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<GalleryWindow>(folder);
    const Clock::time_point start = Clock::now();
    const int loaded = window->model.Load("");
    refresh += Clock::now() - start;
    if (loaded != 0) {
      state.SkipWithError("the list statement failed");
      break;
    }
    state.ResumeTiming();
    window->gallery->ShowModelRows();
    window->Draw();
    state.PauseTiming();
    const GalleryGrid& grid = window->gallery->Grid();
    tiles = static_cast<long>(grid.columns) * (kClient.GetHeight() / grid.cellHeight + 1);
    window.reset();
    state.ResumeTiming();
  }
  state.counters["listed"] = static_cast<double>(rows);
  state.counters["tiles_in_view"] = static_cast<double>(tiles);
  state.counters["refresh_ms"] =
      std::chrono::duration<double, std::milli>(refresh).count() / static_cast<double>(state.iterations());
}

void GalleryScrollStep(benchmark::State& state, int rows) {
  if (!Prepare(state, rows)) return;
  GalleryWindow window(World().folder->Path());
  if (window.model.Load("") != 0) {
    state.SkipWithError("the list statement failed");
    return;
  }
  window.gallery->ShowModelRows();
  window.Draw();
  using Clock = std::chrono::steady_clock;
  Clock::duration slowest{}, full{};
  const auto lastRow = static_cast<size_t>(window.gallery->Grid().RowCount(window.model.RowCount()));
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    // Down one row at a time; back to the top at the end, with the
    // thumbnails there decoded again by then.
    if (!window.gallery->ScrollRows(1) || window.gallery->GetVisibleRowsEnd() >= lastRow) {
      window.gallery->ScrollToRow(0);
    }
    // The strip one row high at the bottom that the scroll uncovered.
    const int rowHeight = window.gallery->Grid().cellHeight;
    window.gallery->DrawTiles(window.dc, wxRect(0, kClient.GetHeight() - rowHeight, kClient.GetWidth(), rowHeight));
    slowest = std::max(slowest, Clock::now() - start);
    state.PauseTiming();
    const Clock::time_point wholeStart = Clock::now();
    window.Draw();
    full += Clock::now() - wholeStart;
    state.ResumeTiming();
  }
  state.counters["full_ms"] =
      std::chrono::duration<double, std::milli>(full).count() / static_cast<double>(state.iterations());
  state.counters["slowest_ms"] = std::chrono::duration<double, std::milli>(slowest).count();
  state.counters["cache_mb"] = static_cast<double>(window.thumbnails->BytesHeld()) / (1 << 20);
}

}  // namespace

void RegisterGalleryBenchmarks(int rows) {
  const std::string size = "/rows:" + std::to_string(rows);
  benchmark::RegisterBenchmark(("GalleryFirstScreen" + size).c_str(), GalleryFirstScreen, rows)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(10);
  benchmark::RegisterBenchmark(("GalleryScrollStep" + size).c_str(), GalleryScrollStep, rows)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(300);
}
