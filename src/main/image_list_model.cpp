#include "main/image_list_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "base/memory_tuning.h"
#include "base/text_util.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"

namespace {

// What each column sorts by: a column of table image (most of them generated
// ones holding the shown text as bytes, so that they compare by character
// codes, case-sensitively) with an index for each direction. The Id column
// is put in text order here (see IdTextOrder).
constexpr const char* kSortKeys[ImageListModel::kColumnCount] = {
    nullptr, "listFavorite", "captureDate", "listType", "listName", "listConstellation", "listKeywords",
};

// An id list this long leaves megabytes of freed result behind.
constexpr std::size_t kLargeIdList = 100000;

constexpr std::uint64_t kPowersOfTen[] = {1,       10,       100,       1000,       10000,      100000,
                                          1000000, 10000000, 100000000, 1000000000, 10000000000};

// The shown text of an id ("0042", "12345") as a number that sorts alike:
// its digits read as a fraction (right-padded to ten digits), then its
// length, so that a text comes before the longer ones it begins.
std::uint64_t IdTextKey(std::int32_t id) {
  int digits = 1;
  while (digits < 10 && static_cast<std::uint64_t>(id) >= kPowersOfTen[digits]) ++digits;
  const int shown = std::max(digits, 4);
  return (static_cast<std::uint64_t>(id) * kPowersOfTen[10 - shown]) << 4 | static_cast<std::uint64_t>(shown);
}

std::int32_t IdOfTextKey(std::uint64_t key) {
  const int shown = static_cast<int>(key & 15);
  return static_cast<std::int32_t>((key >> 4) / kPowersOfTen[10 - shown]);
}

// Ids shown with four digits ("0042") sort before every longer one, which
// begins with 1 to 9.
constexpr std::int64_t kFirstLongId = 1000;
// The first four digits of a longer id: ids sort by them first.
constexpr int kFirstLead = 1000;
constexpr int kLastLead = 9999;
constexpr std::int64_t kLargestId = 2147483647;

// The ids whose first four digits lie in [first, last], as ranges of ids.
std::string LeadRanges(int first, int last) {
  std::string ranges;
  for (std::int64_t scale = 1; first * scale <= kLargestId; scale *= 10) {
    const std::int64_t low = first * scale;
    const std::int64_t high = std::min(kLargestId, (last + 1) * scale - 1);
    if (!ranges.empty()) ranges += " or ";
    ranges += "id between " + std::to_string(low) + " and " + std::to_string(high);
  }
  return ranges;
}

std::string_view RowFieldText(const char* text) {
  return text ? std::string_view(text, std::strlen(text)) : std::string_view();
}

}  // namespace

namespace {

constexpr const char* kPageColumns = "id,favorite,captureDate,type,catalogNumbers,name,constellation,keywords";

std::string ListStatement(const char* columns, std::string_view condition, int column, bool ascending,
                          std::size_t limit) {
  if (column < 0 || column >= ImageListModel::kColumnCount) column = ImageListModel::kColumnDate;
  std::string wherePart;
  if (!condition.empty()) wherePart = " where " + std::string(condition);
  // In any order: the server then reads the smallest index that holds the
  // ids, instead of the whole table that id order would take it through.
  if (!kSortKeys[column]) return FormatSql("select %s from image %s;", {SqlFragment(columns), SqlFragment(wherePart)});
  std::string limitPart;
  if (limit > 0) limitPart = " limit " + std::to_string(limit);
  return FormatSql("select %s from image %s order by %s %s, id%s;",
                   {SqlFragment(columns), SqlFragment(wherePart), SqlFragment(kSortKeys[column]),
                    SqlFragment(ascending ? "" : "desc"), SqlFragment(limitPart)});
}

}  // namespace

std::string ImageIdListStatement(std::string_view condition, int column, bool ascending) {
  return ListStatement("id", condition, column, ascending, 0);
}

std::string ImageFirstIdsStatement(std::string_view condition, int column, bool ascending) {
  return ListStatement("id", condition, column, ascending, ImageListModel::kPageRows);
}

int ImageListModel::FetchIds(const std::string& sql) {
  std::vector<std::int32_t> fetched;
  {
    ResultSet result = DbQuery(sql);
    if (!result || result.FieldCount() != 1) return 1;
    fetched.reserve(static_cast<std::size_t>(result.RowCount()));
    while (result.Next()) fetched.push_back(static_cast<std::int32_t>(ParseLeadingInt(result.Text(0))));
  }
  // The stored result took many times the ids' own size; the heap keeps
  // freed memory for pictures, but this much is better given back.
  if (fetched.size() >= kLargeIdList || ids.size() >= kLargeIdList) {
    ids.clear();
    ids.shrink_to_fit();
    ReturnFreeMemory();
  }
  ids.swap(fetched);
  ForgetPages();
  return 0;
}

