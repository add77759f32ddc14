/*
 * Checks how the values of the filter controls become an SQL condition, what is stored of them in
 * the settings, and how the condition enters the list statement. Most tests are tables that
 * compare the whole generated text, blanks and escapes included, so a change in spacing or in the
 * order of the parts fails them. A null settings pointer asks for the condition alone; with
 * settings given, the same call also stores the values, trimmed and cut to their fields.
 */
#include "main/filter_clause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/app_settings.h"

namespace {

// An empty condition means that the controls filter nothing.
struct ClauseCase {
  const char* what;
  FilterControlValues values;
  std::string condition;
};

// Starts from default values, so a case names only what it changes. The parameter is a plain
// function pointer, which takes only lambdas without captures; that is why the 200-character case
// builds its text again instead of capturing it.
FilterControlValues With(void (*set)(FilterControlValues&)) {
  FilterControlValues values;
  set(values);
  return values;
}

TEST(BuildFilterClause, ControlStatesGiveTheirCondition) {
  const std::string longName(200, 'n');
  // Each part brings its own blank at both ends and is joined by " and ", hence the two blanks on
  // either side of the word when there are several.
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
         // The expected text fixes the order of the parts: type, year, month, catalogue numbers,
         // name, constellation, keywords, favourite.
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
  // Blanks around the catalogue numbers, the name and the keywords test that the stored copy is
  // trimmed like the condition.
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
  // The control holds the year as text, the settings as a number; an empty text is stored as 0.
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
  // The two escapes are one two-byte letter, twice: 62 + 4 = 66 bytes. The stored copy keeps 63
  // characters in 64 bytes, so the cut falls between the two letters and not inside one.
  values.keywords = std::string(62, 'k') + "\xCE\xA9\xCE\xA9";  // 64 characters
  AppSettings settings;
  std::string condition = BuildFilterClause(values, &settings);
  // Only the stored copy is cut: the condition still searches for all 200 characters, while the
  // settings keep 31.
  EXPECT_NE(condition.find(values.name), std::string::npos);
  EXPECT_EQ(settings.filterName.str(), std::string(31, 'n'));
  EXPECT_EQ(settings.filterKeywords.str(), std::string(62, 'k') + "\xCE\xA9");
}

// What the window looks up for "Andromeda": NGC 224, which is M 31.
const std::vector<std::vector<Designation>> kAndromeda = {{{SkyCatalogue::kNgc, 224}, {SkyCatalogue::kMessier, 31}}};

// Every typed form holds the digits: a byte search for them comes first.
const std::string kAndromedaNumbers = "(catalogNumbers like binary '%224%' or catalogNumbers like binary '%31%')";

// Case is ignored, and blanks and leading zeros may stand before the number, so "M31", "m 31" and
// "Messier 031" all match. The look-arounds reject a letter or digit on either side: "NGC 2245"
// does not match 224.
const std::string kAndromedaPattern =
    "(?i)(?<![[:alnum:]])((ngc)[[:blank:]]*0*224|(m|messier)[[:blank:]]*0*31)(?![[:alnum:]])";

TEST(BuildFilterClause, NameAlsoFindsTheNumbersOfTheObjectsSoNamed) {
  // One object over the limit and exactly at it. All objects carry the same designation, so the
  // second list also shows that repeats are written once.
  const std::vector<std::vector<Designation>> tooMany(kNameObjectsMaxCount + 1, {{SkyCatalogue::kIc, 434}});
  const std::vector<std::vector<Designation>> justEnough(kNameObjectsMaxCount, {{SkyCatalogue::kIc, 434}});
  struct Case {
    const char* what;
    std::string name;
    std::vector<std::vector<Designation>> objects;
    std::string condition;
  };
  // Where objects are used, the name test is joined by "or" to a digit search and a pattern, both
  // of which must hold. Too short a name, too many objects or objects without designations leave
  // the name test alone; a list over the limit is dropped whole, not shortened.
  const std::vector<Case> cases = {
      {"no objects: the name alone", "Andromeda", {}, " name like '%Andromeda%' "},
      {"with its objects", "  Andromeda ", kAndromeda,
       " ( name like '%Andromeda%'  or (" + kAndromedaNumbers + " and catalogNumbers regexp '" + kAndromedaPattern +
           "')) "},
      {"three characters are too few", "And", kAndromeda, " name like '%And%' "},
      {"four are enough", "Andr", kAndromeda,
       " ( name like '%Andr%'  or (" + kAndromedaNumbers + " and catalogNumbers regexp '" + kAndromedaPattern + "')) "},
      // Characters, not bytes: "Ωme" is three characters in four bytes.
      {"length in characters", "\xCE\xA9me", kAndromeda, " name like '%\xCE\xA9me%' "},
      {"blanks do not count", "  And  ", kAndromeda, " name like '%And%' "},
      {"more objects than the limit", "Nebula", tooMany, " name like '%Nebula%' "},
      {"as many as the limit, each designation once", "Nebula", justEnough,
       " ( name like '%Nebula%'  or ((catalogNumbers like binary '%434%') and catalogNumbers regexp "
       "'(?i)(?<![[:alnum:]])((ic)[[:blank:]]*0*434)(?![[:alnum:]])')) "},
      {"objects without designations", "Andromeda", {{}}, " name like '%Andromeda%' "},
      {"caldwell's two words",
       "Cave Nebula",
       {{{SkyCatalogue::kCaldwell, 9}}},
       " ( name like '%Cave Nebula%'  or ((catalogNumbers like binary '%9%') and catalogNumbers regexp "
       "'(?i)(?<![[:alnum:]])((c|caldwell)[[:blank:]]*0*9)(?![[:alnum:]])')) "},
      {"quote and backslash escaped once", "O'Neil\\s", kAndromeda,
       " ( name like '%O\\'Neil\\\\\\\\s%'  or (" + kAndromedaNumbers + " and catalogNumbers regexp '" +
           kAndromedaPattern + "')) "},
  };
  for (const Case& c : cases) {
    // Fresh values for each case, so the objects of one do not reach the next.
    FilterControlValues values;
    values.name = c.name;
    values.nameObjects = c.objects;
    EXPECT_EQ(BuildFilterClause(values, nullptr), c.condition) << c.what;
  }
}

// The outer brackets matter: SQL binds "and" tighter than "or", so without them the favourite
// filter would apply to the number search only and every picture matching by name would get
// through.
TEST(BuildFilterClause, NameObjectsJoinTheOtherFiltersAsOneCondition) {
  FilterControlValues values;
  values.name = "Andromeda";
  values.favorite = true;
  values.nameObjects = kAndromeda;
  EXPECT_EQ(BuildFilterClause(values, nullptr), " ( name like '%Andromeda%'  or (" + kAndromedaNumbers +
                                                    " and catalogNumbers regexp '" + kAndromedaPattern +
                                                    "'))  and  favorite='Y' ");
}

TEST(NameSeeksObjects, FourCharactersOrMoreAfterTrimming) {
  // The last two rows hold three and four two-byte letters. Three of them are six bytes yet too
  // short, so counting bytes would fail here.
  const std::vector<std::pair<const char*, bool>> cases = {{"", false},
                                                           {"Orio", true},
                                                           {"Ori", false},
                                                           {" Ori ", false},
                                                           {"\xCE\xA9\xCE\xA9\xCE\xA9", false},
                                                           {"\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9", true}};
  for (const auto& [text, seeks] : cases) EXPECT_EQ(NameSeeksObjects(text), seeks) << text;
}

// Only the exact three-letter form counts; anything else, blanks included, gives 0, the value that
// stands for no month.
TEST(MonthFromName, NamesAreCaseSensitive) {
  const std::vector<std::pair<const char*, int>> cases = {{"Jan", 1}, {"Mar", 3},   {"Dec", 12}, {"", 0},
                                                          {"mar", 0}, {"March", 0}, {" Mar", 0}};
  for (const auto& [text, month] : cases) EXPECT_EQ(MonthFromName(text), month) << text;
}

// The condition is inserted as it is, with its own blanks, which explains the double blanks in the
// expected text. The order by capture date is there with and without a condition.
TEST(ImageListStatement, WherePartOnlyWithACondition) {
  EXPECT_EQ(ImageListStatement(""),
            "select id,favorite,captureDate,type,catalogNumbers,name,constellation,keywords from image  order by "
            "captureDate;");
  EXPECT_EQ(ImageListStatement(" favorite='Y' "),
            "select id,favorite,captureDate,type,catalogNumbers,name,constellation,keywords from image  where  "
            "favorite='Y'  order by captureDate;");
}

}  // namespace
