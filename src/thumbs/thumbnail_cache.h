#pragma once
/// Decoded thumbnails by image id, for the windows that draw many of them.

#include <wx/image.h>

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

class ThumbnailCache {
 public:
  /// Reads the thumbnails of the catalogue whose data folder is `dataFolder`,
  /// holding at most `byteBudget` bytes of decoded pixels.
  explicit ThumbnailCache(std::string dataFolder, std::size_t byteBudget = std::size_t{64} << 20);

  /// The thumbnail of record `id` when it is decoded, else nullptr (the
  /// caller draws a placeholder and is told through the ready handler once
  /// the thumbnail can be found). The pointer stays valid until the next
  /// call on this cache.
  const wxImage* Find(int id);

  /// Called on the window's thread with a record's id when its thumbnail
  /// has been decoded, or when it has changed (see Forget).
  void SetReadyHandler(std::function<void(int id)> handler) { readyHandler = std::move(handler); }

  /// Drops what is held for record `id`: its picture was deleted or replaced.
  void Forget(int id);

  /// Bytes of decoded pixels held now.
  std::size_t BytesHeld() const { return bytesHeld; }

 private:
  void Hold(int id, wxImage image);

  std::string dataFolder;
  std::size_t byteBudget;
  std::size_t bytesHeld = 0;
  std::function<void(int id)> readyHandler;
  // Most recently used first.
  std::list<std::pair<int, wxImage>> held;
  std::unordered_map<int, std::list<std::pair<int, wxImage>>::iterator> byId;
};
