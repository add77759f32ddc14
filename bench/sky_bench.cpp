// The sky data an import computes for every picture. The Moon's phase is two
// runs of libnova's lunar series (the lit fraction now and an hour later, for
// waxing or waning); the EXIF record is read from a camera-sized JPEG and
// TIFF, where only the header segments should be touched.

#include "sky_bench.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>

#include <memory>
#include <string>

#include "sky/camera_data.h"
#include "sky/constellation.h"
#include "sky/moon_phase.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace {

void MoonPhaseOfMoment(benchmark::State& state) {
  std::time_t moment = 1712600000;  // April 2024
  for (auto _ : state) {
    const MoonPhase phase = MoonPhaseAt(moment);
    benchmark::DoNotOptimize(MoonPhaseEntry(phase.illuminated));
    moment += 3607;
  }
}

void ConstellationOfPosition(benchmark::State& state) {
  double rightAscension = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConstellationAt(rightAscension, 23.5));
    rightAscension += 7.3;
    if (rightAscension >= 360) rightAscension -= 360;
  }
}

/// The star field with a camera's EXIF record, written once per format.
const std::string& CameraFile(const std::string& extension) {
  static std::unique_ptr<TempFolder> folder;
  static std::string jpeg;
  static std::string tiff;
  if (!folder) {
    folder = std::make_unique<TempFolder>();
    wxInitAllImageHandlers();
    const wxImage field = StarField(6000, 4000, 3);
    const TestExif exif{"2024:04:09 01:15:42", 30, 1, 1600, "Canon EOS 6D"};
    jpeg = folder->Join("field.jpg");
    tiff = folder->Join("field.tif");
    WriteTestPictureWithExif(field, jpeg, exif);
    WriteTestPictureWithExif(field, tiff, exif);
  }
  return extension == "jpg" ? jpeg : tiff;
}

void ReadExif(benchmark::State& state, const std::string& extension) {
  const std::string& path = CameraFile(extension);
  for (auto _ : state) {
    const auto data = ReadCameraData(path);
    if (!data) {
      state.SkipWithError("no camera data read");
      break;
    }
    benchmark::DoNotOptimize(ExposureText(data->iso, data->exposureSeconds));
  }
}

}  // namespace

void RegisterSkyBenchmarks() {
  benchmark::RegisterBenchmark("Sky/MoonPhase", MoonPhaseOfMoment)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Sky/Constellation", ConstellationOfPosition)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Sky/ReadExif/jpeg_6000x4000", ReadExif, std::string("jpg"))
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Sky/ReadExif/tiff_6000x4000", ReadExif, std::string("tif"))
      ->Unit(benchmark::kMillisecond);
}
