/*
 * Drives the review dialog and the folder import with real windows and a temporary catalogue.
 * Proposed pictures go into an ArchiveReview, the dialog's grid edits that review, and the ticked
 * rows are then stored as images. Modal dialogs are answered by wxTEST_DIALOG hooks, which also
 * fail the test when an expected dialog does not appear. Results are checked in the review's
 * records, in the database and in the data folder's Images folder.
 */
#include "archive/archive_review_dialog.h"

#include <wx/dirdlg.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/progdlg.h>

#include <filesystem>

#include "app/skyfolio_app.h"
#include "archive/archive_import_command.h"
#include "db/catalogue_db.h"
#include "main/image_files.h"
#include "main/main_frame.h"
#include "support/gui_test.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace fs = std::filesystem;

namespace {

int Col(ReviewColumn column) { return static_cast<int>(column); }

// The tick is worked out last because MayBeTicked looks at the filled picture. With no catalogue
// number and no name, as for IMG_0042.png, the row may not be ticked.
ProposedPicture Proposed(const std::string& path, const char* catalogNumbers, const char* date) {
  ProposedPicture picture;
  picture.file = {path, fs::path(path).filename().string()};
  picture.record.captureDate = date;
  picture.record.catalogNumbers = catalogNumbers;
  picture.record.filter = "Ha";
  picture.ticked = MayBeTicked(picture);
  return picture;
}

// Gives each test a connected catalogue, import choices and three picture files on disk. The
// choices are read only after the connection has been asserted.
class ReviewDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    choices = ReadImportChoices("", "", "", "");
    unsigned seed = 3;  // different bytes, or the import takes them for one file
    for (const char* name : {"M42.png", "IMG_0042.png", "M31.png"}) {
      ASSERT_TRUE(WriteTestPicture(StarField(120, 90, seed++), folder.Join(name)));
    }
  }
  // The tests address rows by this order: 0 is M42, 1 is the picture without a number or name, 2
  // is M31.
  ArchiveReview MakeReview() {
    return ArchiveReview({Proposed(folder.Join("M42.png"), "M 42", "2024-04-08"),
                          Proposed(folder.Join("IMG_0042.png"), "", "2024-04-08"),
                          Proposed(folder.Join("M31.png"), "M 31", "2024-04-09")},
                         choices);
  }

  TempCatalogue catalogue;
  TempFolder folder;
  ImportChoices choices;
};

TEST_F(ReviewDialog, CellsEditTheRecordsWithTheRecordDialogsRules) {
  ArchiveReview review = MakeReview();
  // Edits in the grid show up in the review itself, so the review is declared first and outlives
  // the dialog.
  ArchiveReviewDialog dialog(nullptr, review, {});
  wxGrid* grid = dialog.Grid();
  ASSERT_EQ(grid->GetNumberRows(), 3);
  EXPECT_EQ(grid->GetCellValue(0, Col(ReviewColumn::kCatalogNumbers)), "M 42");

  // The row without a name or number is marked and cannot be ticked.
  EXPECT_EQ(grid->GetRowLabelValue(1), "!");
  grid->SetCellValue(1, Col(ReviewColumn::kTick), "1");
  EXPECT_FALSE(review.Row(1).ticked);
  // Giving the row a name does two things at once: it ticks the row and replaces the "!" label
  // with the row's number, which counts from 1 and so is "2" for index 1.
  grid->SetCellValue(1, Col(ReviewColumn::kName), "Moon and Venus");
  EXPECT_EQ(review.Row(1).record.name, "Moon and Venus");
  EXPECT_TRUE(review.Row(1).ticked);
  EXPECT_EQ(grid->GetRowLabelValue(1), "2");

  // A list cell takes only an entry of its list.
  grid->SetCellValue(0, Col(ReviewColumn::kType), "Spaceship");
  EXPECT_EQ(review.Row(0).record.type, "");
  grid->SetCellValue(0, Col(ReviewColumn::kType), "Emission Nebula");
  EXPECT_EQ(review.Row(0).record.type, "Emission Nebula");

  // Fill down over the selected rows.
  grid->SetCellValue(0, Col(ReviewColumn::kFilter), "OIII");
  // The cursor stands on the filter cell that holds the new value. The second argument of
  // SelectRow adds row 2 to the selection instead of replacing it. Row 1 lies between the two but
  // is not selected, so it must keep "Ha".
  grid->SetGridCursor(0, Col(ReviewColumn::kFilter));
  grid->SelectRow(0);
  grid->SelectRow(2, true);
  PressButton(&dialog, ArchiveReviewDialog::ID_FILL_DOWN);
  EXPECT_EQ(review.Row(2).record.filter, "OIII");
  EXPECT_EQ(review.Row(1).record.filter, "Ha");
}

TEST_F(ReviewDialog, ImportWithNothingTickedSaysSo) {
  ArchiveReview review = MakeReview();
  for (std::size_t row = 0; row < review.RowCount(); ++row) review.SetTicked(row, false);
  ArchiveReviewDialog dialog(nullptr, review, {});
  // The button is pressed inside the macro because the notice is modal: without the hook the call
  // would wait for a user.
  wxTEST_DIALOG(PressButton(&dialog, wxID_OK), ExpectNotice("Please tick the pictures to import."));
}

