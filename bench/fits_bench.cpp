// FITS masters of a 26-megapixel camera (6248×4176), 16-bit mono and 16-bit
// three-plane colour, generated once as a linear stack looks (a dark sky
// with noise, a gradient and stars). Beside each figure of the program, in
// the same run: for opening the record dialog, cfitsio's bare read of the
// file plus one lookup-table pass to RGB; for the whole import, ImageMagick's
// `convert-im6.q16 in.fits -auto-level -depth 8 -define
// png:compression-level=1 out.png`. The PNG sizes are the counter MB. Needs a
// display for the dialog (xvfb-run).

#include "fits_bench.h"

#include <benchmark/benchmark.h>
#include <fitsio.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/memory_tuning.h"
#include "bench_catalogue.h"
#include "controls/picture_tools.h"
#include "db/image_store.h"
#include "main/image_files.h"
#include "record/image_import_dialog.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWidth = 6248;
constexpr int kHeight = 4176;

/// CPU seconds of the whole process so far, every thread and child counted:
/// on a busy machine the wall time says more about the neighbours.
double ProcessCpuSeconds() {
  double seconds = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    seconds += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  return seconds;
}

/// Adds the counter "cpu_ms": the process's CPU time per iteration.
class CpuCounter {
 public:
  explicit CpuCounter(benchmark::State& state) : state(state), start(ProcessCpuSeconds()) {}
  ~CpuCounter() {
    if (state.iterations() > 0) {
      state.counters["cpu_ms"] =
          (ProcessCpuSeconds() - start - paused) * 1000 / static_cast<double>(state.iterations());
    }
  }
  /// Leaves out what the paused part of an iteration used.
  void Pause() { pauseStart = ProcessCpuSeconds(); }
  void Resume() { paused += ProcessCpuSeconds() - pauseStart; }

 private:
  benchmark::State& state;
  double start;
  double paused = 0;
  double pauseStart = 0;
};

const char* Kind(const benchmark::State& state) { return state.range(0) ? "colour" : "mono"; }
int Planes(const benchmark::State& state) { return state.range(0) ? 3 : 1; }

/// Writes the master of `planes` planes at `path`; false on failure.
bool WriteMaster(const std::string& path, int planes) {
  int status = 0;
  fitsfile* file = nullptr;
  std::filesystem::remove(path);
  if (fits_create_diskfile(&file, path.c_str(), &status) != 0) return false;
  long axes[3] = {kWidth, kHeight, planes};
  fits_create_img(file, USHORT_IMG, planes > 1 ? 3 : 2, axes, &status);
  fits_update_key_str(file, "OBJECT", "NGC 7000", nullptr, &status);
  fits_update_key_str(file, "DATE-OBS", "2024-08-01T22:15:00", nullptr, &status);
  fits_update_key_dbl(file, "EXPTIME", 300, -6, nullptr, &status);
  fits_update_key_dbl(file, "GAIN", 100, -6, nullptr, &status);
  std::mt19937 random(7000);
  std::normal_distribution<float> noise(0, 30);
  std::vector<unsigned short> row(kWidth);
  for (int plane = 0; plane < planes; ++plane) {
    for (int y = 0; y < kHeight && status == 0; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        float value = 1200 + 300 * plane + 0.05f * x + 0.03f * y + noise(random);
        if (random() % 2000 == 0) value += 5000 + random() % 55000;
        row[x] = static_cast<unsigned short>(std::clamp(value, 0.0f, 65535.0f));
      }
      long first[3] = {1, y + 1, plane + 1};
      fits_write_pix(file, TUSHORT, first, kWidth, row.data(), &status);
    }
  }
  fits_close_file(file, &status);
  return status == 0;
}

const std::string& MasterFile(int planes) {
  static TempFolder folder;
  static std::string paths[2];
  std::string& path = paths[planes > 1 ? 1 : 0];
  if (path.empty()) {
    const std::string target = folder.Join(planes > 1 ? "colour master.fits" : "mono master.fits");
    if (WriteMaster(target, planes)) path = target;
  }
  return path;
}

bool Ready(benchmark::State& state, const std::string& path, bool display) {
  if (path.empty()) {
    state.SkipWithError("cannot write the FITS master");
    return false;
  }
  if (display && !StartBenchToolkit()) {
    state.SkipWithError("no display");
    return false;
  }
  return true;
}

/// cfitsio's read of the whole file as it is stored, then one pass through a
/// table to 8-bit RGB: the least any program showing it has to do. False
/// when cfitsio cannot read the file.
bool ReadAndTable(const std::string& path, int planes, const std::vector<std::uint8_t>& table) {
  const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
  int status = 0;
  fitsfile* file = nullptr;
  fits_open_diskfile(&file, path.c_str(), READONLY, &status);
  std::vector<unsigned short> levels(pixels * planes);
  long first[3] = {1, 1, 1};
  fits_read_pix(file, TUSHORT, first, static_cast<long>(levels.size()), nullptr, levels.data(), nullptr, &status);
  fits_close_file(file, &status);
  if (status != 0) return false;
  std::unique_ptr<std::uint8_t[]> rgb(new std::uint8_t[pixels * 3]);
  std::uint8_t* out = rgb.get();
  const std::uint8_t* t = table.data();
  if (planes == 1) {
    for (std::size_t index = 0; index < pixels; ++index, out += 3) out[0] = out[1] = out[2] = t[levels[index]];
  } else {
    const unsigned short* r = levels.data();
    const unsigned short* g = r + pixels;
    const unsigned short* b = g + pixels;
    for (std::size_t index = 0; index < pixels; ++index, out += 3) {
      out[0] = t[r[index]];
      out[1] = t[g[index]];
      out[2] = t[b[index]];
    }
  }
  benchmark::DoNotOptimize(rgb.get());
  return true;
}

