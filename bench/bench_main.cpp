// Runs the benchmarks on one catalogue, smallest size first, so the catalogue
// only ever grows between them.
//   skyfolio_bench [--benchmark_filter=...]   (the viewer's under a display: xvfb-run)   (SKYFOLIO_BENCH_DIR: where the
//   catalogue is made)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "base/memory_tuning.h"
#include "base/program_thread.h"
#include "bench_catalogue.h"
#include "big_list_bench.h"
#include "catalogue_export_bench.h"
#include "fits_bench.h"
#include "gallery_bench.h"
#include "image_store_bench.h"
#include "import_bench.h"
#include "main_list_bench.h"
#include "picture_bench.h"
#include "record_dialog_bench.h"
#include "sky_bench.h"
#include "sql_console_bench.h"
#include "thumbnail_bench.h"
#include "viewer_bench.h"

namespace {

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (int rows : kBenchCatalogueSizes) {
    RegisterImageStoreBenchmarks(rows);
    RegisterMainListBenchmarks(rows);
    RegisterBigListBenchmarks(rows);
    RegisterGalleryBenchmarks(rows);
    RegisterSqlConsoleBenchmarks(rows);
    RegisterThumbnailListBenchmarks(rows);
    // Ten thousand rows, each with its picture, are the export's case.
    if (rows == kBenchCatalogueSizes[0]) RegisterCatalogueExportBenchmarks(rows);
  }
  // The largest catalogue once more, on a MariaDB server beside the embedded one.
  RegisterServerListBenchmarks(kBenchCatalogueSizes[std::size(kBenchCatalogueSizes) - 1]);
  RegisterPictureBenchmarks();
  RegisterViewerBenchmarks();
  RegisterRecordDialogBenchmarks();
  RegisterImportBenchmarks();
  RegisterThumbnailBenchmarks();
  RegisterFitsBenchmarks();
  RegisterSkyBenchmarks();
  // Last: its million rows are made by a statement of their own, and every
  // benchmark after it would have to trim them first.
  RegisterBigListBenchmarks(1000000);
  std::string errorText;
  if (OpenBenchCatalogue(errorText) != 0) {
    std::fprintf(stderr, "cannot open the benchmark catalogue: %s\n", errorText.c_str());
    CloseBenchCatalogue();
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseBenchCatalogue();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // As the program starts: the allocator's settings come before any thread,
  // and the work runs on the program's own thread.
  ReuseLargeBuffers();
  return RunOnProgramThread([&] { return RunBenchmarks(argc, argv); });
}
