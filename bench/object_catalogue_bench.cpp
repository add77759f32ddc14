// The object catalogue's load and lookups, on the file the build made.
//   skyfolio_sky_bench [--benchmark_filter=...]
// Aims: loading within 50 ms, any lookup within 1 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sky/object_catalogue.h"

namespace {

ObjectCatalogue& Loaded() {
  static ObjectCatalogue catalogue(SKYFOLIO_OBJECT_CATALOGUE);
  if (catalogue.Load() != 0) std::abort();
  return catalogue;
}

void BM_ObjectCatalogueLoad(benchmark::State& state) {
  for (auto _ : state) {
    ObjectCatalogue catalogue(SKYFOLIO_OBJECT_CATALOGUE);
    if (catalogue.Load() != 0) state.SkipWithError(catalogue.ErrorText().c_str());
    benchmark::DoNotOptimize(catalogue.Objects().data());
  }
}
BENCHMARK(BM_ObjectCatalogueLoad)->Unit(benchmark::kMillisecond);

// A designation at the start, one after other words, and a field holding
// none: the last reads every character.
void BM_ObjectCatalogueLookup(benchmark::State& state) {
  static const char* const kTexts[] = {"M 31", "Pickering's Triangle NGC 6979 and IC 5070",
                                       "Sadr region, widefield mosaic of the Cygnus Wall (no number)"};
  ObjectCatalogue& catalogue = Loaded();
  const char* text = kTexts[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(catalogue.Lookup(text));
  state.SetLabel(text);
}
BENCHMARK(BM_ObjectCatalogueLookup)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ObjectCatalogueNamed(benchmark::State& state) {
  ObjectCatalogue& catalogue = Loaded();
  for (auto _ : state) benchmark::DoNotOptimize(catalogue.ObjectsNamed("nebula"));
}
BENCHMARK(BM_ObjectCatalogueNamed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
