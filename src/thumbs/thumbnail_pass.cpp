/*
 * Runs one worker thread that sleeps until there is a scan to do or an id to make. Start and
 * Remake leave their requests in Shared under its mutex and wake the worker, which is started on
 * first need. Run takes one piece of work a round, does the file work with the mutex released, and
 * posts results through the poster. Handlers stay with the pass and are reached through a weak
 * pointer, so a posted call that arrives after the pass has gone does nothing.
 */
#include "thumbs/thumbnail_pass.h"

#include <wx/app.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/folders.h"
#include "base/log.h"
#include "base/thread_priority.h"
#include "thumbs/thumbnail_folder.h"
#include "thumbs/thumbnail_maker.h"

namespace {

// Niceness of the pass's thread: the window's thread wins every contest
// for a core.
constexpr int kPassNiceness = 10;
// The status line is told at most this often, however fast small pictures go.
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

}  // namespace

// Without an application object the call is dropped.
GuiPoster ApplicationPoster() {
  return [](std::function<void()> call) {
    if (wxTheApp) wxTheApp->CallAfter(std::move(call));
  };
}

// Owned jointly by the pass and its thread. The mutex guards `stop`, `scan`, `urgent` and
// `queued`; the other members are set in the constructor, before the thread exists.
struct ThumbnailPass::Shared {
  std::string dataFolder;
  GuiPoster poster;
  std::weak_ptr<Handlers> handlers;
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  bool scan = false;
  std::deque<int> urgent;
  // Oldest first: the newest is taken from the back.
  std::vector<int> queued;

  // The caller holds the mutex. An id in hand has already been taken out and is not counted.
  long LeftLocked() const { return static_cast<long>(urgent.size() + queued.size()); }

  // The weak pointer is locked when the call runs, not when it is posted, because the pass may be
  // destroyed in between. Progress is posted with the mutex held, so a poster must queue the call,
  // not run it on the spot: a handler calling Remake would deadlock.
  void Post(std::function<void(Handlers&)> call) {
    std::weak_ptr<Handlers> target = handlers;
    poster([target, call = std::move(call)] {
      if (auto alive = target.lock()) call(*alive);
    });
  }
  void PostProgress(long left) {
    Post([left](Handlers& h) {
      if (h.progress) h.progress(left);
    });
  }
};

ThumbnailPass::ThumbnailPass(std::string dataFolder, GuiPoster poster)
    : shared(std::make_shared<Shared>()), handlers(std::make_shared<Handlers>()) {
  shared->dataFolder = std::move(dataFolder);
  shared->poster = poster ? std::move(poster) : ApplicationPoster();
  shared->handlers = handlers;
}

ThumbnailPass::~ThumbnailPass() {
  {
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // falling asleep.
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->stop = true;
  }
  shared->wake.notify_all();
  if (worker.joinable()) worker.join();
}

// Takes no lock: handlers are read in posted calls, so set them on the thread the poster delivers
// to.
void ThumbnailPass::SetProgressHandler(std::function<void(long left)> handler) {
  handlers->progress = std::move(handler);
}

void ThumbnailPass::SetMadeHandler(std::function<void(int id)> handler) { handlers->made = std::move(handler); }

void ThumbnailPass::Start() {
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    // A flag, not a count: several calls before the worker looks give one scan.
    shared->scan = true;
  }
  EnsureWorker();
  shared->wake.notify_all();
}

void ThumbnailPass::Remake(int id) {
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    for (int waiting : shared->urgent) {
      if (waiting == id) return;
    }
    shared->urgent.push_back(id);
  }
  EnsureWorker();
  shared->wake.notify_all();
}

// If the thread cannot be started, `worker` stays unjoinable and a later call here tries again.
void ThumbnailPass::EnsureWorker() {
  if (worker.joinable()) return;
  try {
    worker = std::thread(Run, shared);
  } catch (const std::system_error&) {
    LogText("Unable to start the thumbnail pass: thumbnails are made at the next start.");
  }
}

void ThumbnailPass::Run(std::shared_ptr<Shared> shared) {
  LowerThisThreadPriority(kPassNiceness);
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastTold{};
  for (;;) {
    int id = 0;
    bool scan = false;
    {
      std::unique_lock<std::mutex> lock(shared->mutex);
      shared->wake.wait(
          lock, [&] { return shared->stop || shared->scan || !shared->urgent.empty() || !shared->queued.empty(); });
      // Stop comes before waiting work; a scan by a later pass finds the thumbnails still absent.
      // Next come a scan, urgent ids in the order asked, and then the queue.
      if (shared->stop) return;
      if (shared->scan) {
        scan = true;
        shared->scan = false;
      } else if (!shared->urgent.empty()) {
        id = shared->urgent.front();
        shared->urgent.pop_front();
      } else {
        id = shared->queued.back();
        shared->queued.pop_back();
      }
    }
    if (scan) {
      // Done without the mutex, so Start and Remake need not wait for the disk. The result
      // replaces `queued`, while `urgent` is left as it is.
      std::vector<int> found = FindThumbnailsToMake(shared->dataFolder);
      std::lock_guard<std::mutex> lock(shared->mutex);
      // Newest first means taken from the back: reversed once here.
      shared->queued.assign(found.rbegin(), found.rend());
      if (!found.empty()) LogText("Making " + std::to_string(found.size()) + " thumbnails in the background.");
      shared->PostProgress(shared->LeftLocked());
      lastTold = Clock::now();
      continue;
    }

    const std::string picture = ImageFilePath(shared->dataFolder, id);
    std::string reason;
    const ThumbnailMade made = MakeThumbnailFile(picture, ThumbnailFilePath(shared->dataFolder, id), reason);
    if (made == ThumbnailMade::kMade) {
      shared->Post([id](Handlers& h) {
        if (h.made) h.made(id);
      });
    } else if (made == ThumbnailMade::kPictureUnreadable) {
      std::error_code ignored;
      // A picture deleted meanwhile is no reason for a mark.
      if (std::filesystem::exists(picture, ignored)) {
        LogText(reason + ": it gets no thumbnail.");
        std::string why;
        if (!MarkPictureUnreadable(shared->dataFolder, id, why)) LogText(why);
      }
    } else {
      // Not marked unreadable, so the next scan finds the picture again.
      LogText(reason);
    }
    std::lock_guard<std::mutex> lock(shared->mutex);
    const long left = shared->LeftLocked();
    // With the last report at 0 ms and pictures done at 90, 180 and 270 ms, the third is reported.
    // Zero is told regardless of the interval, or the status line could stay at an old number.
    if (left == 0 || Clock::now() - lastTold >= kProgressInterval) {
      shared->PostProgress(left);
      lastTold = Clock::now();
    }
  }
}
