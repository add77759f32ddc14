#include "thumbs/gallery_settings.h"

#include <algorithm>
#include <charconv>

#include "base/ini_file.h"

int ClampTileSize(int size) { return std::clamp(size, kTileSizeMin, kTileSizeMax); }

GalleryViewSettings LoadGalleryView(const std::string& iniPath) {
  GalleryViewSettings settings;
  IniFile ini(iniPath);
  std::string view;
  ini.GetValue(kViewSection, kViewKey, "list", view);
  settings.gallery = view == "gallery";
  std::string size;
  ini.GetValue(kViewSection, kTileSizeKey, "", size);
  int parsed = 0;
  const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), parsed);
  if (error == std::errc() && end == size.data() + size.size() && !size.empty()) {
    settings.tileSize = ClampTileSize(parsed);
  }
  return settings;
}

int SaveGalleryView(const std::string& iniPath, const GalleryViewSettings& settings) {
  const int viewFailed = WriteIniValue(iniPath, kViewSection, kViewKey, settings.gallery ? "gallery" : "list");
  const int sizeFailed =
      WriteIniValue(iniPath, kViewSection, kTileSizeKey, std::to_string(ClampTileSize(settings.tileSize)));
  return viewFailed || sizeFailed ? 1 : 0;
}
