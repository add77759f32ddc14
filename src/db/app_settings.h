#pragma once
/// The settings that survive between runs, plus the two folders and the
/// database-tab switch. Text fields always hold the plain (stored) text;
/// statements escape it when it is written.

#include <string>

#include "base/text_util.h"
#include "db/image_record.h"
#include "db/view_settings.h"

/// The slideshow interval, in seconds, when none is saved or the saved one
/// is not positive.
inline constexpr int kDefaultSlideShowInterval = 3;

struct AppSettings {
  FieldText<32> filterType;
  int filterYear = 0;
  int filterMonth = 0;
  FieldText<32> filterConstellation;
  FieldText<32> filterCatalogNumbers;
  FieldText<32> filterName;
  FieldText<64> filterKeywords;
  bool filterFavorite = false;
  FieldText<64> importScope;
  FieldText<32> importCamera;
  FieldText<32> importFilter;
  decltype(ImageRecord::exposure) importExposure;  // as wide as the record's, so a default is never cut
  int slideShowInterval = 0;
  std::string applicationFolder;
  std::string dataFolder;
  bool showDatabaseTab = false;
  /// The folder of the last picture imported from a file, kept in the INI
  /// file (section GENERAL, kLastImportFolderKey); "" for none.
  std::string lastImportFolder;
  /// This workstation's way of showing the catalogue, kept in the INI file
  /// (section VIEW).
  ViewSettings view;
};

inline constexpr const char* kLastImportFolderKey = "LastImportFolder";

/// Fills the saved filter, import defaults and slideshow interval from the
/// settings table. Missing settings leave empty text, 0 and false; an
/// interval that is missing or not positive becomes 3.
void LoadSavedSettings(AppSettings& settings);

/// Writes them back; failures are ignored.
void SaveSettings(const AppSettings& settings);
