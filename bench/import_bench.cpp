// The import pipeline on the benchmarks' 6000×4000 star field saved as JPEG:
// load, quarter turn, insert and PNG write in one transaction, as the main
// window does after the record dialog's Ok. Beside it, in the same run,
// ImageMagick's `convert in.jpg -rotate 90 out.png` at its defaults and with
// png:compression-level=1, and the pipeline with the toolkit's default PNG
// writer. Each reports the PNG's size as the counter MB.

#include "import_bench.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/memory_tuning.h"
#include "bench_catalogue.h"
#include "controls/picture_tools.h"
#include "db/image_store.h"
#include "main/image_files.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

void ImportPipeline(benchmark::State& state) {
  ReuseLargeBuffers();
  // 1: the toolkit's own PNG writer at its defaults, for the file size beside.
  const bool toolkitDefault = state.range(0) != 0;
  state.SetLabel(toolkitDefault ? "toolkit default PNG" : "fast PNG writer");
  const std::string& jpeg = BenchStarFieldFile("jpg");
  TempFolder data;
  std::string path;
  for (auto _ : state) {
    wxImage picture;
    std::string reason;
    if (!LoadPictureQuietly(jpeg, picture, reason)) {
      state.SkipWithError(reason.c_str());
      break;
    }
    picture = RotateQuarter(picture);
    ImageRecord record;
    record.captureDate = "2024-03-09";
    record.name = "Benchmark import";
    PictureWriter writer = [&](const std::string& target, std::string& why) {
      path = target;
      if (toolkitDefault) return picture.SaveFile(wxString::FromUTF8(target), wxBITMAP_TYPE_PNG);
      return SavePngAtomically(picture, target, why);
    };
    if (StoreImageWithPicture(record, data.Path(), writer, reason) != StoreOutcome::kStored) {
      state.SkipWithError(reason.c_str());
      break;
    }
    state.PauseTiming();
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    ImageDelete(record.id);
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
}

void ImageMagick(benchmark::State& state, const std::string& options) {
  const std::string& jpeg = BenchStarFieldFile("jpg");
  TempFolder out;
  const std::string target = out.Join("out.png");
  const std::string command = "convert " + ShellQuote(jpeg) + " -rotate 90 " + options + ShellQuote(target);
  std::string output;
  for (auto _ : state) {
    if (RunCommand(command, output) != 0) {
      state.SkipWithError("convert failed (is imagemagick installed?)");
      break;
    }
  }
  std::error_code error;
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(target, error)) / 1e6;
}

}  // namespace

void RegisterImportBenchmarks() {
  benchmark::RegisterBenchmark("Import/JpegToPng/pipeline", ImportPipeline)
      ->Arg(0)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3);
  benchmark::RegisterBenchmark("Import/JpegToPng/convertDefault", ImageMagick, std::string())
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(2);
  benchmark::RegisterBenchmark("Import/JpegToPng/convertLevel1", ImageMagick,
                               std::string("-define png:compression-level=1 "))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3);
}
