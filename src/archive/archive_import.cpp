#include "archive/archive_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "archive/content_hash.h"
#include "base/folders.h"
#include "base/log.h"
#include "base/thread_priority.h"
#include "main/image_files.h"
#include "thumbs/thumbnail_folder.h"

namespace fs = std::filesystem;

namespace {

// Below the window's thread, above the thumbnail pass: the user waits for
// the import.
constexpr int kWorkerNiceness = 5;

}  // namespace

bool PlacePreparedPicture(const PreparedPicture& prepared, const std::string& finalPath,
                          const std::string& thumbnailPath, std::string& reason) {
  if (std::rename(prepared.temporaryPath.c_str(), finalPath.c_str()) != 0) {
    reason = "Cannot give the written picture its name '" + finalPath + "': " + std::strerror(errno);
    return false;
  }
  // The new name must survive a power loss as the row does.
  const std::string folder = fs::path(finalPath).parent_path().string();
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
  // Not flushed: a thumbnail torn by a power loss is found broken and made
  // again.
  std::string why;
  if (prepared.thumbnailJpeg.empty()) {
    LogText("Unable to make the thumbnail '" + thumbnailPath + "'; it is made later.");
  } else if (!WriteFileAtomically(thumbnailPath, prepared.thumbnailJpeg, why)) {
    LogText(why + "; the thumbnail is made later.");
  }
  return true;
}

void DiscardPreparedPicture(const PreparedPicture& prepared) {
  if (!prepared.temporaryPath.empty()) ::unlink(prepared.temporaryPath.c_str());
}

unsigned ArchiveImport::WorkersForThisMachine() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 2 : cores;
}

ArchiveImport::ArchiveImport(std::vector<ArchiveItem> items, std::string dataFolder,
                             std::unordered_set<std::string> knownHashes, PicturePreparer preparer, unsigned workers)
    : items(std::move(items)),
      dataFolder(std::move(dataFolder)),
      knownHashes(std::move(knownHashes)),
      preparer(std::move(preparer)),
      slots(this->items.size()) {
  imagesFolder = fs::path(ImageFilePath(this->dataFolder, 1)).parent_path().string();
  std::error_code error;
  fs::create_directories(imagesFolder, error);  // a failure shows in each picture's write
  if (workers == 0) workers = 1;
  // Prepared pictures wait on disk for their turn: a few per worker keep
  // every core busy without filling the disk when the rows are slow.
  lookAhead = 2 * static_cast<std::size_t>(workers);
  for (unsigned n = 0; n < workers && n < this->items.size(); ++n) {
    try {
      threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  if (threads.empty() && !this->items.empty()) {
    LogText("No thread could be started for the import.");
    std::lock_guard<std::mutex> lock(mutex);
    cancelled = true;
  }
}

ArchiveImport::~ArchiveImport() {
  Cancel();
  for (std::thread& thread : threads) thread.join();
  for (std::size_t index = nextToStore; index < slots.size(); ++index) {
    if (slots[index].state == State::kPrepared) DiscardPreparedPicture(slots[index].prepared);
  }
}

void ArchiveImport::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    cancelled = true;
  }
  roomSignal.notify_all();
  preparedSignal.notify_all();
}

std::size_t ArchiveImport::Handled() const {
  std::lock_guard<std::mutex> lock(mutex);
  return nextToStore;
}

void ArchiveImport::Work() {
  // The workers take every core; the window's thread stores the rows and
  // draws the progress between them, and must not wait for a core.
  LowerThisThreadPriority(kWorkerNiceness);
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock<std::mutex> lock(mutex);
      roomSignal.wait(
          lock, [this] { return cancelled || nextToTake >= items.size() || nextToTake < nextToStore + lookAhead; });
      if (cancelled || nextToTake >= items.size()) return;
      index = nextToTake++;
      slots[index].state = State::kWorking;
    }
    const ArchiveItem& item = items[index];
    std::string reason;
    std::string hash = item.sourceHash.empty() ? FileSha256(item.sourcePath, reason) : item.sourceHash;
    State state = State::kWorking;
    if (hash.empty()) {
      state = State::kFailed;
    } else if (knownHashes.count(hash) != 0) {
      // Read only while the workers run: no lock needed.
      state = State::kAlreadyThere;
    }
    PreparedPicture prepared;
    if (state == State::kWorking) {
      state = preparer(item.sourcePath, imagesFolder, prepared, reason) ? State::kPrepared : State::kFailed;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      Slot& slot = slots[index];
      slot.state = state;
      slot.prepared = std::move(prepared);
      slot.hash = std::move(hash);
      slot.reason = std::move(reason);
    }
    preparedSignal.notify_all();
  }
}

