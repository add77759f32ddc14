#pragma once
/// Storing an archive's pictures: each one all or nothing, as a single
/// import stores it (row and picture in one transaction), with the reading
/// and the writing of the pictures spread over the machine's cores while
/// the rows are stored one after another, in order, on the thread that owns
/// the database connection.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "db/image_record.h"

/// What a worker makes of a picture's file before its row is stored: the
/// catalogue's PNG, complete and flushed, under a temporary name in the
/// Images folder (one that TidyImageFolder removes after a crash), and its
/// thumbnail's JPEG bytes, which wait in memory for the row's id.
struct PreparedPicture {
  std::string temporaryPath;
  /// Empty when the thumbnail could not be made: the background pass makes
  /// it later.
  std::string thumbnailJpeg;
};

/// Reads the picture at `sourcePath` and writes it into `imagesFolder` as a
/// PreparedPicture. Runs on a worker thread, several at once. False with
/// `reason` (and nothing left behind) when the file cannot be read or the
/// picture cannot be written.
using PicturePreparer = std::function<bool(const std::string& sourcePath, const std::string& imagesFolder,
                                           PreparedPicture& prepared, std::string& reason)>;

/// Gives a prepared picture its final name `finalPath` and flushes the
/// folder, then writes its thumbnail at `thumbnailPath`; false with
/// `reason` when the picture cannot be placed (the file then stays where it
/// was). A thumbnail that cannot be written is logged and left to the
/// background pass, as for a single import.
bool PlacePreparedPicture(const PreparedPicture& prepared, const std::string& finalPath,
                          const std::string& thumbnailPath, std::string& reason);

/// Removes a prepared picture that will not be stored.
void DiscardPreparedPicture(const PreparedPicture& prepared);

/// One picture to store.
struct ArchiveItem {
  std::string sourcePath;  ///< as the file system has it
  std::string shownPath;   ///< UTF-8, for the list of failures
  ImageRecord record;
  std::string sourceHash;  ///< SHA-256 of the file; read by the import when empty
};

struct ImportFailure {
  std::string shownPath;
  std::string reason;
};

struct ArchiveImportSummary {
  int imported = 0;
  /// Files whose bytes the catalogue holds already (or an earlier file of
  /// the same import did).
  int alreadyThere = 0;
  int failed = 0;
  bool cancelled = false;
  std::vector<ImportFailure> failures;
  /// The ids of the stored rows, in the order stored.
  std::vector<int> storedIds;
};

class ArchiveImport {
 public:
  /// Starts `workers` threads (at least one) preparing the pictures of
  /// `items` in order. `knownHashes` are the source hashes the catalogue
  /// holds. The Images folder of `dataFolder` is made when missing.
  ArchiveImport(std::vector<ArchiveItem> items, std::string dataFolder, std::unordered_set<std::string> knownHashes,
                PicturePreparer preparer, unsigned workers);
  /// Cancels what is not stored, waits for the workers and removes the
  /// pictures they prepared for nothing.
  ~ArchiveImport();
  ArchiveImport(const ArchiveImport&) = delete;
  ArchiveImport& operator=(const ArchiveImport&) = delete;

  /// Stores the next picture in order once it is prepared, waiting at most
  /// `wait` for it; call on the thread that owns the database connection.
  /// False once every picture is handled or the import was cancelled.
  bool StoreNext(std::chrono::milliseconds wait);

  /// Stops the import: what is stored stays, nothing more is stored. May be
  /// called from any thread.
  void Cancel();

  /// Pictures handled so far (stored, already there or failed), of Total().
  std::size_t Handled() const;
  std::size_t Total() const { return items.size(); }

  const ArchiveImportSummary& Summary() const { return summary; }

  /// The number of workers that suits this machine: one per core.
  static unsigned WorkersForThisMachine();

 private:
  enum class State { kWaiting, kWorking, kPrepared, kAlreadyThere, kFailed, kTaken };
  struct Slot {
    State state = State::kWaiting;
    PreparedPicture prepared;
    std::string hash;
    std::string reason;
  };

  void Work();
  void Store(std::size_t index, Slot& slot);

  std::vector<ArchiveItem> items;
  std::string dataFolder;
  std::string imagesFolder;
  std::unordered_set<std::string> knownHashes;   // the catalogue's, read by the workers
  std::unordered_set<std::string> storedHashes;  // this import's, on the storing thread
  PicturePreparer preparer;

  mutable std::mutex mutex;
  std::condition_variable preparedSignal;
  std::condition_variable roomSignal;
  std::vector<Slot> slots;
  std::size_t nextToTake = 0;
  std::size_t nextToStore = 0;
  std::size_t lookAhead = 1;
  bool cancelled = false;
  std::vector<std::thread> threads;

  ArchiveImportSummary summary;
};

/// The summary as the user reads it at the end: how many were imported,
/// skipped as already there and failed, then each failed file with its
/// reason (at most `listLimit`, the rest counted).
std::string ArchiveImportSummaryText(const ArchiveImportSummary& summary, std::size_t listLimit = 20);
