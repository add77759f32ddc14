#pragma once
/// How this workstation shows the catalogue: the list or the gallery, the
/// gallery's tile size and whether the list shows thumbnails. They belong
/// to the workstation, not to the catalogue (which a server shares), so
/// they live in Skyfolio.ini's [VIEW] section:
///   View=list|gallery   TileSize=96..320   Thumbnails=1|0

#include <string>

class IniFile;

inline constexpr const char* kViewSection = "VIEW";
inline constexpr const char* kViewKey = "View";
inline constexpr const char* kTileSizeKey = "TileSize";
inline constexpr const char* kThumbnailsKey = "Thumbnails";

inline constexpr int kSmallestTileSize = 96;
inline constexpr int kLargestTileSize = 320;
inline constexpr int kDefaultTileSize = 160;

enum class CatalogueView { kList, kGallery };

struct ViewSettings {
  CatalogueView view = CatalogueView::kList;
  int tileSize = kDefaultTileSize;
  /// Off in a settings record made afresh, which shows the list exactly as
  /// it always was; a workstation whose INI file does not say otherwise gets
  /// them on (see ReadViewSettings).
  bool thumbnailsInList = false;
};

/// `size` held to the tile sizes offered, 96 to 320.
int ClampTileSize(int size);

/// The [VIEW] values of `ini`; a missing or unreadable value takes its
/// default (the list, 160 px tiles, thumbnails shown).
ViewSettings ReadViewSettings(IniFile& ini);

/// Writes all three values into the INI file at `iniPath`, every other line
/// kept. 1 when it could not be written, else 0.
int WriteViewSettings(const std::string& iniPath, const ViewSettings& settings);

/// Writes only whether the list shows thumbnails, every other line kept.
/// 1 when it could not be written, else 0.
int WriteThumbnailsInList(const std::string& iniPath, bool show);
