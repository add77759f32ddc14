/*
 * Checks the settings table through single values, a whole AppSettings and the choice lists. Each
 * test gets its own TempCatalogue from the fixture, puts raw text into rows with SetRow and reads
 * it back through the typed getters or LoadSavedSettings. QueryValue looks past those functions at
 * the stored row, which shows what SaveSettings and SettingSetString really wrote. The
 * ListSelection test uses no catalogue and only checks how a text is matched to a list's entries.
 */
#include "db/settings_store.h"

#include <gtest/gtest.h>

#include "db/app_settings.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "support/temp_catalogue.h"

namespace {

class SettingsStore : public ::testing::Test {
 protected:
  // FormatSql escapes both arguments, so the row holds exactly the text given. An update that
  // matches no row also succeeds, so `name` has to be a setting the new catalogue already holds.
  void SetRow(const std::string& name, const std::string& value) {
    ASSERT_EQ(DbExecute(FormatSql("update settings set value='%s' where name='%s';", {value, name})), 0);
  }
  TempCatalogue catalogue;
};

TEST_F(SettingsStore, TypedGetters) {
  SetRow("filter_year", "12abc");
  SetRow("filter_favorite", "YES");
  SetRow("import_scope", "on");
  int year = -1;
  bool flag = false;
  // The leading digits count and the rest is dropped: "12abc" gives 12 and still reports 0.
  EXPECT_EQ(SettingGetInt("filter_year", year), 0);
  EXPECT_EQ(year, 12);
  SettingGetBool("filter_favorite", flag);
  EXPECT_TRUE(flag);
  // `flag` is still true from the row before, so false proves that the getter writes a result for
  // "on" rather than leaving the variable alone.
  SettingGetBool("import_scope", flag);
  EXPECT_FALSE(flag);
  float version = 0;
  SettingGetFloat("Version", version);
  EXPECT_FLOAT_EQ(version, 1.0f);
}

TEST_F(SettingsStore, MissingSettingsGiveNeutralValues) {
  std::string text = "stale";
  EXPECT_EQ(SettingGetString("no such setting", text), 1);
  EXPECT_EQ(text, "");
  int number = 5;
  SettingGetInt("no such setting", number);
  EXPECT_EQ(number, 0);
  bool flag = true;
  SettingGetBool("no such setting", flag);
  EXPECT_FALSE(flag);
  // Setting a name that has no row reports success but adds nothing, so a new setting needs its
  // row inserted before it can be saved.
  EXPECT_EQ(SettingSetString("no such setting", "x"), 0);
  EXPECT_EQ(QueryValue("select count(*) from settings where name='no such setting'"), "0");
}

TEST_F(SettingsStore, AppSettingsRoundTripWithHostileText) {
  AppSettings saved;
  saved.filterType = "Galaxy";
  saved.filterYear = 2019;
  saved.filterMonth = 3;
  saved.filterCatalogNumbers = "M 31";
  saved.filterName = "\xCE\xA9 Centauri's";
  saved.filterConstellation = "Cen";
  saved.filterKeywords = "back\\slash 'quoted'";
  saved.filterFavorite = true;
  saved.importScope = "Newton 200/1000";
  saved.importCamera = "ASI 294";
  saved.importFilter = "Ha";
  saved.importExposure = "30 x 120\" at gain 120";
  saved.slideShowInterval = 7;
  SaveSettings(saved);

  // Escaped exactly once: the rows hold the text as typed.
  EXPECT_EQ(QueryValue("select value from settings where name='filter_name'"), "\xCE\xA9 Centauri's");
  EXPECT_EQ(QueryValue("select value from settings where name='filter_catalog numbers'"), "M 31");
  EXPECT_EQ(QueryValue("select value from settings where name='filter_keywords'"), "back\\slash 'quoted'");

  AppSettings loaded;
  LoadSavedSettings(loaded);
  EXPECT_EQ(loaded.filterType.str(), "Galaxy");
  EXPECT_EQ(loaded.filterYear, 2019);
  EXPECT_EQ(loaded.filterMonth, 3);
  EXPECT_EQ(loaded.filterCatalogNumbers.str(), "M 31");
  EXPECT_EQ(loaded.filterName.str(), "\xCE\xA9 Centauri's");
  EXPECT_EQ(loaded.filterConstellation.str(), "Cen");
  EXPECT_EQ(loaded.filterKeywords.str(), "back\\slash 'quoted'");
  EXPECT_TRUE(loaded.filterFavorite);
  EXPECT_EQ(loaded.importExposure.str(), "30 x 120\" at gain 120");
  EXPECT_EQ(loaded.slideShowInterval, 7);

  // Saving what was loaded writes the same text again, not an escaped copy.
  SaveSettings(loaded);
  EXPECT_EQ(QueryValue("select value from settings where name='filter_keywords'"), "back\\slash 'quoted'");
}

TEST_F(SettingsStore, SlideShowIntervalFallsBackToThreeSeconds) {
  // Zero, negative, empty and non-numeric texts all end at 3; the delete below covers the missing
  // row as well.
  for (const char* stored : {"0", "-5", "", "soon"}) {
    SetRow("settings_slideShowInterval", stored);
    AppSettings settings;
    LoadSavedSettings(settings);
    EXPECT_EQ(settings.slideShowInterval, 3) << "stored: " << stored;
  }
  ASSERT_EQ(DbExecute("delete from settings where name='settings_slideShowInterval'"), 0);
  AppSettings settings;
  LoadSavedSettings(settings);
  EXPECT_EQ(settings.slideShowInterval, 3);
}

TEST_F(SettingsStore, ValuesHoldTheColumnsCharactersInAnyLanguage) {
  std::string omegas;
  for (int i = 0; i < 255; ++i) omegas += "\xCE\xA9";  // 510 bytes, 255 characters: the column holds them
  SetRow("import_exposure", omegas);
  std::string value;
  SettingGetString("import_exposure", value);
  EXPECT_EQ(value, omegas);
  AppSettings settings;
  LoadSavedSettings(settings);
  EXPECT_EQ(settings.importExposure.str(), omegas);

  // Written back whole; a longer value is cut to what the column holds,
  // between characters.
  SaveSettings(settings);
  EXPECT_EQ(QueryValue("select value from settings where name='import_exposure'"), omegas);
  // With 256 omegas the call still returns 0 and the last one is dropped whole, 512 bytes becoming
  // 510. A cut at 255 bytes would split an omega, since each takes two.
  EXPECT_EQ(SettingSetString("import_exposure", omegas + "\xCE\xA9"), 0);
  EXPECT_EQ(QueryValue("select value from settings where name='import_exposure'"), omegas);
}

TEST(ListSelection, Rules) {
  const std::vector<std::string> items = {"galaxy", "Nebula", "Nebula", "\xCE\xA9mega"};
  struct Case {
    const char* select;
    int index;
    bool insert;
  } cases[] = {
      {"Nebula", 2, false},  // the last exact match
      {"Galaxy", 0, false},  // case-insensitive fallback, nothing added
      {"Comet", 0, true},    // unknown: inserted first
      {"", -1, false},       // nothing selected
  };
  // "Galaxy" and "Comet" both give index 0, so only `insertFirst` tells an entry already there
  // from one the caller has yet to add.
  for (const Case& c : cases) {
    ListSelection selection = ResolveListSelection(items, c.select);
    EXPECT_EQ(selection.index, c.index) << c.select;
    EXPECT_EQ(selection.insertFirst, c.insert) << c.select;
  }
}

TEST_F(SettingsStore, ChoiceListsComeInValueOrderOrServerOrder) {
  std::vector<std::string> ordered = ReadSettingsList("filter", true);
  std::vector<std::string> unordered = ReadSettingsList("filter", false);
  // An empty list would pass the order check below, so it is ruled out first.
  ASSERT_FALSE(ordered.empty());
  EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }));
  EXPECT_EQ(unordered.front(), "None");
  // The quotes stay part of the list name, which matches nothing; unescaped, the condition would
  // be true for every row.
  EXPECT_EQ(ReadSettingsList("x' or '1'='1", true).size(), 0u);
}

}  // namespace
