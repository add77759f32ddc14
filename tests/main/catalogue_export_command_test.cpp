/*
 * Runs the catalogue export from a real main window over a temporary catalogue of three images,
 * and checks the outcome, the notice shown and the files left behind. The fixture fills the
 * settings, the rows and the picture files before it creates the window. Each test then wraps one
 * call in an expected dialog, so a missing or different dialog fails the test as well.
 */
#include "main/catalogue_export_command.h"

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/progdlg.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/skyfolio_app.h"
#include "base/folders.h"
#include "db/app_settings.h"
#include "db/catalogue_db.h"
#include "main/main_frame.h"
#include "support/gui_test.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"

namespace fs = std::filesystem;

namespace {

// Cancels the folder dialog.
class CancelDirDialog : public wxExpectModalBase<wxDirDialog, CancelDirDialog> {
 protected:
  // The returned id becomes the result of ShowModal; the dialog itself is not shown.
  int OnInvoked(wxDirDialog*) const override { return wxID_CANCEL; }
};

class CatalogueExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    wxGetApp().settings = AppSettings();
    wxGetApp().settings.dataFolder = catalogue.DataFolder();
    // The ids leave a gap, so a file named by its position instead of its id would show: the third
    // image must come out as 00030.png.
    for (int id : {1, 2, 30}) {
      ImageRecord record = RealisticImage(id);
      ASSERT_EQ(InsertImageWithId(record, id), 0);
      fs::create_directories(fs::path(catalogue.DataFolder()) / "Images");
      // Short texts stand in for pictures; the tests check only that the files arrive.
      std::ofstream(ImageFilePath(catalogue.DataFolder(), id), std::ios::binary) << "picture " << id;
    }
    frame.Reset(new MainFrame());
  }

  TempCatalogue catalogue;
  TempFolder work;
  // Declared last and so destroyed first: the window goes while the catalogue and its folder still
  // exist.
  ScopedWindow<MainFrame> frame;
};

TEST_F(CatalogueExportCommand, ListMenuOffersTheExportAndItsFolderDialogCanBeCancelled) {
  // The menu is not attached to a window, so the test owns it and has to delete it.
  std::unique_ptr<wxMenu> menu(MainFrame::CreateListContextMenu());
  wxMenuItem* item = menu->FindItem(MainFrame::ID_EXPORT_CATALOGUE);
  ASSERT_NE(item, nullptr);
  // The escaped bytes are one character in UTF-8, the ellipsis.
  EXPECT_EQ(item->GetItemLabelText().utf8_string(), "Export catalogue\xE2\x80\xA6");

  wxCommandEvent command(wxEVT_MENU, MainFrame::ID_EXPORT_CATALOGUE);
  wxTEST_DIALOG(frame->ProcessWindowEvent(command), CancelDirDialog());
  EXPECT_TRUE(fs::is_empty(work.Path()));
}

TEST_F(CatalogueExportCommand, AFolderWithoutANameIsRefusedRatherThanTakenAsTheWorkingFolder) {
  // Starts at a value other than the expected one, so a call that assigned nothing could not pass.
  ExportOutcome outcome = ExportOutcome::Done;
  wxTEST_DIALOG(outcome = RunCatalogueExport(frame.get(), catalogue.DataFolder(), ""),
                ExpectNotice("The folder for the export must be empty!"));
  EXPECT_EQ(outcome, ExportOutcome::Refused);
  // A relative path, so this looks in the working folder, where an empty name would otherwise
  // lead.
  EXPECT_FALSE(fs::exists("catalogue.json"));
}

TEST_F(CatalogueExportCommand, ExportRunsOnTheWorkerAndReportsWhatItWrote) {
  fs::path out = work.Join("backup");
  ShownBox box;
  ExportOutcome outcome = ExportOutcome::Failed;
  wxTEST_DIALOG(outcome = RunCatalogueExport(frame.get(), catalogue.DataFolder(), out.string()),
                RecordMessageBox(&box));
  EXPECT_EQ(outcome, ExportOutcome::Done);
  EXPECT_NE(box.message.find("Exported 3 images"), std::string::npos) << box.message;
  EXPECT_TRUE(fs::is_regular_file(out / "catalogue.json"));
  EXPECT_TRUE(fs::is_regular_file(out / "images.csv"));
  EXPECT_TRUE(fs::is_regular_file(out / "Images" / "00030.png"));
  // The program's own connection is untouched by the worker's.
  EXPECT_EQ(QueryValue("select count(*) from image"), "3");
}

TEST_F(CatalogueExportCommand, CancelLeavesTheChosenFolderEmpty) {
  fs::path out = work.Join("chosen");
  fs::create_directory(out);
  bool pressed = false;
  // May be called repeatedly while the export runs. It tries until a press succeeds and then
  // leaves the button alone.
  auto pressCancel = [&pressed](wxGenericProgressDialog& progress) {
    if (!pressed) pressed = PressButton(&progress, wxID_CANCEL);
  };
  ExportOutcome outcome = ExportOutcome::Done;
  wxTEST_DIALOG(outcome = RunCatalogueExport(frame.get(), catalogue.DataFolder(), out.string(), pressCancel),
                ExpectNotice("The export was cancelled; the chosen folder was left empty."));
  EXPECT_TRUE(pressed);
  EXPECT_EQ(outcome, ExportOutcome::Cancelled);
  EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(CatalogueExportCommand, AFolderThatIsNotEmptyIsRefused) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // export looks at the folder.
  std::ofstream(work.Join("notes.txt")) << "mine";
  ExportOutcome outcome = ExportOutcome::Done;
  wxTEST_DIALOG(outcome = RunCatalogueExport(frame.get(), catalogue.DataFolder(), work.Path()),
                ExpectNotice("The folder for the export must be empty!"));
  EXPECT_EQ(outcome, ExportOutcome::Refused);
  EXPECT_TRUE(fs::exists(work.Join("notes.txt")));
  EXPECT_FALSE(fs::exists(work.Join("catalogue.json")));
}

}  // namespace
