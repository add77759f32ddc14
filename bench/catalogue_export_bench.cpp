// The export of a whole catalogue with its pictures copied (as onto another
// file system) against its peer: `cp -r` of the same Images folder plus the
// raw select of every row.

#include "catalogue_export_bench.h"

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "bench_catalogue.h"
#include "db/catalogue_db.h"
#include "support/process.h"
#include "transfer/catalogue_transfer.h"

namespace fs = std::filesystem;

namespace {

// A small picture's worth of bytes (about 3 KB, like a thumbnail-sized PNG).
std::string PictureBytes(int id) {
  std::string bytes(3000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(id)) & 0xFF);
  return bytes;
}

// Writes the pictures that are missing; gives the ones it wrote.
std::vector<std::string> MakePictures() {
  std::vector<std::string> made;
  fs::create_directories(fs::path(BenchDataFolder()) / "Images");
  for (int id : ImageIds()) {
    std::string path = ImageFilePath(BenchDataFolder(), id);
    if (fs::exists(path)) continue;
    std::ofstream(path, std::ios::binary) << PictureBytes(id);
    made.push_back(path);
  }
  return made;
}

bool Peer(const fs::path& out, long rows) {
  fs::create_directories(out);
  std::string output;
  std::string command = "cp -r " + ShellQuote((fs::path(BenchDataFolder()) / "Images").string()) + " " +
                        ShellQuote((out / "Images").string());
  return RunCommand(command, output) == 0 && RawStoreAndFetch("select * from image order by id") == rows;
}

bool Export(const fs::path& out, long rows) {
  ExportOptions options;
  options.forceCopies = true;
  ExportSummary summary;
  std::string errorText;
  return ExportCatalogue(DbHandle(), BenchDataFolder(), out.string(), options, summary, errorText) == 0 &&
         summary.images == rows && summary.picturesCopied == rows;
}

// Both side by side in every iteration, taking turns at going first, so a
// busy machine slows both alike: the ratio is the figure to watch.
void ExportOverCopyBenchmark(benchmark::State& state, int rows) {
  if (FillImageRows(rows) != 0) {
    state.SkipWithError("cannot fill the catalogue");
    return;
  }
  std::vector<std::string> made = MakePictures();
  fs::path work =
      fs::path(BenchDataFolder()).parent_path() / (fs::path(BenchDataFolder()).filename().string() + "-export");
  using Clock = std::chrono::steady_clock;
  Clock::duration peer{}, exported{};
  bool peerFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      bool runPeer = (turn == 0) == peerFirst;
      fs::path out = work / (runPeer ? "peer" : "export");
      Clock::time_point start = Clock::now();
      bool ok = runPeer ? Peer(out, rows) : Export(out, rows);
      (runPeer ? peer : exported) += Clock::now() - start;
      state.PauseTiming();
      fs::remove_all(out);
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the export or its peer failed");
        break;
      }
    }
    peerFirst = !peerFirst;
  }
  fs::remove_all(work);
  for (const std::string& path : made) fs::remove(path);
  auto milliseconds = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["peer_ms"] = milliseconds(peer);
  state.counters["export_ms"] = milliseconds(exported);
  state.counters["ratio"] = milliseconds(exported) / milliseconds(peer);
}

}  // namespace

void RegisterCatalogueExportBenchmarks(int rows) {
  benchmark::RegisterBenchmark(("CatalogueExport/copies_over_cp_and_select/" + std::to_string(rows)).c_str(),
                               ExportOverCopyBenchmark, rows)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(4);
}
