// Plate solving: the generated 24 MP picture solved by astrometry.net with
// and without its equipment's scale, and the objects found in a field over
// the whole built-in catalogue.
//   skyfolio_solve_bench [--benchmark_filter=...]
// Aims: a solve within 6 s; the objects in a field within 5 ms.

#include <benchmark/benchmark.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>

#include "sky/object_catalogue.h"
#include "solve/field_objects.h"
#include "solve/plate_solver.h"
#include "solve/sky_index_stars.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace {

ObjectCatalogue& Loaded() {
  static ObjectCatalogue catalogue(SKYFOLIO_OBJECT_CATALOGUE);
  if (catalogue.Load() != 0) std::abort();
  return catalogue;
}

// 6000 × 4000 at 2.2″ a pixel on M 31: a 220′ × 147′ field.
const TanWcs kPointing = WcsForPointing(10.68, 41.27, 2.2, -112.0, -1, 6000, 4000);

const std::string& Picture() {
  static TempFolder folder;
  static const std::string path = [] {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    const std::string file = folder.Join("andromeda 24MP.png");
    if (!WriteTestPicture(RenderedSky(6000, 4000, StarsOnPicture(kPointing)), file)) std::abort();
    return file;
  }();
  return path;
}

void BM_SolvePicture24MP(benchmark::State& state) {
  if (!SolverAndIndexInstalled()) {
    state.SkipWithError("astrometry.net is not installed");
    return;
  }
  SolveJob job;
  job.picturePath = Picture();
  job.width = 6000;
  job.height = 4000;
  // The scale a 3.76 µm camera behind 353 mm gives: 2.2″.
  if (state.range(0) == 1) job.expectedArcsecPerPixel = 2.197;
  const SolverSetup setup = InstalledSolverSetup();
  std::atomic<bool> cancel{false};
  for (auto _ : state) {
    const SolveOutcome outcome = SolvePicture(job, setup, cancel);
    if (outcome.status != SolveStatus::kSolved) state.SkipWithError(outcome.message.c_str());
  }
  state.SetLabel(state.range(0) == 1 ? "with the equipment's scale" : "without a scale");
}
BENCHMARK(BM_SolvePicture24MP)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ObjectsInField(benchmark::State& state) {
  const std::vector<SkyObject>& objects = Loaded().Objects();
  // A wide field on the Orion Nebula: many objects, and the whole catalogue read.
  const TanWcs wcs = WcsForPointing(83.82, -5.39, 8.0, 20, -1, 6000, 4000);
  for (auto _ : state) {
    const std::vector<FieldObject> inField = ObjectsInField(wcs, objects);
    benchmark::DoNotOptimize(MainObject(wcs, inField));
  }
  state.SetLabel(std::to_string(objects.size()) + " objects");
}
BENCHMARK(BM_ObjectsInField)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
