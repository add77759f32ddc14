#include "main/filter_clause.h"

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
    condition.Add(FormatSql(" catalogNumbers like '%%%s%%' ", {LikeLiteral(catalogNumbers)}));
  }
  if (store) store->filterCatalogNumbers = catalogNumbers;

  std::string_view name = TrimWhite(values.name);
  if (!name.empty()) condition.Add(FormatSql(" name like '%%%s%%' ", {LikeLiteral(name)}));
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
