#include "app/version_check.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <fstream>
#include <string>

#include "base/version.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "db/update_script.h"
#include "support/gui_test.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"

namespace {

TEST(VersionCheck, WarnsWhenTheDatabaseVersionDiffers) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  // This release's own version, also written with a trailing zero.
  const std::string current = kApplicationVersion;
  const std::string currentWithZero = current + "0";
  struct Case {
    std::string stored;
    const char* message;  // empty: no box
  } cases[] = {
      {current.c_str(), ""},
      {currentWithZero.c_str(), ""},
      {"9.1", "You need to update the application.\nYou should be running version 9.1!"},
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

// Two workstations starting at once: the one that finds the update lock
// taken waits, runs nothing meanwhile, and finds the blocks done afterwards.
TEST(VersionCheck, AnUpdateOnAnotherWorkstationIsWaitedFor) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  TempFolder folder;
  const std::string script = folder.Join("SkyfolioUpdate.sql");
  std::ofstream(script) << "# VERSION 1.1\n"
                           "insert into settings(name,value) values ('updated','by this start');\n"
                           "update settings set value='1.1' where name='Version';\n"
                           "# END\n";
  std::string errorText;
  MYSQL* other = DbOpenSideConnection(errorText);
  ASSERT_NE(other, nullptr) << errorText;
  ResultSet taken = DbQueryOn(other, "select get_lock('skyfolio-update', 0)", errorText);
  ASSERT_TRUE(taken.Next()) << errorText;
  ASSERT_EQ(taken.Text(0), "1");

  ShownBox box;
  bool started = true;
  wxTEST_DIALOG(started = UpdateCatalogueAtStart(script, 1), RecordMessageBox(&box));
  EXPECT_FALSE(started);
  EXPECT_EQ(box.message, "The catalogue is being updated by another workstation. Try again in a minute.");
  EXPECT_EQ(box.caption, "Skyfolio");
  EXPECT_EQ(QueryValue("select count(*) from settings where name='updated'"), "0");

  // The other workstation's update ends.
  // It was a newer release than this one.
  ASSERT_EQ(DbExecuteOn(other, "update settings set value='9.1' where name='Version'", errorText), 0) << errorText;
  ASSERT_EQ(DbExecuteOn(other, "select release_lock('skyfolio-update')", errorText), 0) << errorText;
  box = ShownBox();
  wxTEST_DIALOG(started = UpdateCatalogueAtStart(script, 1), RecordMessageBox(&box));
  EXPECT_TRUE(started);
  EXPECT_EQ(box.message, "You need to update the application.\nYou should be running version 9.1!");
  EXPECT_EQ(QueryValue("select count(*) from settings where name='updated'"), "0");
  // Released again, or the next workstation would wait for nothing.
  ResultSet free = DbQueryOn(other, "select is_free_lock('skyfolio-update')", errorText);
  ASSERT_TRUE(free.Next()) << errorText;
  EXPECT_EQ(free.Text(0), "1");
  mysql_close(other);
}

}  // namespace
