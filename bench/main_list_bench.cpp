// The main window's list refresh against the bare cost of the statement
// that fetched every listed row whole, as the list once did.
//
// A refresh builds the filter condition and fetches the ids of the listed
// rows into the list's row model; the virtual list control then only learns
// the row count and asks for the cells it paints, which the model reads a
// page at a time (see big_list_bench.cpp for that, in a window). The id
// fetch is measured here without a window.

#include "main_list_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "base/text_util.h"
#include "bench_catalogue.h"
#include "db/catalogue_db.h"
#include "main/filter_clause.h"
#include "main/image_list_model.h"
#include "sky/object_catalogue.h"

namespace {

struct ListFilter {
  const char* label;
  FilterControlValues values;
};

ListFilter NoFilter() { return {"none", {}}; }

ListFilter LikeFilter() {
  ListFilter filter{"like", {}};
  filter.values.name = "Nebula";
  return filter;
}

bool Prepare(benchmark::State& state, int rows) {
  if (FillImageRows(rows) == 0) return true;
  state.SkipWithError("cannot fill the catalogue");
  return false;
}

// What RefreshImageList does apart from telling the list its row count and
// writing the status text. A new model every time, so that its first fill
// and its release are counted too.
long ListRefresh(const FilterControlValues& values) {
  ImageListModel model;
  if (model.Load(BuildFilterClause(values, nullptr)) != 0) return -1;
  benchmark::DoNotOptimize(model);
  return static_cast<long>(model.RowCount());
}

void RawListQueryBenchmark(benchmark::State& state, int rows, ListFilter filter) {
  if (!Prepare(state, rows)) return;
  const std::string sql = ImageListStatement(BuildFilterClause(filter.values, nullptr));
  long listed = 0;
  for (auto _ : state) {
    if ((listed = RawStoreAndFetch(sql)) < 0) {
      state.SkipWithError("the list statement failed");
      break;
    }
  }
  state.counters["listed"] = static_cast<double>(listed);
}

void ListRefreshBenchmark(benchmark::State& state, int rows, ListFilter filter) {
  if (!Prepare(state, rows)) return;
  long listed = 0;
  for (auto _ : state) {
    if ((listed = ListRefresh(filter.values)) < 0) {
      state.SkipWithError("the list statement failed");
      break;
    }
  }
  state.counters["listed"] = static_cast<double>(listed);
}

// Both, side by side in every iteration (taking turns at going first), so
// that a busy machine slows both alike: the ratio is the figure to watch.
void RefreshOverRawBenchmark(benchmark::State& state, int rows, ListFilter filter) {
  if (!Prepare(state, rows)) return;
  using Clock = std::chrono::steady_clock;
  const std::string sql = ImageListStatement(BuildFilterClause(filter.values, nullptr));
  Clock::duration raw{}, refresh{};
  bool rawFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      bool runRaw = (turn == 0) == rawFirst;
      Clock::time_point start = Clock::now();
      long listed = runRaw ? RawStoreAndFetch(sql) : ListRefresh(filter.values);
      (runRaw ? raw : refresh) += Clock::now() - start;
      if (listed < 0) {
        state.SkipWithError("the list statement failed");
        return;
      }
    }
    rawFirst = !rawFirst;
  }
  auto milliseconds = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["raw_ms"] = milliseconds(raw);
  state.counters["refresh_ms"] = milliseconds(refresh);
  state.counters["ratio"] = milliseconds(refresh) / milliseconds(raw);
}

// The same side by side on a catalogue held by a MariaDB server over the
// loopback interface: the refresh and the raw statement share the server
// connection, which stands in for the embedded one meanwhile.
void ServerRefreshOverRawBenchmark(benchmark::State& state, int rows, ListFilter filter) {
  std::string errorText;
  MYSQL* server = BenchServerConnection(errorText);
  if (!server) {
    state.SkipWithError(errorText.c_str());
    return;
  }
  MYSQL* embedded = DbExchangeHandle(server);
  RefreshOverRawBenchmark(state, rows, filter);
  DbExchangeHandle(embedded);
}

// The window's lookup of the objects a name text names, on a catalogue
// loaded beforehand as the program's stays loaded after its first search.
FilterControlValues WithNameObjects(FilterControlValues values) {
  static ObjectCatalogue catalogue(SKYFOLIO_OBJECT_CATALOGUE);
  if (NameSeeksObjects(values.name)) {
    for (const SkyObject* object : catalogue.ObjectsNamed(TrimWhite(values.name))) {
      if (values.nameObjects.size() > kNameObjectsMaxCount) break;
      values.nameObjects.push_back(object->designations);
    }
  }
  return values;
}

