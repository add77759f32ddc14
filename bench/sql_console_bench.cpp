// The SQL console against the bare client library on the same statement.

#include "sql_console_bench.h"

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <chrono>
#include <string>

#include "bench_catalogue.h"
#include "db/catalogue_db.h"
#include "prefs/sql_console.h"

namespace {

const std::string kStatement = "select * from image";

bool Prepare(benchmark::State& state, int rows) {
  if (FillImageRows(rows) == 0) return true;
  state.SkipWithError("cannot fill the catalogue");
  return false;
}

// The console's whole run and the release of its result, so that both sides
// leave the memory as they found it (a result kept across the other side's
// turn would make the allocator favour one of them).
long ConsoleRunOnce(SqlConsole& console) {
  ConsoleRun run = console.Run(kStatement);
  long rows = run.failed ? -1 : static_cast<long>(console.Result().RowCount());
  console.ClearResult();
  return rows;
}

// Both, side by side in every iteration (taking turns at going first), so
// that a busy machine slows both alike: the ratio is the figure to watch.
void ConsoleOverRawBenchmark(benchmark::State& state, int rows) {
  if (!Prepare(state, rows)) return;
  using Clock = std::chrono::steady_clock;
  SqlConsole console;
  Clock::duration raw{}, run{};
  bool rawFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      bool runRaw = (turn == 0) == rawFirst;
      Clock::time_point start = Clock::now();
      long listed = runRaw ? RawStoreAndFetch(kStatement) : ConsoleRunOnce(console);
      (runRaw ? raw : run) += Clock::now() - start;
      if (listed != rows) {
        state.SkipWithError("the statement failed or gave the wrong number of rows");
        return;
      }
    }
    rawFirst = !rawFirst;
  }
  auto milliseconds = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["raw_ms"] = milliseconds(raw);
  state.counters["console_ms"] = milliseconds(run);
  state.counters["ratio"] = milliseconds(run) / milliseconds(raw);
}

}  // namespace

void RegisterSqlConsoleBenchmarks(int rows) {
  benchmark::RegisterBenchmark(("SqlConsoleOverRaw/rows:" + std::to_string(rows)).c_str(), ConsoleOverRawBenchmark,
                               rows)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(3.0);
}
