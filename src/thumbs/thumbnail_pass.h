#pragma once
/// The background pass that makes the thumbnails pictures do not have yet:
/// an older catalogue's, a restored export's, or one found broken. It works
/// on a thread of its own at a lower priority, newest picture first, and
/// tells the window's thread what is left.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// Hands a call over to the window's thread.
using GuiPoster = std::function<void(std::function<void()>)>;

/// The application's CallAfter: the call runs on the window's thread when
/// its event loop next gets to it.
GuiPoster ApplicationPoster();

class ThumbnailPass {
 public:
  /// Makes the thumbnails of the catalogue whose data folder is
  /// `dataFolder`; handlers are called through `poster` (the application's
  /// when none is given).
  explicit ThumbnailPass(std::string dataFolder, GuiPoster poster = {});
  /// Stops after the picture in hand.
  ~ThumbnailPass();
  ThumbnailPass(const ThumbnailPass&) = delete;
  ThumbnailPass& operator=(const ThumbnailPass&) = delete;

  /// Told how many thumbnails are left to make: when the pass has looked at
  /// the folder, now and then as it goes, and 0 at the end.
  void SetProgressHandler(std::function<void(long left)> handler);
  /// Told each id whose thumbnail has just been written.
  void SetMadeHandler(std::function<void(int id)> handler);

  /// Looks for pictures without a thumbnail and makes theirs.
  void Start();
  /// Makes the thumbnail of image `id` again, before the others.
  void Remake(int id);

 private:
  struct Shared;
  struct Handlers {
    std::function<void(long)> progress;
    std::function<void(int)> made;
  };

  void EnsureWorker();
  static void Run(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared;
  std::shared_ptr<Handlers> handlers;
  std::thread worker;
};
