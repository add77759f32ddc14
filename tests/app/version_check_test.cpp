#include "app/version_check.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <string>

#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "db/update_script.h"
#include "support/gui_test.h"
#include "support/temp_catalogue.h"

namespace {

TEST(VersionCheck, WarnsWhenTheDatabaseVersionDiffers) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  struct Case {
    const char* stored;
    const char* message;  // empty: no box
  } cases[] = {
      {"1", ""},
      {"1.0", ""},
      {"1.1", "You need to update the application.\nYou should be running version 1.1!"},
      {"0.9", "You need to update the application.\nYou should be running version 0.9!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_EQ(DbExecute(FormatSql("update settings set value='%s' where name='Version'", {c.stored})), 0);
    ShownBox box;
    const bool expected = *c.message != '\0';
    if (expected) {
      wxTEST_DIALOG(EXPECT_EQ(CheckDatabaseVersion(), 0), RecordMessageBox(&box));
    } else {
      // A box here would be answered and recorded, and then fail the check below.
      wxTEST_DIALOG(EXPECT_EQ(CheckDatabaseVersion(), 0), RecordMessageBox(&box).Optional());
    }
    EXPECT_EQ(box.shown, expected);
    EXPECT_EQ(box.message, c.message);
    if (expected) {
      EXPECT_EQ(box.caption, "Skyfolio");
      EXPECT_TRUE(box.style & wxOK);
      EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
    }
  }
}

}  // namespace
