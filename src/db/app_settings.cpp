/*
 * Copies the filter, import defaults and slideshow interval between AppSettings and the settings
 * store, one key per field. Loading and saving spell the same keys separately, so a key changed on
 * one side only loses its saved value. The folders, the database-tab switch and the view are not
 * touched.
 */
#include "db/app_settings.h"

#include "db/settings_store.h"

namespace {

// N is deduced from the field, so one function serves every width.
template <std::size_t N>
void ReadText(const char* name, FieldText<N>& field) {
  std::string value;
  SettingGetString(name, value);
  field = value;
}

}  // namespace

void LoadSavedSettings(AppSettings& settings) {
  ReadText("filter_type", settings.filterType);
  SettingGetInt("filter_year", settings.filterYear);
  SettingGetInt("filter_month", settings.filterMonth);
  ReadText("filter_catalog numbers", settings.filterCatalogNumbers);
  ReadText("filter_name", settings.filterName);
  ReadText("filter_constellation", settings.filterConstellation);
  ReadText("filter_keywords", settings.filterKeywords);
  SettingGetBool("filter_favorite", settings.filterFavorite);
  ReadText("import_scope", settings.importScope);
  ReadText("import_camera", settings.importCamera);
  ReadText("import_filter", settings.importFilter);
  ReadText("import_exposure", settings.importExposure);

  std::string interval;
  SettingGetString("settings_slideShowInterval", interval);
  int seconds = ParseLeadingInt(interval);
  // A stored 5 stays 5, while 0 or -2 becomes 3.
  settings.slideShowInterval = seconds > 0 ? seconds : kDefaultSlideShowInterval;
}

// Results are not checked, so one failed write does not stop the later ones.
void SaveSettings(const AppSettings& settings) {
  SettingSetString("filter_type", settings.filterType);
  SettingSetInt("filter_year", settings.filterYear);
  SettingSetInt("filter_month", settings.filterMonth);
  SettingSetString("filter_catalog numbers", settings.filterCatalogNumbers);
  SettingSetString("filter_name", settings.filterName);
  SettingSetString("filter_constellation", settings.filterConstellation);
  SettingSetString("filter_keywords", settings.filterKeywords);
  SettingSetBool("filter_favorite", settings.filterFavorite);
  SettingSetString("import_scope", settings.importScope);
  SettingSetString("import_camera", settings.importCamera);
  SettingSetString("import_filter", settings.importFilter);
  SettingSetString("import_exposure", settings.importExposure);
  // Written as held: a struct never loaded saves 0, which the next load turns into 3.
  SettingSetInt("settings_slideShowInterval", settings.slideShowInterval);
}
