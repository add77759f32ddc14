/*
 * Maps the gallery's two settings to and from the view section of the INI file, with the tile size
 * clamped before it is written.
 */
#include "thumbs/gallery_settings.h"

#include "base/ini_file.h"

GalleryViewSettings LoadGalleryView(const std::string& iniPath) {
  IniFile ini(iniPath);
  const ViewSettings view = ReadViewSettings(ini);
  return {view.view == CatalogueView::kGallery, view.tileSize};
}

int SaveGalleryView(const std::string& iniPath, const GalleryViewSettings& settings) {
  const int viewFailed = WriteIniValue(iniPath, kViewSection, kViewKey, settings.gallery ? "gallery" : "list");
  // Written even when the view could not be, so one setting may be saved although 1 is returned.
  const int sizeFailed =
      WriteIniValue(iniPath, kViewSection, kTileSizeKey, std::to_string(ClampTileSize(settings.tileSize)));
  return viewFailed || sizeFailed ? 1 : 0;
}
