// The picture helpers every window uses, on a 6000×4000 generated star field.
//
// Allocator: a turned 24 MP picture is a 72 MB buffer. With the allocator's
// defaults each one is mapped afresh and faulted in page by page, then handed
// back; with ReuseLargeBuffers the freed buffer serves the next operation.
//
// PNG: SavePngAtomically's fast compression against the toolkit's default
// level, with the file size as a counter.

#include "picture_bench.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <filesystem>
#include <string>

#include "base/memory_tuning.h"
#include "controls/picture_tools.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace {

const wxImage& Field() {
  static const wxImage field = [] {
    wxInitAllImageHandlers();
    return StarField(6000, 4000, 7);
  }();
  return field;
}

void SetAllocator(benchmark::State& state) {
  if (state.range(0)) {
    ReuseLargeBuffers();
  } else {
    ReleaseLargeBuffers();
  }
  state.SetLabel(state.range(0) ? "reuse big buffers" : "allocator defaults");
}

void Rotate90(benchmark::State& state) {
  const wxImage& field = Field();
  SetAllocator(state);
  for (auto _ : state) {
    wxImage turned = RotateQuarter(field);
    benchmark::DoNotOptimize(turned.GetData());
  }
}

void Mirror(benchmark::State& state) {
  const wxImage& field = Field();
  SetAllocator(state);
  for (auto _ : state) {
    wxImage mirrored = MirrorPicture(field);
    benchmark::DoNotOptimize(mirrored.GetData());
  }
}

void ScaleToScreen(benchmark::State& state) {
  const wxImage& field = Field();
  SetAllocator(state);
  for (auto _ : state) {
    wxImage scaled = ScaleToFit(field, {1600, 1000});
    benchmark::DoNotOptimize(scaled.GetData());
  }
}

void SaveFast(benchmark::State& state) {
  ReuseLargeBuffers();
  TempFolder folder;
  const std::string path = folder.Join("00001.png");
  wxImage field = Field();
  std::string reason;
  for (auto _ : state) {
    if (!SavePngAtomically(field, path, reason)) state.SkipWithError(reason.c_str());
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void SaveToolkitDefault(benchmark::State& state) {
  ReuseLargeBuffers();
  TempFolder folder;
  const std::string path = folder.Join("00001.png");
  wxImage field = Field().Copy();  // no options of the fast writer
  for (auto _ : state) {
    if (!field.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) state.SkipWithError("save failed");
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

}  // namespace

void RegisterPictureBenchmarks() {
  for (auto* registered : {benchmark::RegisterBenchmark("Picture/Rotate90", Rotate90),
                           benchmark::RegisterBenchmark("Picture/Mirror", Mirror),
                           benchmark::RegisterBenchmark("Picture/ScaleToScreen", ScaleToScreen)}) {
    registered->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
  }
  benchmark::RegisterBenchmark("Picture/SavePng/fast", SaveFast)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("Picture/SavePng/toolkitDefault", SaveToolkitDefault)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);
}
