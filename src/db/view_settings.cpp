/*
 * Moves the view settings between the INI file and a ViewSettings record. Both directions pass the
 * tile size through ClampTileSize, so a size outside the range is neither used nor stored.
 */
#include "db/view_settings.h"

#include <algorithm>

#include "base/ini_file.h"
#include "base/text_util.h"

namespace {

constexpr const char* kListName = "list";
constexpr const char* kGalleryName = "gallery";

}  // namespace

int ClampTileSize(int size) { return std::clamp(size, kSmallestTileSize, kLargestTileSize); }

ViewSettings ReadViewSettings(IniFile& ini) {
  ViewSettings settings;
  std::string value;
  ini.GetValue(kViewSection, kViewKey, kListName, value);
  // Any value but "gallery", in upper or lower case, means the list.
  settings.view = EqualsNoCase(value, kGalleryName) ? CatalogueView::kGallery : CatalogueView::kList;
  ini.GetValue(kViewSection, kTileSizeKey, std::to_string(kDefaultTileSize), value);
  const int size = ParseLeadingInt(value);
  // 50 becomes 96 and 1000 becomes 320, but 0 or less counts as no size and gives 160.
  settings.tileSize = size > 0 ? ClampTileSize(size) : kDefaultTileSize;
  ini.GetValue(kViewSection, kThumbnailsKey, "1", value);
  IniFile::Trim(value);
  // Only a plain "0" turns them off; an empty value says nothing.
  settings.thumbnailsInList = value != "0";
  return settings;
}

int WriteViewSettings(const std::string& iniPath, const ViewSettings& settings) {
  const char* view = settings.view == CatalogueView::kGallery ? kGalleryName : kListName;
  int failed = WriteIniValue(iniPath, kViewSection, kViewKey, view);
  // |= does not short-circuit, so the remaining values are still written after one has failed.
  failed |= WriteIniValue(iniPath, kViewSection, kTileSizeKey, std::to_string(ClampTileSize(settings.tileSize)));
  failed |= WriteThumbnailsInList(iniPath, settings.thumbnailsInList);
  return failed;
}

int WriteThumbnailsInList(const std::string& iniPath, bool show) {
  return WriteIniValue(iniPath, kViewSection, kThumbnailsKey, show ? "1" : "0");
}
