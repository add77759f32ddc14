/*
 * Shows the review in a grid whose table reads cells from the review and writes them back, so the
 * dialog keeps no second copy of the records. After an edit, a sort or a fill, the handlers
 * repaint the grid, and RefreshRows updates the count and the problem line. Meanwhile a worker
 * thread reads the hashes and then the thumbnails from its own list of paths. It hands results
 * over through CallAfter, so the review, the thumbnail map and the controls are used on the
 * window's thread. StopReading must have joined the worker before the dialog's members go away.
 */
#include "archive/archive_review_dialog.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/skyfolio_app.h"
#include "archive/archive_picture.h"
#include "archive/content_hash.h"
#include "controls/form_helpers.h"
#include "controls/notices.h"
#include "controls/picture_tools.h"

namespace {

// The box a thumbnail is scaled to fit. The row height, the first column's width and the
// renderer's best size are derived from it.
constexpr int kThumbnailWidth = 64;
constexpr int kThumbnailHeight = 48;
const wxColour kProblemColour(120, 60, 60);

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text); }
// Grid column numbers are the enum's values, so the grid shows the columns in the order of
// ReviewColumn.
ReviewColumn ColumnAt(int col) { return static_cast<ReviewColumn>(col); }

}  // namespace

/// Draws a row's thumbnail once the worker has read it.
class ThumbnailRenderer : public wxGridCellRenderer {
 public:
  explicit ThumbnailRenderer(ArchiveReviewDialog* dialog) : dialog(dialog) {}
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override {
    // Paints the cell's background, including the selection or problem colour, so it has to come
    // before the bitmap.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    // Looked up by source path, not by row number, so a picture keeps its thumbnail when the table
    // is sorted.
    const auto found = dialog->thumbnails.find(dialog->review.Row(static_cast<std::size_t>(row)).file.path);
    // The cell stays bare until the worker delivers, and for good when the file cannot be decoded.
    if (found == dialog->thumbnails.end()) return;
    const wxBitmap& bitmap = found->second;
    // Centred in the cell: a 48 x 48 bitmap in a rectangle 72 wide and 52 high starts 12 from its
    // left edge and 2 from its top.
    dc.DrawBitmap(bitmap, rect.x + (rect.width - bitmap.GetWidth()) / 2,
                  rect.y + (rect.height - bitmap.GetHeight()) / 2);
  }
  wxSize GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int) override {
    return wxSize(kThumbnailWidth + 4, kThumbnailHeight + 4);
  }
  wxGridCellRenderer* Clone() const override { return new ThumbnailRenderer(dialog); }

 private:
  ArchiveReviewDialog* dialog;
};

/// The grid's view of the review: every cell read from and written to it.
class ReviewGridTable : public wxGridTableBase {
 public:
  // Builds two attributes per column, plain at [0] and with the problem colour at [1], so that
  // GetAttr only has to choose between them. The dialog must have bound its review before it
  // creates this table.
  explicit ReviewGridTable(ArchiveReviewDialog* dialog) : dialog(dialog), review(dialog->review) {
    for (int col = 0; col < kReviewColumnCount; ++col) {
      for (int marked = 0; marked < 2; ++marked) {
        auto* attr = new wxGridCellAttr;
        const ReviewColumn column = ColumnAt(col);
        if (marked) attr->SetBackgroundColour(kProblemColour);
        if (column == ReviewColumn::kThumbnail) {
          // The attribute takes over the reference to its renderer or editor and releases it when
          // it is itself deleted.
          attr->SetRenderer(new ThumbnailRenderer(dialog));
          attr->SetReadOnly();
        } else if (column == ReviewColumn::kFile) {
          attr->SetReadOnly();
        } else if (column == ReviewColumn::kTick) {
          attr->SetRenderer(new wxGridCellBoolRenderer);
          attr->SetEditor(new wxGridCellBoolEditor);
          attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        } else if (const std::vector<std::string>* list = review.ChoicesFor(column)) {
          wxArrayString entries;
          for (const std::string& entry : *list) entries.Add(FromUtf8(entry));
          // The false allows no text outside the entries, in line with SetCell, which refuses such
          // text.
          attr->SetEditor(new wxGridCellChoiceEditor(entries, false));
        } else {
          // The editor gets the same limit that SetCell checks.
          attr->SetEditor(new wxGridCellTextEditor(ArchiveReview::MaxChars(column)));
        }
        attrs[col][marked] = attr;
      }
    }
  }
  ~ReviewGridTable() override {
    // Gives up the reference the table has held since its constructor; the attribute is deleted
    // once no one else holds it.
    for (auto& column : attrs)
      for (wxGridCellAttr* attr : column) attr->DecRef();
  }