// A cancelled import may stop after any picture, so no fixed count is expected. The summary, the
// table and the Images folder must agree with each other instead.
TEST_F(ReviewDialog, TheImportShowsItsSummaryAndACancelKeepsWholeRows) {
  std::vector<ArchiveItem> items;
  for (int n = 1; n <= 8; ++n) {
    const std::string path = folder.Join("NGC" + std::to_string(n) + ".png");
    ASSERT_TRUE(WriteTestPicture(StarField(800, 600, static_cast<unsigned>(n)), path));
    ArchiveItem item;
    item.sourcePath = path;
    item.shownPath = fs::path(path).filename().string();
    item.record.captureDate = "2024-04-08";
    item.record.catalogNumbers = "NGC " + std::to_string(n);
    items.push_back(std::move(item));
  }
  ArchiveImportSummary summary;
  bool pressed = false;
  // The callback gets the progress dialog while the import runs. It tries the button on each call
  // until PressButton reports success, then leaves it alone. The summary box must still appear
  // after the cancel.
  wxTEST_DIALOG(summary = RunArchiveImport(nullptr, items, catalogue.DataFolder(),
                                           [&](wxGenericProgressDialog& progress) {
                                             if (!pressed) pressed = PressButton(&progress, wxID_CANCEL);
                                           }),
                wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the summary"));
  EXPECT_TRUE(summary.cancelled);
  // Fewer than eight shows that the cancel took effect before the last picture.
  EXPECT_LT(summary.imported, 8);
  EXPECT_EQ(QueryValue("select count(*) from image"), std::to_string(summary.imported));
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(catalogue.DataFolder()) / "Images")) {
    if (entry.is_regular_file()) {
      ++pictures;
      // A file whose name does not yield a picture id, such as a half-written one, would fail
      // here.
      EXPECT_NE(IdOfPictureName(entry.path().filename().string()), 0) << entry.path();
    }
  }
  EXPECT_EQ(pictures, summary.imported);
}

// The returned id stands in for the user's answer, as if it came from ShowModal.
class CancelDirDialog : public wxExpectModalBase<wxDirDialog, CancelDirDialog> {
 protected:
  int OnInvoked(wxDirDialog*) const override { return wxID_CANCEL; }
};

// Takes the review as proposed: the hook ends the dialog with this answer.
class AnswerReview : public wxExpectModalBase<ArchiveReviewDialog, AnswerReview> {
 public:
  // Pass rows to learn how many rows the dialog showed. The pointer may be null, and otherwise its
  // target must outlive the hook.
  explicit AnswerReview(int answer, std::size_t* rows = nullptr) : answer(answer), rows(rows) {}

 protected:
  // The method is const, so the row count leaves through the pointer and not through a member.
  int OnInvoked(ArchiveReviewDialog* dialog) const override {
    if (rows) *rows = static_cast<std::size_t>(dialog->Grid()->GetNumberRows());
    return answer;
  }

 private:
  int answer;
  std::size_t* rows;
};

TEST_F(ReviewDialog, TheListMenuImportsAFolderThroughTheReview) {
  // The menu is attached to no window, so the test owns it and must delete it.
  std::unique_ptr<wxMenu> menu(MainFrame::CreateListContextMenu());
  wxMenuItem* item = menu->FindItem(MainFrame::ID_IMPORT_FOLDER);
  ASSERT_NE(item, nullptr);
  // The label is compared without mnemonic or shortcut. The three escaped bytes are the UTF-8 form
  // of the ellipsis character.
  EXPECT_EQ(item->GetItemLabelText().utf8_string(), "Import a folder\xE2\x80\xA6");

  // The import functions take no data folder, so the application's settings must name the
  // temporary one before the first call.
  wxGetApp().settings.dataFolder = catalogue.DataFolder();
  // Starts as true so that the first false can only come from the call.
  bool imported = true;
  wxTEST_DIALOG(imported = ImportFolderCommand(nullptr), CancelDirDialog());
  EXPECT_FALSE(imported);
  // The toolkit's folder dialog takes no path from a test: the folder goes
  // in after it.
  TempFolder empty;
  wxTEST_DIALOG(imported = ImportFolder(nullptr, empty.Path()), ExpectNotice("There are no pictures in that folder."));
  EXPECT_FALSE(imported);
  // Cancelling the review stores nothing.
  std::size_t rows = 0;
  // Because nothing is stored here, the second import of the same folder below can report no
  // picture as already in the catalogue.
  wxTEST_DIALOG(imported = ImportFolder(nullptr, folder.Path()), AnswerReview(wxID_CANCEL, &rows));
  EXPECT_FALSE(imported);
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
  // M42.png and M31.png name their objects (stored in the table's order,
  // by file name); IMG_0042.png stays unticked.
  // The new rows' ids come back for the solves after import.
  std::vector<int> stored;
  // Two dialogs are expected in this order: the review, then the summary. The unticked picture
  // counts neither as skipped nor as failed.
  wxTEST_DIALOG(
      imported = ImportFolder(nullptr, folder.Path(), &stored), AnswerReview(wxID_OK),
      ExpectNotice("Imported: 2 pictures\nSkipped as already in the catalogue: 0 pictures\nFailed: 0 pictures"));
  EXPECT_TRUE(imported);
  EXPECT_EQ(QueryValue("select group_concat(catalogNumbers order by id) from image"), "M 31,M 42");
  // Both elements are read below, so a wrong count must end the test here.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(QueryValue("select group_concat(id order by id) from image"),
            std::to_string(stored[0]) + "," + std::to_string(stored[1]));
}

}  // namespace