// What the window's Search does with the list, in its two steps: the
// first page of ids and their rows, which it paints; then, once they are
// on screen, the ids of the other rows. Adds each step's time to `times`.
struct SearchTimes {
  std::chrono::steady_clock::duration firstRows{}, whole{};
};

long WindowSearch(const FilterControlValues& values, SearchTimes& times) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  ImageListModel model;
  if (model.LoadFirstRows(BuildFilterClause(values, nullptr), ImageListModel::kColumnDate, true) != 0) return -1;
  if (model.RowCount() > 0) benchmark::DoNotOptimize(model.CellText(0, ImageListModel::kColumnName));
  const Clock::time_point painted = Clock::now();
  if (model.LoadRemainingRows() != 0) return -1;
  times.firstRows += painted - start;
  times.whole += Clock::now() - start;
  return static_cast<long>(model.RowCount());
}

// The name filter that also finds the named objects' numbers beside the
// plain name filter of the same text, side by side as above; the lookup is
// part of the timed refresh. Measured as the window's Search does it (to
// the first rows and whole), and as the id statement of all listed rows
// alone, which is the heaviest part of the whole.
void NameObjectsOverNameBenchmark(benchmark::State& state, int rows, std::string name) {
  if (!Prepare(state, rows)) return;
  FilterControlValues plain;
  plain.name = name;
  if (WithNameObjects(plain).nameObjects.empty()) {
    state.SkipWithError("the object catalogue names no such object");
    return;
  }
  using Clock = std::chrono::steady_clock;
  SearchTimes plainSearch, objectsSearch;
  Clock::duration plainIds{}, objectsIds{};
  long plainListed = 0, objectsListed = 0;
  bool plainFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runPlain = (turn == 0) == plainFirst;
      long listed = runPlain ? WindowSearch(plain, plainSearch) : WindowSearch(WithNameObjects(plain), objectsSearch);
      (runPlain ? plainListed : objectsListed) = listed;
      const Clock::time_point start = Clock::now();
      long idsListed = runPlain ? ListRefresh(plain) : ListRefresh(WithNameObjects(plain));
      (runPlain ? plainIds : objectsIds) += Clock::now() - start;
      if (listed < 0 || idsListed != listed) {
        state.SkipWithError("the list statement failed");
        return;
      }
    }
    plainFirst = !plainFirst;
  }
  auto milliseconds = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  auto counters = [&](const std::string& prefix, Clock::duration plainTime, Clock::duration objectsTime) {
    state.counters[prefix + "name_ms"] = milliseconds(plainTime);
    state.counters[prefix + "objects_ms"] = milliseconds(objectsTime);
    state.counters[prefix + "ratio"] = milliseconds(objectsTime) / milliseconds(plainTime);
  };
  counters("", plainSearch.whole, objectsSearch.whole);
  counters("first_", plainSearch.firstRows, objectsSearch.firstRows);
  counters("ids_", plainIds, objectsIds);
  state.counters["name_listed"] = static_cast<double>(plainListed);
  state.counters["objects_listed"] = static_cast<double>(objectsListed);
}

}  // namespace

void RegisterServerListBenchmarks(int rows) {
  const ListFilter filter = NoFilter();
  benchmark::RegisterBenchmark(
      ("ServerListRefreshOverRaw/rows:" + std::to_string(rows) + "/filter:" + filter.label).c_str(),
      ServerRefreshOverRawBenchmark, rows, filter)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(3.0);
}

void RegisterMainListBenchmarks(int rows) {
  const std::string size = "/rows:" + std::to_string(rows);
  for (const ListFilter& filter : {NoFilter(), LikeFilter()}) {
    const std::string suffix = size + "/filter:" + filter.label;
    // Wall-clock time: the server does part of its work on threads of its own.
    for (auto* benchmark : {
             benchmark::RegisterBenchmark(("RawListQuery" + suffix).c_str(), RawListQueryBenchmark, rows, filter),
             benchmark::RegisterBenchmark(("ListRefresh" + suffix).c_str(), ListRefreshBenchmark, rows, filter),
         }) {
      benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark(("ListRefreshOverRaw" + suffix).c_str(), RefreshOverRawBenchmark, rows, filter)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(3.0);
  }
  if (rows == kBenchCatalogueSizes[0]) {
    benchmark::RegisterBenchmark(("ListRefreshNameObjectsOverName" + size + "/name:Andromeda").c_str(),
                                 NameObjectsOverNameBenchmark, rows, std::string("Andromeda"))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(3.0);
  }
}