int ImageListModel::Load(std::string_view newCondition) {
  Clear();
  condition.assign(newCondition);
  return FetchIds(ImageIdListStatement(condition, kColumnDate, true));
}

void ImageListModel::Clear() {
  condition.clear();
  sortColumn = kColumnDate;
  sortAscending = true;
  moreRows = false;
  ids.clear();
  ForgetPages();
}

int ImageListModel::LoadFirstRows(std::string_view newCondition, int column, bool ascending) {
  if (column < 0 || column >= kColumnCount) column = kColumnDate;
  std::string kept(newCondition);
  Clear();
  condition = std::move(kept);
  sortColumn = column;
  sortAscending = ascending;
  if (column == kColumnId) {
    if (LoadFirstIdsInTextOrder() != 0) return 1;
    if (!ids.empty()) PageOf(0);
    return 0;
  }
  // The ids first, then their rows by id: the ids of a date or a sort
  // column come from that column's index alone, however many rows a filter
  // on the date skips, and only the rows shown are read whole.
  if (FetchIds(ImageFirstIdsStatement(condition, column, ascending)) != 0) return 1;
  moreRows = ids.size() == kPageRows;
  if (!ids.empty()) PageOf(0);
  return 0;
}

int ImageListModel::LoadFirstIdsInTextOrder() {
  // Whole groups of ids are read, each holding every id whose text lies
  // between two bounds, until they hold a page; sorted, their first page is
  // the list's. The four-digit ids come first going up, last going down;
  // the longer ones go by their first four digits, read a span of them at a
  // time that grows while the filter leaves few rows in it.
  const std::string filter = condition.empty() ? std::string() : "(" + condition + ") and ";
  auto read = [&](std::vector<std::int32_t>& into, const std::string& where, const std::string& order) {
    ResultSet result = DbQuery(FormatSql("select id from image where %s(%s) %s;",
                                         {SqlFragment(filter), SqlFragment(where), SqlFragment(order)}));
    if (!result || result.FieldCount() != 1) return false;
    while (result.Next()) into.push_back(static_cast<std::int32_t>(ParseLeadingInt(result.Text(0))));
    return true;
  };
  const std::string shortIds = "id < " + std::to_string(kFirstLongId);
  std::vector<std::int32_t> found;
  if (sortAscending && !read(found, shortIds, "order by id limit " + std::to_string(kPageRows))) return 1;
  const std::size_t wanted = kPageRows - found.size();
  std::vector<std::int32_t> longIds;
  const int leads = kLastLead - kFirstLead + 1;
  int done = 0;  // leads read, from the end the order starts at
  for (int span = 1; longIds.size() < wanted && done < leads; span *= 4) {
    const int count = std::min(span, leads - done);
    const int first = sortAscending ? kFirstLead + done : kLastLead - done - count + 1;
    if (!read(longIds, LeadRanges(first, first + count - 1), "")) return 1;
    done += count;
  }
  longIds = IdTextOrder(std::move(longIds), sortAscending);
  if (longIds.size() > wanted) longIds.resize(wanted);
  found.insert(found.end(), longIds.begin(), longIds.end());
  if (!sortAscending && found.size() < kPageRows) {
    if (!read(found, shortIds, "order by id desc limit " + std::to_string(kPageRows - found.size()))) return 1;
  }
  // Fewer than a page once every group has been read: that is the list.
  moreRows = found.size() == kPageRows;
  ids.swap(found);
  ForgetPages();
  return 0;
}

int ImageListModel::LoadRemainingRows() {
  if (!moreRows) return 0;
  moreRows = false;
  if (sortColumn != kColumnId) return FetchIds(ImageIdListStatement(condition, sortColumn, sortAscending));
  if (FetchIds(ImageIdListStatement(condition, sortColumn, true)) != 0) return 1;
  ids = IdTextOrder(std::move(ids), sortAscending);
  return 0;
}

void ImageListModel::ForgetPages() const {
  pages.clear();
  recentPages.clear();
}

void ImageListModel::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= kColumnCount) return;
  moreRows = false;
  if (column != kColumnId) {
    FetchIds(ImageIdListStatement(condition, column, ascending));
    return;
  }
  if (FetchIds(ImageIdListStatement(condition, column, true)) != 0) return;
  ids = IdTextOrder(std::move(ids), ascending);
}

