#include "main/filter_clause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/app_settings.h"

namespace {

struct ClauseCase {
  const char* what;
  FilterControlValues values;
  std::string condition;
};

FilterControlValues With(void (*set)(FilterControlValues&)) {
  FilterControlValues values;
  set(values);
  return values;
}

TEST(BuildFilterClause, ControlStatesGiveTheirCondition) {
  const std::string longName(200, 'n');
  const std::vector<ClauseCase> cases = {
      {"nothing set", {}, ""},
      {"keyword only", With([](FilterControlValues& v) { v.keywords = "comet"; }), " keywords like '%comet%' "},
      {"type and favourite", With([](FilterControlValues& v) {
         v.type = "Galaxy";
         v.favorite = true;
       }),
       " type like 'Galaxy%'  and  favorite='Y' "},
      {"type is a prefix match, not trimmed", With([](FilterControlValues& v) { v.type = "Star "; }),
       " type like 'Star %' "},
      {"blanks-only name adds nothing", With([](FilterControlValues& v) { v.name = "   \t "; }), ""},
      {"name is trimmed", With([](FilterControlValues& v) { v.name = "  Orion  "; }), " name like '%Orion%' "},
      {"month", With([](FilterControlValues& v) { v.month = 3; }), " month(captureDate)=3 "},
      {"year read as an integer", With([](FilterControlValues& v) { v.year = "2019"; }), " year(captureDate)=2019 "},
      {"constellation exact", With([](FilterControlValues& v) { v.constellation = "And"; }), " constellation='And' "},
      {"apostrophe escaped once", With([](FilterControlValues& v) { v.name = "O'Neil's"; }),
       " name like '%O\\'Neil\\'s%' "},
      // The LIKE pattern needs "\\" for one backslash, and the literal doubles each again.
      {"backslash matches itself", With([](FilterControlValues& v) { v.catalogNumbers = "C:\\Data"; }),
       " catalogNumbers like '%C:\\\\\\\\Data%' "},
      {"pattern characters are literal", With([](FilterControlValues& v) { v.keywords = "50%_off"; }),
       " keywords like '%50\\\\%\\\\_off%' "},
      {"apostrophe in a combo value", With([](FilterControlValues& v) { v.constellation = "a'b"; }),
       " constellation='a\\'b' "},
      {"200-character name kept whole", With([](FilterControlValues& v) { v.name = std::string(200, 'n'); }),
       " name like '%" + longName + "%' "},
      {"every control, in order", With([](FilterControlValues& v) {
         v.type = "Nebula";
         v.year = "2020";
         v.month = 12;
         v.catalogNumbers = "M 42";
         v.name = "Orion";
         v.constellation = "Ori";
         v.keywords = "mosaic";
         v.favorite = true;
       }),
       " type like 'Nebula%'  and  year(captureDate)=2020  and  month(captureDate)=12  and  catalogNumbers like "
       "'%M 42%'  and  name like '%Orion%'  and  constellation='Ori'  and  keywords like '%mosaic%'  and  "
       "favorite='Y' "},
  };
  for (const ClauseCase& c : cases) {
    EXPECT_EQ(BuildFilterClause(c.values, nullptr), c.condition) << c.what;
  }
}

TEST(BuildFilterClause, StoreFlagCopiesEveryVisitedControl) {
  FilterControlValues values;
  values.type = "Planetary Nebula";
  values.year = "2021";
  values.month = 3;
  values.catalogNumbers = "  NGC 7293 ";
  values.name = " Helix ";
  values.constellation = "Aqr";
  values.keywords = " O'Neil\\s ";
  values.favorite = true;
  AppSettings settings;
  BuildFilterClause(values, &settings);
  EXPECT_EQ(settings.filterType, "Planetary Nebula");
  EXPECT_EQ(settings.filterYear, 2021);
  EXPECT_EQ(settings.filterMonth, 3);
  EXPECT_EQ(settings.filterCatalogNumbers, "NGC 7293");
  EXPECT_EQ(settings.filterName, "Helix");
  EXPECT_EQ(settings.filterConstellation, "Aqr");
  EXPECT_EQ(settings.filterKeywords, "O'Neil\\s");  // plain text: settings escape when written
  EXPECT_TRUE(settings.filterFavorite);

  // Inactive controls are stored too, clearing what was there.
  BuildFilterClause(FilterControlValues(), &settings);
  EXPECT_TRUE(settings.filterType.empty());
  EXPECT_EQ(settings.filterYear, 0);
  EXPECT_EQ(settings.filterMonth, 0);
  EXPECT_TRUE(settings.filterCatalogNumbers.empty());
  EXPECT_TRUE(settings.filterName.empty());
  EXPECT_TRUE(settings.filterConstellation.empty());
  EXPECT_TRUE(settings.filterKeywords.empty());
  EXPECT_FALSE(settings.filterFavorite);
}

TEST(BuildFilterClause, LongValuesAreCutToTheirFieldAtACharacterBoundary) {
  FilterControlValues values;
  values.name = std::string(200, 'n');
  values.keywords = std::string(62, 'k') + "\xCE\xA9\xCE\xA9";  // 64 characters
  AppSettings settings;
  std::string condition = BuildFilterClause(values, &settings);
  EXPECT_NE(condition.find(values.name), std::string::npos);
  EXPECT_EQ(settings.filterName.str(), std::string(31, 'n'));
  EXPECT_EQ(settings.filterKeywords.str(), std::string(62, 'k') + "\xCE\xA9");
}

TEST(MonthFromName, NamesAreCaseSensitive) {
  const std::vector<std::pair<const char*, int>> cases = {{"Jan", 1}, {"Mar", 3},   {"Dec", 12}, {"", 0},
                                                          {"mar", 0}, {"March", 0}, {" Mar", 0}};
  for (const auto& [text, month] : cases) EXPECT_EQ(MonthFromName(text), month) << text;
}

TEST(ImageListStatement, WherePartOnlyWithACondition) {
  EXPECT_EQ(ImageListStatement(""),
            "select id,favorite,captureDate,type,catalogNumbers,name,constellation,keywords from image  order by "
            "captureDate;");
  EXPECT_EQ(ImageListStatement(" favorite='Y' "),
            "select id,favorite,captureDate,type,catalogNumbers,name,constellation,keywords from image  where  "
            "favorite='Y'  order by captureDate;");
}

}  // namespace
