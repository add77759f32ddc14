// The viewer on a 6000×4000 generated star field, in a real window (run
// under a display, e.g. xvfb-run). Drawing goes into an off-screen bitmap of
// the canvas's size, which is what a paint composes before it reaches the
// screen.
//
// Steady repaints redraw an unchanged view; "first" repaints come right
// after the picture's scaled copy was dropped, as after a zoom change. Open
// and slideshow step include the first repaint: that is what the user waits
// for. Each is to be read beside Viewer/DecodePng, the bare PNG decode.

#include "viewer_bench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/skyfolio_app.h"
#include "base/folders.h"
#include "base/memory_tuning.h"
#include "bench_catalogue.h"
#include "controls/picture_tools.h"
#include "support/image_rows.h"
#include "support/temp_folder.h"
#include "viewer/image_viewer_dialog.h"

namespace {

constexpr int kFirstId = 900001;
constexpr int kSecondId = 900002;
const wxSize kClient(1200, 900);

/// The toolkit, a data folder with two stored pictures and their rows; an
/// error text when any of it failed.
struct ViewerWorld {
  std::unique_ptr<TempFolder> folder;
  std::string error;
};

const ViewerWorld& World() {
  static ViewerWorld world = [] {
    ViewerWorld made;
    if (!StartBenchToolkit()) {
      made.error = "no display: run under xvfb-run";
      return made;
    }
    ReuseLargeBuffers();  // as the program runs, whatever a picture benchmark set before
    made.folder = std::make_unique<TempFolder>();
    wxGetApp().settings.dataFolder = made.folder->Path();
    wxGetApp().settings.slideShowInterval = 3;
    std::filesystem::create_directories(std::filesystem::path(made.folder->Path()) / "Images");
    const std::string& field = BenchStarFieldFile("png");
    for (int id : {kFirstId, kSecondId}) {
      ImageRecord record = RealisticImage(id);
      std::error_code error;
      if (InsertImageWithId(record, id) != 0 ||
          !std::filesystem::copy_file(field, ImageFilePath(made.folder->Path(), id), error)) {
        made.error = "cannot store the benchmark pictures";
      }
    }
    return made;
  }();
  return world;
}

bool Ready(benchmark::State& state) {
  const ViewerWorld& world = World();
  if (world.error.empty()) return true;
  state.SkipWithError(world.error.c_str());
  return false;
}

std::unique_ptr<SlotArray> IdList(std::initializer_list<int> ids) {
  auto list = std::make_unique<SlotArray>(256);
  for (int id : ids) list->AppendId(id);
  return list;
}

/// Draws the canvas as a paint does, into an off-screen bitmap.
class Screen {
 public:
  explicit Screen(wxSize size) : bitmap(size.GetWidth(), size.GetHeight(), 24), dc(bitmap) {}
  void Draw(ImageViewer* canvas) { canvas->Draw(dc); }

 private:
  wxBitmap bitmap;
  wxMemoryDC dc;
};

ImageViewerDialog* OpenViewer(std::initializer_list<int> ids) {
  auto* viewer = new ImageViewerDialog(nullptr, IdList(ids));
  viewer->SetClientSize(kClient);
  viewer->Show();
  wxYield();
  return viewer;
}

void CloseViewer(ImageViewerDialog* viewer) {
  viewer->Destroy();
  for (int i = 0; i < 3; ++i) wxTheApp->ProcessIdle();
}

void DecodePng(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string path = ImageFilePath(wxGetApp().settings.dataFolder, kFirstId);
  std::string reason;
  for (auto _ : state) {
    wxImage picture;
    if (!LoadPictureQuietly(path, picture, reason)) state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(picture.GetData());
  }
}

void Repaint(benchmark::State& state) {
  if (!Ready(state)) return;
  const float zoom = static_cast<float>(state.range(0)) / 100.0f;
  const bool first = state.range(1) != 0;
  ImageViewerDialog* viewer = OpenViewer({kFirstId});
  ImageViewer* canvas = viewer->Canvas();
  canvas->SetZoom(zoom);
  Screen screen(canvas->GetClientSize());
  screen.Draw(canvas);
  for (auto _ : state) {
    if (first) canvas->SetImage(viewer->Picture());  // drops the scaled copy
    screen.Draw(canvas);
  }
  state.SetLabel(first ? "first after a zoom change" : "steady");
  CloseViewer(viewer);
}

void PanStep(benchmark::State& state) {
  if (!Ready(state)) return;
  ImageViewerDialog* viewer = OpenViewer({kFirstId});
  ImageViewer* canvas = viewer->Canvas();
  canvas->SetZoom(static_cast<float>(state.range(0)) / 100.0f);
  Screen screen(canvas->GetClientSize());
  auto mouse = [&](wxEventType type, int x, int y, bool left) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
  };
  mouse(wxEVT_LEFT_DOWN, 500, 500, true);
  int x = 500;
  int step = -10;
  for (auto _ : state) {
    x += step;
    if (x < 100 || x > 500) step = -step;
    mouse(wxEVT_MOTION, x, 500, true);
    screen.Draw(canvas);
  }
  mouse(wxEVT_LEFT_UP, x, 500, false);
  CloseViewer(viewer);
}

// The same steady repaint through the window's own paint event, to the
// (virtual) screen: checks that the off-screen figures are the real ones.
void ScreenRepaint(benchmark::State& state) {
  if (!Ready(state)) return;
  ImageViewerDialog* viewer = OpenViewer({kFirstId});
  ImageViewer* canvas = viewer->Canvas();
  canvas->SetZoom(static_cast<float>(state.range(0)) / 100.0f);
  canvas->Refresh(false);
  canvas->Update();
  for (auto _ : state) {
    canvas->Refresh(false);
    canvas->Update();
  }
  CloseViewer(viewer);
}

void Open(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    auto* viewer = new ImageViewerDialog(nullptr, IdList({kFirstId}));
    Screen screen(viewer->Canvas()->GetClientSize());
    screen.Draw(viewer->Canvas());
    state.PauseTiming();
    CloseViewer(viewer);
    state.ResumeTiming();
  }
}

void SlideshowStep(benchmark::State& state) {
  if (!Ready(state)) return;
  ImageViewerDialog* viewer = OpenViewer({kFirstId, kSecondId});
  Screen screen(viewer->Canvas()->GetClientSize());
  for (auto _ : state) {
    viewer->SlideshowStep();
    screen.Draw(viewer->Canvas());
  }
  CloseViewer(viewer);
}

}  // namespace

void RegisterViewerBenchmarks() {
  benchmark::RegisterBenchmark("Viewer/DecodePng", DecodePng)->Unit(benchmark::kMillisecond)->Iterations(5);
  for (int first : {0, 1}) {
    for (int percent : {10, 19, 90, 100, 300}) {
      benchmark::RegisterBenchmark("Viewer/Repaint", Repaint)
          ->Args({percent, first})
          ->ArgNames({"zoom%", "first"})
          ->Unit(benchmark::kMillisecond);
    }
  }
  // 90 % is the dearest pan: the part in view is shrunk afresh at each step.
  benchmark::RegisterBenchmark("Viewer/PanStep", PanStep)
      ->Arg(100)
      ->Arg(90)
      ->ArgName("zoom%")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Viewer/ScreenRepaint", ScreenRepaint)
      ->Arg(10)
      ->Arg(100)
      ->ArgName("zoom%")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Viewer/Open", Open)->Unit(benchmark::kMillisecond)->Iterations(5);
  benchmark::RegisterBenchmark("Viewer/SlideshowStep", SlideshowStep)->Unit(benchmark::kMillisecond)->Iterations(5);
}
