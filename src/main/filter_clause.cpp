#include "main/filter_clause.h"

#include <algorithm>

#include "base/text_util.h"
#include "db/app_settings.h"
#include "db/sql_text.h"

const std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int MonthFromName(std::string_view text) {
  if (text.empty()) return 0;
  for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
    if (text == kMonthNames[i]) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string LikeLiteral(std::string_view text) {
  std::string pattern;
  pattern.reserve(text.size() + 4);
  for (char c : text) {
    if (c == '\\' || c == '%' || c == '_') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

namespace {

// The words a designation may be typed with, as pattern alternatives.
const char* CatalogueWords(SkyCatalogue catalogue) {
  switch (catalogue) {
    case SkyCatalogue::kNgc:
      return "ngc";
    case SkyCatalogue::kIc:
      return "ic";
    case SkyCatalogue::kMessier:
      return "m|messier";
    case SkyCatalogue::kCaldwell:
      return "c|caldwell";
    case SkyCatalogue::kNone:
      break;
  }
  return "";
}

// Collects clauses, putting " and " between them.
class Condition {
 public:
  void Add(std::string clause) {
    if (!text.empty()) text += " and ";
    text += clause;
  }
  std::string text;
};

}  // namespace

bool NameSeeksObjects(std::string_view name) { return Utf8CharCount(TrimWhite(name)) >= kNameObjectsMinLength; }

std::string DesignationPattern(const std::vector<Designation>& designations) {
  std::string alternatives;
  std::vector<Designation> seen;
  for (const Designation& designation : designations) {
    if (!designation || std::find(seen.begin(), seen.end(), designation) != seen.end()) continue;
    seen.push_back(designation);
    // The same blanks and leading zeros FindDesignation reads past.
    std::string alternative = std::string("(") + CatalogueWords(designation.catalogue) + ")[[:blank:]]*0*" +
                              std::to_string(designation.number);
    if (!alternatives.empty()) alternatives += '|';
    alternatives += alternative;
  }
  if (alternatives.empty()) return "";
  // [[:alnum:]] rather than \b: a token ends where a letter or digit does not
  // follow, and the pattern then needs no backslash. Look-around instead of
  // matching the neighbour lets the engine skip to the catalogue words'
  // first letters, which keeps the search near the cost of the name's LIKE.
  // (?i) keeps the match free of case under a case-sensitive collation too.
  return "(?i)(?<![[:alnum:]])(" + alternatives + ")(?![[:alnum:]])";
}

namespace {

// Every typed form of a designation holds its number's digits as they are:
// a plain byte search for them rules most rows out before the pattern runs.
// A binary LIKE on the column as it is costs next to nothing beside the
// name's own LIKE; instr() over a binary copy of the column costs a third
// of it.
std::string NumberPrefilter(const std::vector<Designation>& designations) {
  std::vector<int> numbers;
  for (const Designation& designation : designations) {
    if (designation && std::find(numbers.begin(), numbers.end(), designation.number) == numbers.end()) {
      numbers.push_back(designation.number);
    }
  }
  std::string condition;
  for (int number : numbers) {
    if (!condition.empty()) condition += " or ";
    condition += FormatSql("catalogNumbers like binary '%%%d%%'", {number});
  }
  return "(" + condition + ")";
}

}  // namespace

std::string CaptureYearRange(std::string_view yearText) {
  if (yearText.empty()) return {};
  // Read as the year clause reads it.
  const int year = ParseLeadingInt(yearText);
  if (year < 1001 || year > 9998) return {};
  return FormatSql(" captureDate > '%d-12-31' and captureDate < '%d-01-01' ", {year - 1, year + 1});
}

std::string BuildFilterClause(const FilterControlValues& values, AppSettings* store) {
  Condition condition;

  // Typed text is matched as typed: a '%' or '_' in a filter is not a wildcard.
  if (!values.type.empty()) condition.Add(FormatSql(" type like '%s%%' ", {LikeLiteral(values.type)}));
  if (store) store->filterType = values.type;

  int year = ParseLeadingInt(values.year);
  if (!values.year.empty()) condition.Add(FormatSql(" year(captureDate)=%d ", {year}));
  if (store) store->filterYear = year;

  if (values.month > 0) condition.Add(FormatSql(" month(captureDate)=%d ", {values.month}));
  if (store) store->filterMonth = values.month;

  std::string_view catalogNumbers = TrimWhite(values.catalogNumbers);
  if (!catalogNumbers.empty()) {
    if (values.fieldObject.empty()) {
      condition.Add(FormatSql(" catalogNumbers like '%%%s%%' ", {LikeLiteral(catalogNumbers)}));
    } else {
      // Also the pictures whose solved field shows the object.
      condition.Add(
          FormatSql(" (catalogNumbers like '%%%s%%' or id in "
                    "(select imageId from field_object where designation='%s')) ",
                    {LikeLiteral(catalogNumbers), values.fieldObject}));
    }
  }
  if (store) store->filterCatalogNumbers = catalogNumbers;

  std::string_view name = TrimWhite(values.name);
  if (!name.empty()) {
    std::string clause = FormatSql(" name like '%%%s%%' ", {LikeLiteral(name)});
    if (NameSeeksObjects(name) && !values.nameObjects.empty() && values.nameObjects.size() <= kNameObjectsMaxCount) {
      std::vector<Designation> designations;
      for (const std::vector<Designation>& object : values.nameObjects) {
        designations.insert(designations.end(), object.begin(), object.end());
      }
      std::string pattern = DesignationPattern(designations);
      if (!pattern.empty()) {
        clause = FormatSql(" (%s or (%s and catalogNumbers regexp '%s')) ",
                           {SqlFragment(clause), SqlFragment(NumberPrefilter(designations)), pattern});
      }
    }
    condition.Add(clause);
  }
  if (store) store->filterName = name;

  if (!values.constellation.empty()) {
    condition.Add(FormatSql(" constellation='%s' ", {values.constellation}));
  }
  if (store) store->filterConstellation = values.constellation;

  std::string_view keywords = TrimWhite(values.keywords);
  if (!keywords.empty()) condition.Add(FormatSql(" keywords like '%%%s%%' ", {LikeLiteral(keywords)}));
  if (store) store->filterKeywords = keywords;

  if (values.favorite) condition.Add(FormatSql(" favorite='%c' ", {'Y'}));
  if (store) store->filterFavorite = values.favorite;

  return condition.text;
}

std::string ImageListStatement(std::string_view condition) {
  std::string wherePart;
  if (!condition.empty()) wherePart = " where " + std::string(condition);
  return FormatSql(
      "select id,favorite,captureDate,type,catalogNumbers,name,constellation,keywords from image %s order by "
      "captureDate;",
      {SqlFragment(wherePart)});
}