  // The review neither adds nor removes rows after its construction, so the grid need not be told
  // of a changed row count.
  int GetNumberRows() override { return static_cast<int>(review.RowCount()); }
  int GetNumberCols() override { return kReviewColumnCount; }
  bool IsEmptyCell(int row, int col) override { return GetValue(row, col).empty(); }

  wxString GetValue(int row, int col) override {
    // The grid's yes-or-no cells expect "1" or "" where CellText gives "Y" or "".
    if (ColumnAt(col) == ReviewColumn::kTick) return review.Row(row).ticked ? "1" : "";
    return FromUtf8(review.CellText(static_cast<std::size_t>(row), ColumnAt(col)));
  }
  void SetValue(int row, int col, const wxString& value) override {
    if (ColumnAt(col) == ReviewColumn::kTick) {
      SetValueAsBool(row, col, !value.empty() && value != "0");
      return;
    }
    // Refused text leaves the review unchanged, so the grid shows the old value again when it next
    // reads the cell.
    if (!review.SetCell(static_cast<std::size_t>(row), ColumnAt(col), value.utf8_string())) wxBell();
  }
  // Together with CanGetValueAs, this makes the grid read and write the tick through the Bool
  // methods instead of as text.
  wxString GetTypeName(int, int col) override {
    return ColumnAt(col) == ReviewColumn::kTick ? wxGRID_VALUE_BOOL : wxGRID_VALUE_STRING;
  }
  bool CanGetValueAs(int row, int col, const wxString& typeName) override { return typeName == GetTypeName(row, col); }
  bool CanSetValueAs(int row, int col, const wxString& typeName) override { return CanGetValueAs(row, col, typeName); }
  bool GetValueAsBool(int row, int) override { return review.Row(row).ticked; }
  void SetValueAsBool(int row, int, bool value) override {
    if (!review.SetTicked(static_cast<std::size_t>(row), value)) wxBell();
  }

  wxString GetColLabelValue(int col) override {
    wxString label = ReviewColumnHeading(ColumnAt(col));
    // sortedColumn is -1 until a heading is clicked, so at first no column has an arrow.
    if (col == dialog->sortedColumn)
      label += dialog->sortedAscending ? wxString::FromUTF8(" \u25B2") : wxString::FromUTF8(" \u25BC");
    return label;
  }
  wxString GetRowLabelValue(int row) override {
    // A file already in the catalogue counts as a problem here too and gets the "!" in place of
    // its row number.
    return review.Problem(static_cast<std::size_t>(row)).empty() ? wxString::Format("%d", row + 1) : wxString("!");
  }

  wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override {
    if (col < 0 || col >= kReviewColumnCount || row < 0) return nullptr;
    // Chosen anew at each call, so after a repaint the row's colour matches its present state.
    wxGridCellAttr* attr = attrs[col][review.Problem(static_cast<std::size_t>(row)).empty() ? 0 : 1];
    // The grid releases the attribute it is given, so it needs a reference of its own; otherwise
    // it would use up the table's.
    attr->IncRef();
    return attr;
  }

 private:
  ArchiveReviewDialog* dialog;
  ArchiveReview& review;
  wxGridCellAttr* attrs[kReviewColumnCount][2] = {};
};

// clang-format off
wxBEGIN_EVENT_TABLE(ArchiveReviewDialog, wxDialog)
  EVT_BUTTON(ArchiveReviewDialog::ID_FILL_DOWN, ArchiveReviewDialog::OnFillDown)
  EVT_BUTTON(wxID_OK, ArchiveReviewDialog::OnImport)
  EVT_GRID_CMD_LABEL_LEFT_CLICK(ArchiveReviewDialog::ID_REVIEW_GRID, ArchiveReviewDialog::OnLabelClick)
  EVT_GRID_CMD_CELL_CHANGED(ArchiveReviewDialog::ID_REVIEW_GRID, ArchiveReviewDialog::OnCellChanged)
  EVT_GRID_CMD_SELECT_CELL(ArchiveReviewDialog::ID_REVIEW_GRID, ArchiveReviewDialog::OnSelectCell)