std::vector<std::int32_t> IdTextOrder(std::vector<std::int32_t> ids, bool ascending) {
  // No two ids have the same text, so the order has no ties to settle.
  std::vector<std::uint64_t> keys(ids.size());
  std::transform(ids.begin(), ids.end(), keys.begin(), IdTextKey);
  if (ascending) {
    std::sort(keys.begin(), keys.end());
  } else {
    std::sort(keys.begin(), keys.end(), std::greater<>());
  }
  std::transform(keys.begin(), keys.end(), ids.begin(), IdOfTextKey);
  return ids;
}

std::string ImageListModel::CellTextOf(const RowFields& fields, int column) {
  // A text ends at its first NUL, as the stored one did.
  auto field = [&](int index) {
    std::string_view text = fields[index];
    return text.substr(0, text.find('\0'));
  };
  switch (column) {
    case kColumnId: {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%.4d", ParseLeadingInt(field(kFieldId)));
      return digits;
    }
    case kColumnFavorite:
      return field(kFieldFavorite).substr(0, 1) == "Y" ? "X" : "";
    case kColumnDate:
      return std::string(field(kFieldCaptureDate));
    case kColumnType:
      return std::string(field(kFieldType));
    case kColumnName: {
      std::string_view numbers = field(kFieldCatalogNumbers);
      std::string_view name = field(kFieldName);
      if (numbers.empty() || name.empty()) return std::string(numbers.empty() ? name : numbers);
      std::string joined;
      joined.reserve(numbers.size() + 3 + name.size());
      return joined.append(numbers).append(" - ").append(name);
    }
    case kColumnConstellation:
      return std::string(field(kFieldConstellation));
    case kColumnKeywords:
      return std::string(field(kFieldKeywords));
    default:
      return {};
  }
}

ImageListModel::PageRow ImageListModel::CellsOf(MYSQL_ROW row) {
  RowFields fields;
  for (int field = 0; field < kFieldCount; ++field) fields[field] = RowFieldText(row[field]);
  PageRow cells;
  for (int column = 0; column < kColumnCount; ++column) cells[column] = CellTextOf(fields, column);
  return cells;
}

const ImageListModel::Page& ImageListModel::PageOf(std::size_t number) const {
  auto found = pages.find(number);
  if (found != pages.end()) {
    recentPages.splice(recentPages.begin(), recentPages, found->second.recent);
    return found->second;
  }
  if (pages.size() >= kKeptPages) {
    pages.erase(recentPages.back());
    recentPages.pop_back();
  }
  const std::size_t first = number * kPageRows;
  const std::size_t count = std::min(kPageRows, ids.size() - first);
  std::string idList;
  for (std::size_t row = first; row < first + count; ++row) {
    if (!idList.empty()) idList += ',';
    idList += std::to_string(ids[row]);
  }
  std::unordered_map<std::int32_t, PageRow> read;
  ResultSet result =
      DbQuery(FormatSql("select %s from image where id in (%s);", {SqlFragment(kPageColumns), SqlFragment(idList)}));
  const bool readable = result && result.FieldCount() == kFieldCount;
  if (readable) {
    while (result.Next()) {
      read[static_cast<std::int32_t>(ParseLeadingInt(result.Text(kFieldId)))] = CellsOf(result.CurrentRow());
    }
  }
  Page page;
  page.rows.reserve(count);
  for (std::size_t row = first; row < first + count; ++row) {
    auto cells = read.find(ids[row]);
    if (cells != read.end()) {
      page.rows.push_back(std::move(cells->second));
    } else {
      // Deleted since the load (or unreadable now): the id alone says which.
      PageRow& gone = page.rows.emplace_back();
      RowFields fields{};
      const std::string id = std::to_string(ids[row]);
      fields[kFieldId] = id;
      gone[kColumnId] = CellTextOf(fields, kColumnId);
    }
  }
  if (!readable) {
    // Shown as gone this once; the next paint asks the catalogue again.
    unreadPage = std::move(page);
    return unreadPage;
  }
  recentPages.push_front(number);
  page.recent = recentPages.begin();
  return pages.emplace(number, std::move(page)).first->second;
}

std::string ImageListModel::CellText(std::size_t row, int column) const {
  if (row >= ids.size() || column < 0 || column >= kColumnCount) return {};
  const Page& page = PageOf(row / kPageRows);
  const std::size_t index = row % kPageRows;
  return index < page.rows.size() ? page.rows[index][column] : std::string();
}

int ImageListModel::RowId(std::size_t row) const { return row < ids.size() ? ids[row] : 0; }

bool CatalogueIsEmpty() {
  ResultSet result = DbQuery("select exists(select 1 from image);");
  if (!result.Next() || result.IsNull(0)) return false;
  return result.Int(0) == 0;
}
