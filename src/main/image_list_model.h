#pragma once
/// The rows of the main window's image list. The list control is virtual:
/// it asks this model for each visible cell, so a refresh costs little more
/// than the statement itself, whatever the size of the catalogue.

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "db/catalogue_db.h"

class ImageListModel {
 public:
  /// The list's columns, in display order.
  enum Column {
    kColumnId,
    kColumnFavorite,
    kColumnDate,
    kColumnType,
    kColumnName,
    kColumnConstellation,
    kColumnKeywords,
    kColumnCount
  };

  /// The columns of the list statement, in statement order.
  enum Field {
    kFieldId,
    kFieldFavorite,
    kFieldCaptureDate,
    kFieldType,
    kFieldCatalogNumbers,
    kFieldName,
    kFieldConstellation,
    kFieldKeywords,
    kFieldCount
  };
  using RowFields = std::array<std::string_view, kFieldCount>;

  /// Replaces the rows by those of the list statement under `condition`
  /// (see BuildFilterClause), in capture-date order. 1 when the statement
  /// failed; the model is then empty.
  int Load(std::string_view condition);

  void Clear();

  /// Appends a row from its statement columns (copied).
  void AppendRow(const RowFields& fields);

  std::size_t RowCount() const { return rows.size(); }

  /// The text shown in a cell of the row at display position `row`; empty
  /// for a position or column out of range. NULL reads as empty, and a text
  /// ends at its first NUL character.
  std::string CellText(std::size_t row, int column) const;

  /// The record id of the row at display position `row`; 0 when out of range.
  int RowId(std::size_t row) const;

  /// Reorders the rows by the text of `column`, compared by character codes;
  /// rows with equal texts keep their order. Lasts until the next Load.
  void SortByColumn(int column, bool ascending);

 private:
  // The kFieldCount texts of one row, nullptr for NULL.
  using Row = const char* const*;

  static std::string_view Field(Row row, int field);
  static std::string RowCellText(Row row, int column);

  // Rows point into the stored result, which is kept instead of copied: a
  // refresh then costs no more than the statement itself.
  ResultSet result;
  // Rows appended one by one own their texts here; a deque keeps them in place.
  std::deque<std::array<std::string, kFieldCount>> ownTexts;
  std::deque<std::array<const char*, kFieldCount>> ownRows;
  // In display order.
  std::vector<Row> rows;
};

/// Whether table image has no row at all, whatever a filter shows; false
/// when that cannot be read.
bool CatalogueIsEmpty();