wxEND_EVENT_TABLE()
// clang-format on

ArchiveReviewDialog::ArchiveReviewDialog(wxWindow* parent, ArchiveReview& review,
                                         std::unordered_set<std::string> knownHashes)
    : wxDialog(parent, wxID_ANY, "Import a folder", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      review(review),
      knownHashes(std::move(knownHashes)) {
  PaintDark(this);
  const int unit = wxGetApp().charUnit;
  grid = new wxGrid(this, ID_REVIEW_GRID, wxDefaultPosition, wxSize(110 * unit, 50 * unit), wxWANTS_CHARS, "grid");
  // The true makes the grid the owner that deletes the table. Selection by whole rows is what
  // OnFillDown relies on when it asks for GetSelectedRows.
  grid->SetTable(new ReviewGridTable(this), true, wxGrid::wxGridSelectRows);
  grid->SetDefaultRowSize(kThumbnailHeight + 4, true);
  grid->SetRowLabelSize(5 * unit);
  // In the order of ReviewColumn. The first width is in pixels, like the thumbnails; the others
  // scale with the character size.
  const int widths[kReviewColumnCount] = {kThumbnailWidth + 8, 24 * unit, 10 * unit, 10 * unit, 18 * unit,
                                          14 * unit,           6 * unit,  16 * unit, 14 * unit, 8 * unit,
                                          20 * unit,           6 * unit,  14 * unit, 6 * unit};
  for (int col = 0; col < kReviewColumnCount; ++col) grid->SetColSize(col, widths[col]);
  grid->DisableDragRowSize();

  problemLine = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  countLine = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  auto* fillDown =
      new wxButton(this, ID_FILL_DOWN, "Fill down", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  fillDown->SetToolTip("Copy the value of the current column from the first selected row into the other selected rows");
  // wxID_OK leads to OnImport through the event table, which can refuse to close; wxID_CANCEL is
  // left to wxDialog's own handling.
  auto* import =
      new wxButton(this, wxID_OK, "Import", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  auto* cancel =
      new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(fillDown, 0, wxALL, 5);
  buttons->Add(countLine, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  buttons->Add(import, 0, wxALL, 5);
  buttons->Add(cancel, 0, wxALL, 5);
  auto* layout = new wxBoxSizer(wxVERTICAL);
  layout->Add(grid, 1, wxEXPAND | wxALL, 5);
  layout->Add(problemLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  layout->Add(buttons, 0, wxEXPAND, 0);
  SetSizerAndFit(layout);
  // Writes to both text lines and asks the grid for its cursor, so all three must exist by now.
  RefreshRows();
  Centre(wxBOTH);
  // Comes last because the worker's results use the grid and the text lines.
  ReadInBackground();
}

// The worker uses members of the dialog, and destroying a std::thread that is still joinable ends
// the program, so it is joined first.
ArchiveReviewDialog::~ArchiveReviewDialog() { StopReading(); }

// Can be called twice, by OnImport and then by the destructor; the second call finds nothing to
// join. The worker looks at the flag between files, so the join waits for the file in hand.
void ArchiveReviewDialog::StopReading() {
  stopReading = true;
  if (reader.joinable()) reader.join();
}

void ArchiveReviewDialog::ReadInBackground() {
  std::vector<std::string> paths;
  for (std::size_t index = 0; index < review.RowCount(); ++index) {
    // Listed by original index, even if the review arrives already sorted, so paths[n] belongs to
    // the index n that SetSourceHash expects.
    paths.push_back(review.Row(review.RowOfIndex(index)).file.path);
  }
  try {
    // The thread gets its own copy of the paths and so does not read the review while the user
    // edits or sorts it.
    reader = std::thread([this, paths] {
      // Hashes first: they decide which rows are ticked. Thumbnails after.
      for (std::size_t index = 0; index < paths.size() && !stopReading; ++index) {
        std::string reason;
        std::string hash = FileSha256(paths[index], reason);
        // A file that gives no hash leaves its row in the review as it was, tick included.
        if (hash.empty()) continue;
        // Runs later on the window's thread. The user may have sorted by then, but the index still
        // names the same picture.
        CallAfter([this, index, hash] {
          review.SetSourceHash(index, hash, knownHashes.count(hash) != 0);
          grid->ForceRefresh();
          // A known hash unticks its row, so the count and the problem line may have changed.
          RefreshRows();
        });
      }
      for (std::size_t index = 0; index < paths.size() && !stopReading; ++index) {
        wxImage picture;
        std::string reason;
        if (!DecodePictureFile(paths[index], picture, reason)) continue;
        wxImage small = ScaleToFit(picture, {kThumbnailWidth, kThumbnailHeight});
        // Lets go of the full-size pixels as soon as the small copy exists; at three bytes a
        // pixel, a 24-megapixel picture takes 72 MB.
        picture = wxImage();
        const std::string key = paths[index];
        CallAfter([this, key, small] {
          // Bitmaps have to be made on the window's thread, so the worker sends a wxImage and the
          // conversion waits until here.
          thumbnails[key] = wxBitmap(small);
          grid->ForceRefresh();
        });
      }
    });
  } catch (const std::system_error&) {
    // Without a worker the table works all the same; the import reads the
    // hashes itself.
  }
}

void ArchiveReviewDialog::RefreshRows() {
  countLine->SetLabel(
      wxString::Format("%zu of %zu pictures ticked for import", review.TickedCount(), review.RowCount()));
  ShowProblemOf(grid->GetGridCursorRow());
}

void ArchiveReviewDialog::ShowProblemOf(int row) {
  // The row is -1 while the grid has no current cell; the line is then emptied.
  const std::string problem =
      row >= 0 && static_cast<std::size_t>(row) < review.RowCount() ? review.Problem(row) : std::string();
  problemLine->SetLabel(FromUtf8(problem));
}

void ArchiveReviewDialog::OnSelectCell(wxGridEvent& event) {
  // The grid sends this event before it moves its cursor, so GetGridCursorRow would still give the
  // old row.
  ShowProblemOf(event.GetRow());
  event.Skip();
}

void ArchiveReviewDialog::OnCellChanged(wxGridEvent& event) {
  // One edit can change more than its own cell: a new date may also set the phase, the tick, the
  // row's colour and its label.
  grid->ForceRefresh();
  RefreshRows();
  event.Skip();
}

void ArchiveReviewDialog::OnLabelClick(wxGridEvent& event) {
  const int col = event.GetCol();
  if (col < 0) {
    event.Skip();  // row labels select rows as usual
    return;
  }
  // An open editor belongs to a row number, and after the sort that row may show another picture,
  // so its text is stored first.
  grid->SaveEditControlValue();
  // The first click on a heading sorts ascending, a second on the same one descending, a third
  // ascending again; another column starts at ascending.
  sortedAscending = !(col == sortedColumn && sortedAscending);
  sortedColumn = col;
  review.SortBy(ColumnAt(col), sortedAscending);
  grid->ForceRefresh();
  RefreshRows();
}

void ArchiveReviewDialog::OnFillDown(wxCommandEvent&) {
  // Stores a value still being typed, so that the fill copies it and not the one before it.
  grid->SaveEditControlValue();
  const int col = grid->GetGridCursorCol();
  std::vector<std::size_t> rows;
  for (int row : grid->GetSelectedRows()) rows.push_back(static_cast<std::size_t>(row));
  // FillDown would return 0 in these cases without a word; checking here lets the user be told
  // what to select.
  if (col < 0 || rows.size() < 2 || !ArchiveReview::IsEditable(ColumnAt(col))) {
    ShowNotice("Please select the rows to fill and click a cell of the column to fill down.", this);
    return;
  }
  review.FillDown(ColumnAt(col), rows);
  grid->ForceRefresh();
  RefreshRows();
}

void ArchiveReviewDialog::OnImport(wxCommandEvent&) {
  // An edit still open may change a record or its tick, so it is stored before the ticks are
  // counted.
  grid->SaveEditControlValue();
  if (review.TickedCount() == 0) {
    ShowNotice("Please tick the pictures to import.", this);
    return;
  }
  // Waits for the worker, so it is no longer reading files when the caller takes over the review.
  StopReading();
  EndModal(wxID_OK);
}
