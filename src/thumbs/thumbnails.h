#pragma once
/// The thumbnails of the open catalogue, as the main window uses them: the
/// cache its views draw from and the background pass that makes missing
/// ones, wired so that a broken thumbnail is made again and a new one is
/// read afresh.

#include <functional>
#include <string>

#include "thumbs/thumbnail_cache.h"
#include "thumbs/thumbnail_pass.h"

class CatalogueThumbnails {
 public:
  explicit CatalogueThumbnails(const std::string& dataFolder, GuiPoster poster = {});

  ThumbnailCache& Cache() { return cache; }

  /// Starts the background pass over the pictures without a thumbnail.
  void StartPass() { pass.Start(); }

  /// Told, on the window's thread, how many thumbnails are left to make.
  void SetProgressHandler(std::function<void(long left)> handler) { pass.SetProgressHandler(std::move(handler)); }

  /// The picture of `id` and its thumbnail were deleted.
  void PictureDeleted(int id) { cache.Forget(id); }

 private:
  ThumbnailCache cache;
  ThumbnailPass pass;
};
