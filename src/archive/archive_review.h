#pragma once
/// The review of an archive's proposed records before anything is stored:
/// one row per picture, the cells edited with the record dialog's limits and
/// lists, the rows that break its checks kept from being ticked.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_import.h"
#include "archive/proposed_record.h"

enum class ReviewColumn {
  kThumbnail,
  kFile,
  kDate,
  kCatalogNumbers,
  kName,
  kType,
  kConstellation,
  kScope,
  kCamera,
  kFilter,
  kExposure,
  kPhaseOfMoon,
  kKeywords,
  kTick,
};
inline constexpr int kReviewColumnCount = 14;

/// The column's heading.
const char* ReviewColumnHeading(ReviewColumn column);

/// The phase-of-moon entries as the table shows them: "" and the per cent
/// of the disc lit.
const std::vector<std::string>& PhaseOfMoonTexts();

class ArchiveReview {
 public:
  ArchiveReview(std::vector<ProposedPicture> pictures, ImportChoices choices);

  std::size_t RowCount() const { return rows.size(); }
  const ProposedPicture& Row(std::size_t row) const { return rows[order[row]].picture; }

  /// The cell's text as shown (the date in the display form, "Y"/"" for
  /// the tick).
  std::string CellText(std::size_t row, ReviewColumn column) const;

  /// Whether the user may edit the column's cells.
  static bool IsEditable(ReviewColumn column);
  /// The entries a cell must take one of (with an empty one first where the
  /// record dialog offers it empty); null for free text.
  const std::vector<std::string>* ChoicesFor(ReviewColumn column) const;
  /// The most characters a text cell takes, as the record dialog's field.
  static std::size_t MaxChars(ReviewColumn column);

  /// Puts `text` into a cell as the record dialog would: trimmed where the
  /// dialog trims, a date read in any form the date field reads, a list value
  /// only when it is an entry. False, with the cell unchanged, when it is
  /// refused (too long, not an entry, not a date).
  bool SetCell(std::size_t row, ReviewColumn column, std::string_view text);

  /// Ticks or unticks a row; a row that breaks the record's checks or whose
  /// file is in the catalogue already stays unticked (false).
  bool SetTicked(std::size_t row, bool ticked);

  /// The value of `column` in the first of `rows` put into the others; the
  /// number of rows that took it.
  int FillDown(ReviewColumn column, const std::vector<std::size_t>& rows);

  /// The record dialog's message for the row's record, or "Already in the
  /// catalogue" for a file imported before; empty for a good row.
  std::string Problem(std::size_t row) const;

  /// Orders the rows by a column's text (the date by date, the phase by
  /// entry); stable, so equal rows keep their order.
  void SortBy(ReviewColumn column, bool ascending);

  /// The source hash of the picture first proposed at `index` (the order
  /// given at construction) has been read; `importedBefore` when the
  /// catalogue holds it: the row is then unticked.
  void SetSourceHash(std::size_t index, std::string hash, bool importedBefore);

  /// The row now showing the picture first proposed at `index`.
  std::size_t RowOfIndex(std::size_t index) const;

  /// The ticked rows, as the import takes them, in the table's order.
  std::vector<ArchiveItem> TickedItems() const;
  std::size_t TickedCount() const;

 private:
  struct Entry {
    ProposedPicture picture;
    bool phaseChosenByDate = true;
  };
  Entry& At(std::size_t row) { return rows[order[row]]; }
  const Entry& At(std::size_t row) const { return rows[order[row]]; }

  std::vector<Entry> rows;
  std::vector<std::size_t> order;  // table row -> index into rows
  ImportChoices choices;
  std::vector<std::string> scopeNames;
  std::vector<std::string> typesWithEmpty;
  std::vector<std::string> constellationsWithEmpty;
  std::vector<std::string> filtersWithEmpty;
  std::vector<std::string> camerasWithEmpty;
  std::vector<std::string> scopesWithEmpty;
};