bool ArchiveImport::StoreNext(std::chrono::milliseconds wait) {
  Slot slot;
  std::size_t index = 0;
  {
    std::unique_lock<std::mutex> lock(mutex);
    if (cancelled || nextToStore >= slots.size()) {
      summary.cancelled = cancelled && nextToStore < slots.size();
      return false;
    }
    const bool ready = preparedSignal.wait_for(lock, wait, [this] {
      if (cancelled) return true;
      const State state = slots[nextToStore].state;
      return state == State::kPrepared || state == State::kAlreadyThere || state == State::kFailed;
    });
    if (cancelled) {
      summary.cancelled = true;
      return false;
    }
    if (!ready) return true;
    index = nextToStore;
    slot = std::move(slots[index]);
    slots[index].state = State::kTaken;
  }
  Store(index, slot);
  {
    std::lock_guard<std::mutex> lock(mutex);
    ++nextToStore;
  }
  roomSignal.notify_all();
  return true;
}

void ArchiveImport::Store(std::size_t index, Slot& slot) {
  ArchiveItem& item = items[index];
  switch (slot.state) {
    case State::kAlreadyThere:
      ++summary.alreadyThere;
      return;
    case State::kFailed:
      LogText("Unable to import '" + item.shownPath + "': " + slot.reason);
      ++summary.failed;
      summary.failures.push_back({item.shownPath, slot.reason});
      return;
    default:
      break;
  }
  // Two copies of one file in the archive: the first in the table's order
  // is stored, whichever was prepared first.
  if (!storedHashes.insert(slot.hash).second) {
    DiscardPreparedPicture(slot.prepared);
    ++summary.alreadyThere;
    return;
  }
  std::string reason;
  // The row has its id by the time its picture is placed; a row that is
  // not stored after all takes its thumbnail with it (StoreImageWithPicture).
  PictureWriter place = [&](const std::string& path, std::string& placeReason) {
    return PlacePreparedPicture(slot.prepared, path, ThumbnailFilePath(dataFolder, item.record.id), placeReason);
  };
  const StoreOutcome outcome = StoreImageWithPicture(item.record, dataFolder, place, reason, slot.hash);
  if (outcome == StoreOutcome::kStored) {
    ++summary.imported;
    summary.storedIds.push_back(item.record.id);
    return;
  }
  // A picture that never got its name is still the temporary file.
  DiscardPreparedPicture(slot.prepared);
  storedHashes.erase(slot.hash);
  LogText(reason);
  ++summary.failed;
  summary.failures.push_back({item.shownPath, reason});
  if (outcome == StoreOutcome::kOutcomeUnknown) {
    // The connection broke: the next rows would meet the same fate.
    Cancel();
  }
}

std::string ArchiveImportSummaryText(const ArchiveImportSummary& summary, std::size_t listLimit) {
  auto pictures = [](int count) { return std::to_string(count) + (count == 1 ? " picture" : " pictures"); };
  std::string text = summary.cancelled ? "The import was cancelled.\n" : "";
  text += "Imported: " + pictures(summary.imported) +
          "\nSkipped as already in the catalogue: " + pictures(summary.alreadyThere) +
          "\nFailed: " + pictures(summary.failed);
  if (summary.failures.empty()) return text;
  text += "\n\nThese files could not be imported:";
  std::size_t shown = 0;
  for (const ImportFailure& failure : summary.failures) {
    if (shown++ == listLimit) {
      text += "\n... and " + std::to_string(summary.failures.size() - listLimit) + " more (see the log)";
      break;
    }
    text += "\n" + failure.shownPath + ": " + failure.reason;
  }
  return text;
}
