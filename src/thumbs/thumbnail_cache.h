#pragma once
/// Decoded thumbnails by image id, for the windows that draw many of them.
/// Thumbnail files are decoded on a thread of the cache's own, most recently
/// asked for first; the windows are told on their own thread when one is
/// ready. The decoded pixels held are bounded: the least recently used go
/// first.

#include <wx/image.h>

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "thumbs/thumbnail_pass.h"
#include "thumbs/thumbnail_rules.h"

class ThumbnailCache {
 public:
  /// Reads the thumbnails of the catalogue whose data folder is `dataFolder`,
  /// holding at most `byteBudget` bytes of decoded pixels. Handlers are
  /// called through `poster` (the application's when none is given).
  explicit ThumbnailCache(std::string dataFolder, std::size_t byteBudget = std::size_t{64} << 20,
                          GuiPoster poster = {});
  /// Waits for the decode in hand, if any.
  ~ThumbnailCache();
  ThumbnailCache(const ThumbnailCache&) = delete;
  ThumbnailCache& operator=(const ThumbnailCache&) = delete;

  /// The thumbnail of record `id` when it is decoded, else nullptr (the
  /// caller draws a placeholder and is told through the ready handler once
  /// the thumbnail can be found). The pointer stays valid until the next
  /// call on this cache.
  const wxImage* Find(int id);

  /// Called on the window's thread with a record's id when its thumbnail
  /// has been decoded, or when it has changed (see Forget).
  void SetReadyHandler(std::function<void(int id)> handler) { readyHandlers[0] = std::move(handler); }
  /// A further ready handler, for a second window drawing from the same
  /// cache; returns the token that removes it again.
  int AddReadyHandler(std::function<void(int id)> handler);
  void RemoveReadyHandler(int token) { readyHandlers.erase(token); }

  /// Called with a record's id when its thumbnail file was found broken.
  /// The file is deleted by then; the handler has it made again, and calls
  /// Forget once it is there.
  void SetBrokenHandler(std::function<void(int id)> handler) { brokenHandler = std::move(handler); }

  /// Drops what is held for record `id`: its picture was deleted or replaced.
  void Forget(int id);

  /// Bytes of decoded pixels held now.
  std::size_t BytesHeld() const { return bytesHeld; }

  /// Whether record `id` is known to have no thumbnail file (yet): Find
  /// gives nullptr for it without reading again until it is forgotten.
  bool KnownMissing(int id) const { return missing.Contains(id); }
  /// Thumbnails asked for and not decoded yet.
  std::size_t Pending() const { return pending.size(); }

 private:
  struct Shared;
  void Hold(int id, wxImage image);
  void NoteMissing(int id);
  void Deliver();
  void Notify(int id);
  static void Run(std::shared_ptr<Shared> shared);

  std::string dataFolder;
  std::size_t byteBudget;
  std::size_t bytesHeld = 0;
  std::map<int, std::function<void(int id)>> readyHandlers;
  int nextToken = 1;
  std::function<void(int id)> brokenHandler;
  // Most recently used first.
  std::list<std::pair<int, wxImage>> held;
  std::unordered_map<int, std::list<std::pair<int, wxImage>>::iterator> byId;
  std::unordered_set<int> pending;
  // As ranges: a catalogue of rows without pictures, scrolled through,
  // would otherwise hold an entry for each.
  IdRanges missing;
  std::shared_ptr<Shared> shared;
  std::thread worker;
};