void BareReadAndTable(benchmark::State& state) {
  const std::string& path = MasterFile(Planes(state));
  if (!Ready(state, path, false)) return;
  ReuseLargeBuffers();  // as the program runs
  state.SetLabel(Kind(state));
  std::vector<std::uint8_t> table(65536);
  for (std::size_t level = 0; level < table.size(); ++level) table[level] = static_cast<std::uint8_t>(level >> 8);
  // Once untimed: the file is in the page cache for every figure alike.
  ReadAndTable(path, Planes(state), table);
  CpuCounter cpu(state);
  for (auto _ : state) {
    if (!ReadAndTable(path, Planes(state), table)) {
      state.SkipWithError("cfitsio cannot read the master");
      break;
    }
  }
}

/// What the dialog's decode does on its worker: read, header, stretch and
/// the picture to show; the window's own cost is
/// RecordDialog/OpenEditWithoutPicture.
void LoadStretched(benchmark::State& state) {
  const std::string& path = MasterFile(Planes(state));
  if (!Ready(state, path, false)) return;
  ReuseLargeBuffers();
  state.SetLabel(Kind(state));
  CpuCounter cpu(state);
  for (auto _ : state) {
    wxImage picture;
    std::shared_ptr<const FitsPicture> original;
    std::string reason;
    if (!LoadFitsQuietly(path, picture, original, reason)) {
      state.SkipWithError(reason.c_str());
      break;
    }
    benchmark::DoNotOptimize(picture.GetData());
  }
}

void OpenDialog(benchmark::State& state) {
  const std::string& path = MasterFile(Planes(state));
  if (!Ready(state, path, true)) return;
  ReuseLargeBuffers();  // as the program runs
  state.SetLabel(Kind(state));
  CpuCounter cpu(state);
  for (auto _ : state) {
    ImageRecord record;
    std::unique_ptr<ImageImportDialog> dialog = OpenImportDialog(nullptr, &record, path);
    if (!dialog) {
      state.SkipWithError("the dialog refused the master");
      break;
    }
    benchmark::DoNotOptimize(dialog->GetImage().GetData());
    state.PauseTiming();
    cpu.Pause();
    dialog.reset();
    cpu.Resume();
    state.ResumeTiming();
  }
}

/// Read, stretch, and store the row and its PNG in one transaction, as an
/// import without edits does after Ok.
void Import(benchmark::State& state) {
  const std::string& path = MasterFile(Planes(state));
  // The toolkit writes the PNG: its handlers come with it.
  if (!Ready(state, path, true)) return;
  ReuseLargeBuffers();
  state.SetLabel(Kind(state));
  TempFolder data;
  std::string stored;
  CpuCounter cpu(state);
  for (auto _ : state) {
    wxImage picture;
    std::string reason;
    if (!LoadPictureQuietly(path, picture, reason)) {
      state.SkipWithError(reason.c_str());
      break;
    }
    ImageRecord record;
    record.captureDate = "2024-08-01";
    record.catalogNumbers = "NGC 7000";
    PictureWriter writer = [&](const std::string& target, std::string& why) {
      stored = target;
      return SavePngAtomically(picture, target, why);
    };
    if (StoreImageWithPicture(record, data.Path(), writer, reason) != StoreOutcome::kStored) {
      state.SkipWithError(reason.c_str());
      break;
    }
    state.PauseTiming();
    cpu.Pause();
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(stored)) / 1e6;
    ImageDelete(record.id);
    std::filesystem::remove(stored);
    cpu.Resume();
    state.ResumeTiming();
  }
}

void Convert(benchmark::State& state) {
  const std::string& path = MasterFile(Planes(state));
  if (!Ready(state, path, false)) return;
  state.SetLabel(Kind(state));
  TempFolder out;
  const std::string target = out.Join("out.png");
  const std::string command = "/usr/bin/convert-im6.q16 " + ShellQuote(path) +
                              " -auto-level -depth 8 -define png:compression-level=1 " + ShellQuote(target);
  std::string output;
  CpuCounter cpu(state);
  for (auto _ : state) {
    if (RunCommand(command, output) != 0) {
      state.SkipWithError("convert-im6.q16 failed (is imagemagick installed?)");
      break;
    }
  }
  // A colour master comes out as one grey PNG a plane (out-0.png, out-1.png...):
  // the size is all of them.
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out.Path())) bytes += entry.file_size();
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

}  // namespace

void RegisterFitsBenchmarks() {
  auto both = [](benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  both(benchmark::RegisterBenchmark("Fits/BareReadAndTable", BareReadAndTable)->MinTime(3.0));
  both(benchmark::RegisterBenchmark("Fits/LoadStretched", LoadStretched)->MinTime(3.0));
  both(benchmark::RegisterBenchmark("Fits/OpenDialog", OpenDialog)->MinTime(3.0));
  both(benchmark::RegisterBenchmark("Fits/Import", Import)->Iterations(3));
  both(benchmark::RegisterBenchmark("Fits/ConvertAutoLevel", Convert)->Iterations(3));
}
