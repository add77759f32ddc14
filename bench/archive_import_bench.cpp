// skyfolio_archive_bench [FOLDER [COUNT]]
// The folder import against its peer. In FOLDER (kept between runs, made
// under the temporary folder when not given):
//   stars/   COUNT star fields of 6000×4000 (seeds 1-COUNT, 100 unless
//            given) saved as JPEG, made once
//   small/   1000 small JPEGs with the camera's record, for the review's rows
// It prints, one after another:
//   the peer: convert-im6.q16 in.jpg -define png:compression-level=1 out.png
//             over the 100 files one after another, and its PNGs' total size;
//   the folder import of the same 100 files, every row ticked, into a fresh
//             catalogue, and its PNGs' total size;
//   the review's text rows for the 1000 small files (walk and proposals).

#include <sys/resource.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "archive/archive_import.h"
#include "archive/archive_picture.h"
#include "archive/folder_walk.h"
#include "archive/proposed_record.h"
#include "base/folders.h"
#include "bench_catalogue.h"
#include "controls/file_name_rules.h"
#include "sky/object_catalogue.h"
#include "support/process.h"
#include "support/test_pictures.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Processor seconds (user and system) of this process's threads, or of its
// finished children: on a shared machine the wall time says little alone.
double CpuSeconds(int who) {
  struct rusage usage {};
  ::getrusage(who, &usage);
  auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool IsPicture(std::string_view name) { return IsImageFileName(name); }

std::uintmax_t FolderBytes(const fs::path& folder, const std::string& extension) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) bytes += entry.file_size();
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  wxInitAllImageHandlers();
  const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "skyfolio-archive-bench";
  const fs::path stars = base / "stars";
  const fs::path small = base / "small";
  fs::create_directories(stars);
  fs::create_directories(small);
  const unsigned count = argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : 100;
  for (unsigned seed = 1; seed <= count; ++seed) {
    const fs::path path = stars / ("NGC" + std::to_string(1000 + seed) + ".jpg");
    if (fs::exists(path)) continue;
    if (!WriteTestPicture(StarField(6000, 4000, seed), path.string())) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  for (int n = 1; n <= 1000; ++n) {
    const fs::path path = small / ("M" + std::to_string(n % 110 + 1) + "_" + std::to_string(n) + ".jpg");
    if (fs::exists(path)) continue;
    if (!WriteTestPictureWithExif(StarField(64, 48, static_cast<unsigned>(n)), path.string(),
                                  {"2024:04:09 01:15:42", 30, 1, 1600, "Canon EOS 6D"})) {
      return 1;
    }
  }

  // The peer, one file after another.
  const fs::path peerOut = base / "peer";
  fs::remove_all(peerOut);
  fs::create_directories(peerOut);
  FolderWalk walk = WalkPictureFolder(stars.string(), IsPicture);
  if (walk.pictures.size() > count) walk.pictures.resize(count);
  const double peerCpuStart = CpuSeconds(RUSAGE_CHILDREN);
  auto start = Clock::now();
  for (const FoundPicture& file : walk.pictures) {
    std::string output;
    const std::string target = (peerOut / (fs::path(file.path).stem().string() + ".png")).string();
    if (RunCommand("/usr/bin/convert-im6.q16 " + ShellQuote(file.path) + " -define png:compression-level=1 " +
                       ShellQuote(target),
                   output) != 0) {
      std::fprintf(stderr, "convert failed: %s\n", output.c_str());
      return 1;
    }
  }
  const double peerSeconds = SecondsSince(start);
  const double peerCpu = CpuSeconds(RUSAGE_CHILDREN) - peerCpuStart;
  const std::uintmax_t peerBytes = FolderBytes(peerOut, ".png");
  fs::remove_all(peerOut);
  std::printf("peer: %zu files in %.1f s (%.1f s of processor time), PNGs %.1f MB\n", walk.pictures.size(), peerSeconds,
              peerCpu, peerBytes / 1e6);

  std::string errorText;
  if (OpenBenchCatalogue(errorText) != 0) {
    std::fprintf(stderr, "%s\n", errorText.c_str());
    return 1;
  }
  std::vector<ArchiveItem> items;
  for (const FoundPicture& file : walk.pictures) {
    ArchiveItem item;
    item.sourcePath = file.path;
    item.shownPath = file.shownPath;
    item.record.captureDate = "2024-04-08";
    item.record.catalogNumbers = fs::path(file.path).stem().string();
    items.push_back(std::move(item));
  }
  const double importCpuStart = CpuSeconds(RUSAGE_SELF);
  start = Clock::now();
  ArchiveImportSummary summary;
  {
    ArchiveImport import(std::move(items), BenchDataFolder(), {}, PrepareArchivePicture,
                         ArchiveImport::WorkersForThisMachine());
    while (import.StoreNext(std::chrono::milliseconds(15))) {
    }
    summary = import.Summary();
  }
  const double importSeconds = SecondsSince(start);
  const double importCpu = CpuSeconds(RUSAGE_SELF) - importCpuStart;
  const std::uintmax_t importBytes = FolderBytes(fs::path(BenchDataFolder()) / kImagesFolderName, ".png");
  std::printf("folder import: %d stored, %d failed in %.1f s (%.1f s of processor time, %u workers), PNGs %.1f MB\n",
              summary.imported, summary.failed, importSeconds, importCpu, ArchiveImport::WorkersForThisMachine(),
              importBytes / 1e6);
  std::printf("ratio import / peer: %.3f (at most 0.35); PNG bytes import / peer: %.3f (at most 1)\n",
              importSeconds / peerSeconds, static_cast<double>(importBytes) / static_cast<double>(peerBytes));

  ObjectCatalogue catalogue(SKYFOLIO_OBJECT_CATALOGUE);
  start = Clock::now();
  const FolderWalk smallWalk = WalkPictureFolder(small.string(), IsPicture);
  const ImportChoices choices = ReadImportChoices("", "", "", "");
  const std::vector<ProposedPicture> proposed =
      ProposeAll(smallWalk, "small", choices, catalogue, ArchiveImport::WorkersForThisMachine());
  std::printf("review text rows: %zu files in %.2f s (at most 3 s)\n", proposed.size(), SecondsSince(start));
  CloseBenchCatalogue();
  return 0;
}
