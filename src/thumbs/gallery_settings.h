#pragma once
/// How this workstation last showed the catalogue: as the list or as the
/// gallery, and at which tile size. Kept in the [VIEW] section of the INI
/// file, not in the catalogue, which other workstations may share.

#include <string>

inline constexpr int kTileSizeMin = 96;
inline constexpr int kTileSizeMax = 320;
inline constexpr int kTileSizeDefault = 160;

/// `size` brought into the tile sizes the slider offers.
int ClampTileSize(int size);

inline constexpr const char* kViewSection = "VIEW";
inline constexpr const char* kViewKey = "View";
inline constexpr const char* kTileSizeKey = "TileSize";

struct GalleryViewSettings {
  bool gallery = false;
  int tileSize = kTileSizeDefault;
};

/// The settings in the INI file at `iniPath`; the defaults (the list, the
/// default tile size) for a missing file, key or unknown value, and a tile
/// size brought into range.
GalleryViewSettings LoadGalleryView(const std::string& iniPath);

/// Writes both settings into the INI file at `iniPath`, keeping its other
/// lines. 0, or 1 when either could not be written.
int SaveGalleryView(const std::string& iniPath, const GalleryViewSettings& settings);
