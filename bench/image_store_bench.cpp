// Throughput of the image record store on catalogues of realistic size.

#include "image_store_bench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_catalogue.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "db/sql_text.h"

namespace {

// Enough distinct inputs that the loop does not replay a handful of cached rows.
constexpr std::size_t kInputCount = 4096;

bool Prepare(benchmark::State& state, int rows) {
  if (FillImageRows(rows) == 0) return true;
  state.SkipWithError("cannot fill the catalogue");
  return false;
}

/// A random sample of existing rows' positions, the same in every run.
std::vector<int> SampleSerials(int rows) {
  std::mt19937 random(20240615);
  std::uniform_int_distribution<int> serial(1, rows);
  std::vector<int> serials(kInputCount);
  for (int& s : serials) s = serial(random);
  return serials;
}

// Each insert commits on its own, as the program's add command does.
void ImageInsertThroughput(benchmark::State& state, int rows) {
  if (!Prepare(state, rows)) return;
  const int maxIdBefore = ImageMaxId();
  std::vector<ImageRecord> records;
  records.reserve(kInputCount);
  for (std::size_t i = 0; i < kInputCount; ++i) records.push_back(RealisticImage(rows + 1 + static_cast<int>(i)));
  std::size_t next = 0;
  for (auto _ : state) {
    ImageRecord& record = records[next++ % kInputCount];
    if (ImageInsert(record) != 0) {
      state.SkipWithError("insert failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  // Leave the catalogue at its size for the benchmarks that follow.
  DbExecute(FormatSql("delete from image where id>%d", {maxIdBefore}));
}

void ImageSelectById(benchmark::State& state, int rows) {
  if (!Prepare(state, rows)) return;
  std::vector<int> ids = ImageIds();
  std::mt19937 random(7);
  std::vector<int> sample(kInputCount);
  for (int& id : sample) id = ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random)];
  std::size_t next = 0;
  ImageRecord record;
  for (auto _ : state) {
    record.id = sample[next++ % kInputCount];
    if (ImageSelect(record) != 0) {
      state.SkipWithError("select failed");
      break;
    }
    benchmark::DoNotOptimize(record);
  }
  state.SetItemsProcessed(state.iterations());
}

// The name-lookup field asks for catalogue numbers that the catalogue holds...
void ImageLookupFound(benchmark::State& state, int rows) {
  if (!Prepare(state, rows)) return;
  std::vector<std::string> numbers;
  for (int serial : SampleSerials(rows)) numbers.push_back(RealisticImage(serial).catalogNumbers.str());
  std::size_t next = 0;
  std::string name, constellation;
  for (auto _ : state) {
    ImageLookupByCatalogNumbers(numbers[next++ % kInputCount], name, constellation);
    benchmark::DoNotOptimize(name);
  }
  state.SetItemsProcessed(state.iterations());
}

// ...and, while the user is still typing, numbers that it does not.
void ImageLookupMissing(benchmark::State& state, int rows) {
  if (!Prepare(state, rows)) return;
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < kInputCount; ++i) numbers.push_back("NGC " + std::to_string(8000 + i));
  std::size_t next = 0;
  std::string name, constellation;
  for (auto _ : state) {
    ImageLookupByCatalogNumbers(numbers[next++ % kInputCount], name, constellation);
    benchmark::DoNotOptimize(name);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

void RegisterImageStoreBenchmarks(int rows) {
  const std::string suffix = "/rows:" + std::to_string(rows);
  // Wall-clock time: an insert waits for its commit to reach the disk, and
  // the server does part of its work on threads of its own.
  auto timed = [](benchmark::internal::Benchmark* benchmark) {
    return benchmark->Unit(benchmark::kMicrosecond)->UseRealTime();
  };
  timed(benchmark::RegisterBenchmark(("ImageInsert" + suffix).c_str(), ImageInsertThroughput, rows))->MinTime(2.0);
  timed(benchmark::RegisterBenchmark(("ImageSelect" + suffix).c_str(), ImageSelectById, rows));
  timed(benchmark::RegisterBenchmark(("ImageLookupByCatalogNumbers/found" + suffix).c_str(), ImageLookupFound, rows));
  timed(
      benchmark::RegisterBenchmark(("ImageLookupByCatalogNumbers/missing" + suffix).c_str(), ImageLookupMissing, rows));
}
