#pragma once
/// The rows of the main window's image list. The list control is virtual:
/// it asks this model for each visible cell. A load fetches only the ids of
/// the listed rows, in the order shown; the cells are read a page of rows at
/// a time, by id, when the list first asks for one of them, and a few recent
/// pages are kept. So a catalogue of a million rows costs a few megabytes,
/// and a list can show its first page before the other ids are fetched
/// (see LoadFirstRows).

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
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

  /// The columns of a page's statement, in statement order.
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

  /// Rows read together when the list asks for one of them.
  static constexpr std::size_t kPageRows = 64;
  /// Pages kept once read: a few screens of a tall window.
  static constexpr std::size_t kKeptPages = 32;

  /// Replaces the rows by those under `condition` (see BuildFilterClause),
  /// in capture-date order. Only their ids are fetched; the rows and their
  /// order stay as they are now until the next Load or sort. 1 when the
  /// statement failed; the model is then empty.
  int Load(std::string_view condition);

  void Clear();

  std::size_t RowCount() const { return ids.size(); }

  /// The text shown in a cell of the row at display position `row`; empty
  /// for a position or column out of range. A row deleted since the load
  /// shows its id and nothing else.
  std::string CellText(std::size_t row, int column) const;

  /// The record id of the row at display position `row`; 0 when out of range.
  int RowId(std::size_t row) const;

  /// The rows of the last load again, from the catalogue, ordered by the
  /// text of `column` compared by character codes, rows with equal texts by
  /// id ascending. Lasts until the next Load. When the statement fails the
  /// rows stay as they were.
  void SortByColumn(int column, bool ascending);

  /// Begins a load like Load, in the order of `column` as SortByColumn
  /// gives it, with only the first kPageRows rows, read whole: a list can
  /// show them at once, and LoadRemainingRows fetches the others' ids. 1
  /// when a statement failed; the model is then empty.
  int LoadFirstRows(std::string_view condition, int column, bool ascending);

  /// Whether the load begun by LoadFirstRows may have more rows than those
  /// it fetched.
  bool HasMoreRows() const { return moreRows; }

  /// The ids of every row of the load begun by LoadFirstRows, in its order.
  /// 1 when the statement failed; the first rows then stay alone.
  int LoadRemainingRows();

  /// The condition of the last load.
  const std::string& Condition() const { return condition; }

  /// The text of `column` for a row of the page statement's fields: NULL
  /// reads as empty, and a text ends at its first NUL character.
  static std::string CellTextOf(const RowFields& fields, int column);

 private:
  // The cell texts of one row, in column order; empty for a row gone.
  using PageRow = std::array<std::string, kColumnCount>;
  struct Page {
    std::vector<PageRow> rows;
    std::list<std::size_t>::iterator recent;
  };

  int FetchIds(const std::string& sql);
  // The ids of the first page in the Id column's order.
  int LoadFirstIdsInTextOrder();
  static PageRow CellsOf(MYSQL_ROW row);
  const Page& PageOf(std::size_t page) const;
  void ForgetPages() const;

  std::string condition;
  int sortColumn = kColumnDate;
  bool sortAscending = true;
  bool moreRows = false;
  // In display order.
  std::vector<std::int32_t> ids;
  // Read pages by their number, and their numbers, most recently used first.
  mutable std::unordered_map<std::size_t, Page> pages;
  mutable std::list<std::size_t> recentPages;
  mutable Page unreadPage;
};

/// The statement that lists the ids under `condition` (from
/// BuildFilterClause) in the order of `column`, ties by id ascending; for
/// the Id column in no order (see IdTextOrder).
std::string ImageIdListStatement(std::string_view condition, int column, bool ascending);

/// The statement that lists the ids of the first kPageRows rows of that
/// list; not for the Id column (see IdTextOrder).
std::string ImageFirstIdsStatement(std::string_view condition, int column, bool ascending);

/// `ids` (positive) in the order of their shown texts ("0042" < "10000" <
/// "9999"), as characters compare.
std::vector<std::int32_t> IdTextOrder(std::vector<std::int32_t> ids, bool ascending);

/// Whether table image has no row at all, whatever a filter shows; false
/// when that cannot be read.
bool CatalogueIsEmpty();
