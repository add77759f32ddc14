/*
 * Drives the SQL preferences page against a temporary database and checks what a user would see:
 * result columns, status line, message box and busy cursor. The fixture checks the catalogue
 * connection first, then puts the page in a visible frame. Run fills the query box and presses the
 * run button, and Cell and Status read the outcome back. The last test also opens the main window,
 * to show that session settings changed by console statements stay out of its connection.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <string>

#include "app/skyfolio_app.h"
#include "controls/form_helpers.h"
#include "db/catalogue_db.h"
#include "main/main_frame.h"
#include "prefs/preferences_tabbed_dialog.h"
#include "prefs/sql_preferences_tab.h"
#include "support/gui_test.h"
#include "support/temp_catalogue.h"

namespace {

class DatabasePage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(600, 500));
    page = new SQLPreferencesTab(frame);
    frame->Show();
  }
  void TearDown() override {
    // Walks the list of top-level windows, not just the fixture's frame, because a test may open
    // its own, as the last one does with MainFrame. Destroy on such a window only queues the
    // deletion, so CarryOutDeletions follows while the catalogue member still exists.
    for (wxWindow* window : wxTopLevelWindows) window->Destroy();
    CarryOutDeletions();
  }

  // ASSERT_TRUE here returns from Run alone; the calling test carries on after a failed press.
  void Run(const std::string& text) {
    page->QueryText()->ChangeValue(wxString::FromUTF8(text));
    ASSERT_TRUE(PressButton(page, SQLPreferencesTab::ID_RUN_QUERY));
  }
  std::string Cell(long row, int column) const { return ListItemText(page->ResultList(), row, column).utf8_string(); }
  std::string Status() const { return page->StatusLine()->GetLabel().utf8_string(); }

  TempCatalogue catalogue;
  wxFrame* frame = nullptr;
  SQLPreferencesTab* page = nullptr;
};

TEST_F(DatabasePage, ShowsTheLastResultInColumnsOfAHundredPixels) {
  // The C++ literal turns \\' into \', so the server receives an escaped quote. Only the second
  // select's three columns may be left in the list.
  Run("select 1; select 'O\\'Neil' as name, null as missing, '\xC3\x92' as letter");
  ConsoleResultList* list = page->ResultList();
  ASSERT_EQ(list->GetColumnCount(), 3);
  wxListItem heading;
  heading.SetMask(wxLIST_MASK_TEXT);
  list->GetColumn(1, heading);
  EXPECT_EQ(heading.GetText(), "missing");
  EXPECT_EQ(list->GetColumnWidth(0), 100);
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(Cell(0, 0), "O'Neil");
  EXPECT_EQ(Cell(0, 1), "(NULL)");
  EXPECT_EQ(Cell(0, 2), "\xC3\x92");
  EXPECT_EQ(Status(), "1 row");
  EXPECT_FALSE(wxIsBusy());
}

TEST_F(DatabasePage, AChangeSaysHowManyRowsAndClearsTheTable) {
  Run("select 1");
  Run("update settings set value=value where name='no such'");
  EXPECT_EQ(page->ResultList()->GetColumnCount(), 0);
  EXPECT_EQ(page->ResultList()->GetItemCount(), 0);
  EXPECT_EQ(Status(), "0 rows changed");
  // Separators alone leave no statement to run, so even the previous row count must go from the
  // status line.
  Run("  ;  ");
  EXPECT_EQ(page->ResultList()->GetColumnCount(), 0);
  EXPECT_EQ(Status(), "");
}

TEST_F(DatabasePage, RefusedStatementShowsTheServersMessageAndEndsTheBusyCursor) {
  ShownBox box;
  wxTEST_DIALOG(Run("select 1; select nothing from nowhere"), RecordMessageBox(&box));
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.caption, "Skyfolio");
  EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
  // rfind with position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(box.message.rfind("Unable to run query!", 0), 0u) << box.message;
  EXPECT_NE(box.message.find("nowhere"), std::string::npos) << box.message;
  EXPECT_NE(box.message.find("Statement 2 of 2"), std::string::npos) << box.message;
  EXPECT_EQ(page->ResultList()->GetItemCount(), 0);
  EXPECT_FALSE(wxIsBusy());
}

TEST_F(DatabasePage, HundredThousandRowsShowAtOnce) {
  // Odd numbers give null and even ones a label: row 0 holds 1 and shows (NULL), row 99999 holds
  // 100000.
  Run("select seq as n, if(seq % 2, null, concat('row ', seq)) as label from seq_1_to_100000");
  ConsoleResultList* list = page->ResultList();
  ASSERT_EQ(list->GetItemCount(), 100000);
  EXPECT_EQ(Cell(99999, 0), "100000");
  EXPECT_EQ(Cell(99999, 1), "row 100000");
  EXPECT_EQ(Cell(0, 1), "(NULL)");
  list->EnsureVisible(99999);
  Pump(50);
  EXPECT_EQ(Status(), "100000 rows");
}

// The console's statements cannot upset the main window's own connection.
TEST_F(DatabasePage, MainWindowStillRefreshesAfterSessionChanges) {
  wxGetApp().settings = AppSettings();
  auto* main = new MainFrame();
  // The insert names db.image in full because the default database has just been changed, and the
  // row must reach the other connection despite autocommit=0.
  Run("use information_schema; set names latin1; set autocommit=0; "
      "insert into db.image(name,type,captureDate) values ('Plain','Galaxy','2021-01-01')");
  main->RefreshImageList(true);
  ASSERT_EQ(main->ImageList()->GetItemCount(), 1);
  EXPECT_EQ(ListItemText(main->ImageList(), 0, 4).utf8_string(), "Plain");
  // The next run is read as UTF-8 again.
  Run("insert into image(name,type,captureDate) values ('\xC3\x92mega','Galaxy','2021-01-02')");
  main->RefreshImageList(true);
  ASSERT_EQ(main->ImageList()->GetItemCount(), 2);
  // Both names are joined, so the check does not depend on the list's sort order.
  std::string names =
      ListItemText(main->ImageList(), 0, 4).utf8_string() + "," + ListItemText(main->ImageList(), 1, 4).utf8_string();
  EXPECT_NE(names.find("\xC3\x92mega"), std::string::npos) << names;
  EXPECT_EQ(QueryValue("select database()"), "db");
}

}  // namespace
