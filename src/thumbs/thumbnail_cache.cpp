/*
 * Keeps decoded thumbnails up to a byte budget and reads the others on one worker thread. Find
 * answers from the held pictures or queues the id; Run decodes it and posts a call to Deliver,
 * which stores the picture and tells the handlers. The queue, the results and the stop flag lie in
 * Shared under its mutex, while the cache's own lists are used without a lock and so must stay on
 * the window's thread. A posted call holds Shared only weakly, so it may outlive the cache.
 */
#include "thumbs/thumbnail_cache.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "base/folders.h"
#include "thumbs/thumbnail_maker.h"

namespace {

// Requests beyond this many are dropped, oldest first: a fast scroll over
// thousands of rows asks for each, but only the last screen matters.
constexpr std::size_t kMostRequests = 256;
constexpr std::size_t kMostMissingRanges = 100000;

std::size_t BytesOf(const wxImage& image) {
  // Three bytes of RGB per pixel: 100 by 50 pixels count as 15000 bytes.
  return static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight()) * 3;
}

}  // namespace

struct ThumbnailCache::Shared {
  struct Result {
    int id;
    ThumbnailRead outcome;
    wxImage image;
  };
  std::string dataFolder;
  GuiPoster poster;
  ThumbnailCache* owner = nullptr;  // touched on the window's thread only
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  // Most recent last.
  std::deque<int> requests;
  std::vector<Result> results;
};

ThumbnailCache::ThumbnailCache(std::string dataFolder, std::size_t byteBudget, GuiPoster poster)
    : dataFolder(std::move(dataFolder)), byteBudget(byteBudget), shared(std::make_shared<Shared>()) {
  shared->dataFolder = this->dataFolder;
  shared->poster = poster ? std::move(poster) : ApplicationPoster();
  shared->owner = this;
}

ThumbnailCache::~ThumbnailCache() {
  // Cleared first, so that a call already posted finds no owner. The join then waits for a read
  // under way to finish.
  shared->owner = nullptr;
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->stop = true;
    shared->requests.clear();
  }
  shared->wake.notify_all();
  if (worker.joinable()) worker.join();
}

const wxImage* ThumbnailCache::Find(int id) {
  auto found = byId.find(id);
  if (found != byId.end()) {
    // Moves the entry to the front as the most recently used; splice leaves the iterators in byId
    // valid.
    held.splice(held.begin(), held, found->second);
    return &found->second->second;
  }
  // An id known to be missing is not asked for again, and one already in pending is not queued
  // twice.
  if (missing.Contains(id) || !pending.insert(id).second) return nullptr;
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->requests.push_back(id);
    if (shared->requests.size() > kMostRequests) {
      // A dropped id must leave pending too, or Find would take it for queued and never ask again.
      pending.erase(shared->requests.front());
      shared->requests.pop_front();
    }
  }
  if (!worker.joinable()) {
    try {
      worker = std::thread(Run, shared);
    } catch (const std::system_error&) {
      // No thread to be had: decoded here, at once.
      pending.erase(id);
      // With no worker to serve the queue, the request is taken back before the picture is read
      // here.
      std::lock_guard<std::mutex> lock(shared->mutex);
      shared->requests.clear();
      wxImage image;
      if (ReadThumbnail(ThumbnailFilePath(dataFolder, id), image) != ThumbnailRead::kRead) {
        NoteMissing(id);
        return nullptr;
      }
      Hold(id, std::move(image));
      return &held.front().second;
    }
  }
  shared->wake.notify_one();
  return nullptr;
}

int ThumbnailCache::AddReadyHandler(std::function<void(int id)> handler) {
  const int token = nextToken++;
  readyHandlers[token] = std::move(handler);
  return token;
}

void ThumbnailCache::Forget(int id) {
  missing.Remove(id);
  auto found = byId.find(id);
  if (found != byId.end()) {
    // The bytes are counted off while the picture still exists, and the list entry goes before the
    // map entry that holds its iterator.
    bytesHeld -= BytesOf(found->second->second);
    held.erase(found->second);
    byId.erase(found);
  }
  // By now the id is neither held nor missing, so a handler calling Find can have the file read
  // anew.
  Notify(id);
}

void ThumbnailCache::Notify(int id) {
  // A handler may add or remove handlers.
  std::vector<std::function<void(int)>> handlers;
  for (const auto& [token, handler] : readyHandlers) {
    if (handler) handlers.push_back(handler);
  }
  for (const auto& handler : handlers) handler(id);
}

void ThumbnailCache::Hold(int id, wxImage image) {
  bytesHeld += BytesOf(image);
  held.emplace_front(id, std::move(image));
  byId[id] = held.begin();
  // The newest picture stays even if it alone exceeds the budget, since Find returns a pointer to
  // it. With a budget of 100000, a second picture of 60000 bytes pushes out the first.
  while (bytesHeld > byteBudget && held.size() > 1) {
    const auto& [oldId, old] = held.back();
    bytesHeld -= BytesOf(old);
    byId.erase(oldId);
    held.pop_back();
  }
}

void ThumbnailCache::NoteMissing(int id) {
  // Scattered ids make a range each: past the bound they are forgotten and
  // looked for again, which costs a failed open each.
  if (missing.RangeCount() >= kMostMissingRanges) missing = IdRanges();
  missing.Add(id);
}

void ThumbnailCache::Deliver() {
  std::vector<Shared::Result> results;
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    // Swapping empties the shared list, so the next result posts a new call, and handlers run
    // without the lock held.
    results.swap(shared->results);
  }
  for (Shared::Result& result : results) {
    pending.erase(result.id);
    switch (result.outcome) {
      case ThumbnailRead::kRead:
        // Holding an id twice would leave the older entry in the list with its bytes counted but
        // no map entry pointing to it.
        if (byId.count(result.id) == 0) Hold(result.id, std::move(result.image));
        Notify(result.id);
        break;
      case ThumbnailRead::kMissing:
        NoteMissing(result.id);
        break;
      case ThumbnailRead::kBroken:
        NoteMissing(result.id);
        if (brokenHandler) brokenHandler(result.id);
        break;
    }
  }
}

void ThumbnailCache::Run(std::shared_ptr<Shared> shared) {
  for (;;) {
    int id = 0;
    {
      std::unique_lock<std::mutex> lock(shared->mutex);
      shared->wake.wait(lock, [&] { return shared->stop || !shared->requests.empty(); });
      if (shared->stop) return;
      // Newest first, so the rows scrolled to last are served before older ones.
      id = shared->requests.back();
      shared->requests.pop_back();
    }
    Shared::Result result{id, ThumbnailRead::kMissing, wxImage()};
    const std::string path = ThumbnailFilePath(shared->dataFolder, id);
    result.outcome = ReadThumbnail(path, result.image);
    if (result.outcome == ThumbnailRead::kBroken) {
      // Never shown: it goes, and its picture gives a new one.
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
    bool first = false;
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      if (shared->stop) return;
      // Read under the same lock as the push: if results are already waiting, a call to fetch them
      // has been posted, and this one goes along with it.
      first = shared->results.empty();
      shared->results.push_back(std::move(result));
    }
    // One call drains every result that arrived before it runs.
    if (first) {
      std::weak_ptr<Shared> target = shared;
      shared->poster([target] {
        auto alive = target.lock();
        if (alive && alive->owner) alive->owner->Deliver();
      });
    }
  }
}
