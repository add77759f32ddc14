#pragma once
/// The gallery's share of the workstation's view settings (see
/// db/view_settings.h): whether the gallery is shown and at which tile size.

#include <string>

#include "db/view_settings.h"

struct GalleryViewSettings {
  bool gallery = false;
  int tileSize = kDefaultTileSize;
};

/// The settings in the INI file at `iniPath`; the defaults (the list, the
/// default tile size) for a missing file, key or unknown value, and a tile
/// size brought into range.
GalleryViewSettings LoadGalleryView(const std::string& iniPath);

/// Writes both settings into the INI file at `iniPath`, keeping its other
/// lines (the list's thumbnail setting among them). 0, or 1 when either
/// could not be written.
int SaveGalleryView(const std::string& iniPath, const GalleryViewSettings& settings);
