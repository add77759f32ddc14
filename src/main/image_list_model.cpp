#include "main/image_list_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "base/text_util.h"
#include "db/catalogue_db.h"
#include "main/filter_clause.h"

int ImageListModel::Load(std::string_view condition) {
  Clear();
  result = DbQuery(ImageListStatement(condition));
  if (!result) return 1;
  if (result.FieldCount() != kFieldCount) {
    Clear();
    return 1;
  }
  rows.reserve(static_cast<std::size_t>(result.RowCount()));
  while (result.Next()) rows.push_back(result.CurrentRow());
  return 0;
}

void ImageListModel::Clear() {
  rows.clear();
  result = ResultSet();
  ownRows.clear();
  ownTexts.clear();
}

void ImageListModel::AppendRow(const RowFields& fields) {
  std::array<std::string, kFieldCount>& texts = ownTexts.emplace_back();
  std::array<const char*, kFieldCount>& row = ownRows.emplace_back();
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    texts[i].assign(fields[i]);
    row[i] = texts[i].c_str();
  }
  rows.push_back(row.data());
}

std::string_view ImageListModel::Field(Row row, int field) {
  const char* text = row[field];
  return text ? std::string_view(text, std::strlen(text)) : std::string_view();
}

std::string ImageListModel::RowCellText(Row row, int column) {
  switch (column) {
    case kColumnId: {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%.4d", ParseLeadingInt(Field(row, kFieldId)));
      return digits;
    }
    case kColumnFavorite:
      return Field(row, kFieldFavorite).substr(0, 1) == "Y" ? "X" : "";
    case kColumnDate:
      return std::string(Field(row, kFieldCaptureDate));
    case kColumnType:
      return std::string(Field(row, kFieldType));
    case kColumnName: {
      std::string_view numbers = Field(row, kFieldCatalogNumbers);
      std::string_view name = Field(row, kFieldName);
      if (numbers.empty() || name.empty()) return std::string(numbers.empty() ? name : numbers);
      std::string joined;
      joined.reserve(numbers.size() + 3 + name.size());
      return joined.append(numbers).append(" - ").append(name);
    }
    case kColumnConstellation:
      return std::string(Field(row, kFieldConstellation));
    case kColumnKeywords:
      return std::string(Field(row, kFieldKeywords));
    default:
      return {};
  }
}

std::string ImageListModel::CellText(std::size_t row, int column) const {
  if (row >= rows.size()) return {};
  return RowCellText(rows[row], column);
}

int ImageListModel::RowId(std::size_t row) const {
  if (row >= rows.size()) return 0;
  return ParseLeadingInt(Field(rows[row], kFieldId));
}

void ImageListModel::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= kColumnCount) return;
  std::vector<std::string> keys(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) keys[i] = RowCellText(rows[i], column);
  std::vector<std::size_t> positions(rows.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  // std::string compares as unsigned bytes, which for UTF-8 is code-point order.
  if (ascending) {
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  } else {
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return keys[b] < keys[a]; });
  }
  std::vector<Row> sorted;
  sorted.reserve(rows.size());
  for (std::size_t position : positions) sorted.push_back(rows[position]);
  rows.swap(sorted);
}

bool CatalogueIsEmpty() {
  ResultSet result = DbQuery("select exists(select 1 from image);");
  if (!result.Next() || result.IsNull(0)) return false;
  return result.Int(0) == 0;
}
