#include "thumbs/thumbnail_cache.h"

#include <wx/filefn.h>

#include <utility>

#include "base/folders.h"

ThumbnailCache::ThumbnailCache(std::string dataFolder, std::size_t byteBudget)
    : dataFolder(std::move(dataFolder)), byteBudget(byteBudget) {}

const wxImage* ThumbnailCache::Find(int id) {
  auto found = byId.find(id);
  if (found != byId.end()) {
    held.splice(held.begin(), held, found->second);
    return &found->second->second;
  }
  // Decoded here for now; a file that cannot be read counts as no thumbnail.
  wxImage image;
  const wxString path = wxString::FromUTF8(ThumbnailFilePath(dataFolder, id));
  if (!wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_JPEG) || !image.IsOk()) return nullptr;
  Hold(id, std::move(image));
  return &held.front().second;
}

void ThumbnailCache::Forget(int id) {
  auto found = byId.find(id);
  if (found == byId.end()) return;
  const wxImage& image = found->second->second;
  bytesHeld -= static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 3;
  held.erase(found->second);
  byId.erase(found);
  if (readyHandler) readyHandler(id);
}

void ThumbnailCache::Hold(int id, wxImage image) {
  bytesHeld += static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 3;
  held.emplace_front(id, std::move(image));
  byId[id] = held.begin();
  while (bytesHeld > byteBudget && held.size() > 1) {
    const auto& [oldId, old] = held.back();
    bytesHeld -= static_cast<std::size_t>(old.GetWidth()) * old.GetHeight() * 3;
    byId.erase(oldId);
    held.pop_back();
  }
}
