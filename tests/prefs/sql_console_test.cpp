// The console runs on its own connection: whatever the user's statements do
// to their session, the program's connection and its work go on unchanged.

#include "prefs/sql_console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "db/app_settings.h"
#include "db/catalogue_db.h"
#include "db/settings_store.h"
#include "db/sql_text.h"
#include "main/image_files.h"
#include "main/image_list_model.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"

namespace {

class Console : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText(); }
  void TearDown() override { console.Disconnect(); }

  static void InsertImage(int id) {
    ImageRecord record = SampleImage();
    ASSERT_EQ(InsertImageWithId(record, id), 0);
  }

  std::string Cell(std::size_t row, std::size_t column) const {
    return std::string(console.Result().ShownText(row, column));
  }

  TempCatalogue catalogue;
  SqlConsole console;
};

TEST_F(Console, EmptyQueryRunsNothing) {
  for (const char* text : {"", "   \n", ";", " ; ;; ", "-- nothing\n"}) {
    ConsoleRun run = console.Run(text);
    EXPECT_FALSE(run.failed) << text;
    EXPECT_EQ(run.statementCount, 0u) << text;
    EXPECT_FALSE(console.Result().HasTable()) << text;
    EXPECT_EQ(ConsoleStatusText(run, console.Result()), "") << text;
  }
}

TEST_F(Console, ShowsTheLastResultWithItsColumnsAndNull) {
  ConsoleRun run = console.Run("select 1 as one; ; select 'a' as x, null as y, '' as z union all select 'b', 2, 'c'");
  ASSERT_FALSE(run.failed) << run.serverMessage;
  EXPECT_EQ(run.statementsRun, 2u);
  const ConsoleResult& result = console.Result();
  ASSERT_EQ(result.ColumnCount(), 3u);
  EXPECT_EQ(result.ColumnName(0), "x");
  EXPECT_EQ(result.ColumnName(2), "z");
  ASSERT_EQ(result.RowCount(), 2u);
  EXPECT_EQ(Cell(0, 0), "a");
  EXPECT_TRUE(result.IsNull(0, 1));
  EXPECT_EQ(Cell(0, 1), ConsoleResult::kNullText);
  EXPECT_FALSE(result.IsNull(0, 2));
  EXPECT_EQ(Cell(0, 2), "");
  EXPECT_EQ(Cell(1, 1), "2");
  EXPECT_EQ(Cell(5, 5), "");
  EXPECT_EQ(ConsoleStatusText(run, result), "2 rows");
}

TEST_F(Console, ChangedRowsAreCounted) {
  InsertImage(1);
  InsertImage(2);
  ConsoleRun run = console.Run("update image set name='Renamed'");
  ASSERT_FALSE(run.failed) << run.serverMessage;
  EXPECT_FALSE(console.Result().HasTable());
  EXPECT_EQ(run.rowsChanged, 2u);
  EXPECT_EQ(ConsoleStatusText(run, console.Result()), "2 rows changed");
  EXPECT_EQ(QueryValue("select count(*) from image where name='Renamed'"), "2");
}

TEST_F(Console, EachStatementsAnswerReplacesTheLast) {
  // A statement without rows after a select: its table is not the answer.
  ConsoleRun run = console.Run("select 1 as one; update settings set value=value where name='no such setting'");
  ASSERT_FALSE(run.failed) << run.serverMessage;
  EXPECT_FALSE(console.Result().HasTable());
  EXPECT_EQ(ConsoleStatusText(run, console.Result()), "0 rows changed");

  run = console.Run("update settings set value=value where name='no such setting'; select 2 as two");
  ASSERT_FALSE(run.failed) << run.serverMessage;
  ASSERT_TRUE(console.Result().HasTable());
  EXPECT_EQ(console.Result().ColumnName(0), "two");
  EXPECT_EQ(ConsoleStatusText(run, console.Result()), "1 row, 0 rows changed");
}

TEST_F(Console, RefusedStatementStopsTheRunWithTheServersMessage) {
  ConsoleRun run = console.Run(
      "insert into settings(name,value) values ('console','kept');\n"
      "select * from no_such_table;\n"
      "insert into settings(name,value) values ('console','never')");
  ASSERT_TRUE(run.failed);
  EXPECT_EQ(run.statementsRun, 1u);
  EXPECT_EQ(run.failedStatement, "select * from no_such_table");
  EXPECT_NE(run.serverMessage.find("no_such_table"), std::string::npos) << run.serverMessage;
  EXPECT_FALSE(console.Result().HasTable());
  std::string message = ConsoleFailureText(run);
  EXPECT_EQ(message.rfind("Unable to run query!", 0), 0u) << message;
  EXPECT_NE(message.find(run.serverMessage), std::string::npos);
  EXPECT_NE(message.find("Statement 2 of 3"), std::string::npos) << message;
  EXPECT_NE(message.find("select * from no_such_table"), std::string::npos);
  // The statement before the refused one stays in effect, the one after never ran.
  EXPECT_EQ(QueryValue("select group_concat(value) from settings where name='console'"), "kept");
}

TEST_F(Console, TypographicApostropheRunsAsAPlainOneAndLettersSurvive) {
  ConsoleRun run = console.Run("select \xE2\x80\x99M31\xE2\x80\x99 as a, '\xC3\x92' as b");
  ASSERT_FALSE(run.failed) << run.serverMessage;
  EXPECT_EQ(Cell(0, 0), "M31");
  EXPECT_EQ(Cell(0, 1), "\xC3\x92");
}

TEST_F(Console, LongStatementRunsWhole) {
  for (int id = 1; id <= 3; ++id) InsertImage(id);
  // Ids 1 and 3 sit at the far end of a list many kilobytes long: a cut
  // statement would fail or change other rows.
  std::string list = "1";
  for (int i = 100000; i < 103000; ++i) list += "," + std::to_string(i);
  list += ",3";
  ConsoleRun run = console.Run("update image set name='Far' where id in (" + list + ")");
  ASSERT_FALSE(run.failed) << run.serverMessage;
  EXPECT_EQ(run.rowsChanged, 2u);
  EXPECT_EQ(QueryValue("select group_concat(id order by id) from image where name='Far'"), "1,3");
}

TEST_F(Console, SessionChangesDoNotReachTheProgramsConnection) {
  ConsoleRun run = console.Run(
      "use information_schema; set names latin1; set autocommit=0; "
      "update db.settings set value='7' where name='settings_slideShowInterval'");
  ASSERT_FALSE(run.failed) << run.serverMessage;

  // The program's own connection still reads its tables in UTF-8 ...
  EXPECT_EQ(QueryValue("select database()"), "db");
  EXPECT_EQ(QueryValue("select @@character_set_client"), "utf8mb4");
  EXPECT_EQ(QueryValue("select @@autocommit"), "1");
  // ... sees the console's change, committed at the end of the run ...
  EXPECT_EQ(QueryValue("select value from settings where name='settings_slideShowInterval'"), "7");
  // ... and can still write what is saved at exit without waiting for a lock.
  AppSettings settings;
  settings.filterName = "\xC3\x92mega";
  settings.slideShowInterval = 4;
  SaveSettings(settings);
  std::string name;
  SettingGetString("filter_name", name);
  EXPECT_EQ(name, "\xC3\x92mega");
  EXPECT_EQ(QueryValue("select value from settings where name='settings_slideShowInterval'"), "4");

  // The console's next run starts as the first did.
  run = console.Run("select database(), @@character_set_client, @@autocommit, '\xC3\x92'");
  ASSERT_FALSE(run.failed) << run.serverMessage;
  EXPECT_EQ(Cell(0, 0), "db");
  EXPECT_EQ(Cell(0, 1), "utf8mb4");
  EXPECT_EQ(Cell(0, 2), "1");
  EXPECT_EQ(Cell(0, 3), "\xC3\x92");
}

// The catalogue keeps no stored procedures (it has no mysql.proc), so a
// CALL is refused; neither connection may be left out of step by it.
TEST_F(Console, CallLeavesBothConnectionsUsable) {
  ConsoleRun run = console.Run("call some_procedure(); select 1");
  ASSERT_TRUE(run.failed);
  EXPECT_EQ(run.failedStatement, "call some_procedure()");
  EXPECT_FALSE(run.serverMessage.empty());
  run = console.Run("select 3 as third");
  ASSERT_FALSE(run.failed) << run.serverMessage;
  EXPECT_EQ(console.Result().ColumnName(0), "third");
  EXPECT_EQ(QueryValue("select 5"), "5");
}

TEST_F(Console, OpenTransactionEndsWithTheRun) {
  ASSERT_FALSE(console.Run("start transaction; insert into settings(name,value) values ('console','open')").failed);
  // Were the transaction still open, this would wait for the console's lock.
  EXPECT_EQ(DbExecute("update settings set value='mine' where name='console'"), 0);
  EXPECT_EQ(QueryValue("select value from settings where name='console'"), "mine");
}

// Whatever lock a run takes, the program's own next statements (a Search,
// an import) run at once. They would otherwise wait on the window thread for
// as long as the server's lock wait allows; a short one here makes a lock
// left behind fail the test instead of stalling it.
class ConsoleLocks : public Console {
 protected:
  void SetUp() override {
    Console::SetUp();
    ASSERT_EQ(DbExecute("set session lock_wait_timeout=2, innodb_lock_wait_timeout=2"), 0);
    InsertImage(1);
  }

  // A Search and an import, as the main window makes them.
  void SearchAndImport(const std::string& after) {
    ImageListModel list;
    EXPECT_EQ(list.Load(""), 0) << "Search after: " << after;
    ImageRecord record = SampleImage();
    std::string reason;
    PictureWriter writer = [](const std::string& path, std::string&) {
      std::ofstream(path) << "picture";
      return true;
    };
    EXPECT_EQ(StoreImageWithPicture(record, catalogue.DataFolder(), writer, reason), StoreOutcome::kStored)
        << "import after: " << after << ": " << reason;
  }
};

TEST_F(ConsoleLocks, NoLockOutlivesTheRun) {
  const char* const runs[] = {
      "lock tables image write",
      "lock tables image read",
      "flush tables with read lock",
      "select get_lock('console', 0)",
      "set autocommit=0; update image set name='committed'",
      // Each row the update read stays locked while the branch is active.
      "xa start 'console'; update image set name='active'",
      "/* comment */ XA BEGIN 'console','branch',7; update image set name='prepared';"
      " xa end 'console','branch',7; xa prepare 'console','branch',7",
      "xa start X'4142'; update image set name='hex'",
  };
  for (const char* text : runs) {
    ConsoleRun run = console.Run(text);
    ASSERT_FALSE(run.failed) << text << ": " << run.serverMessage;
    SearchAndImport(text);
    EXPECT_EQ(QueryValue("select is_free_lock('console')"), "1") << text;
    // The open work of a run is committed, an XA branch's rolled back.
    EXPECT_EQ(QueryValue("select count(*) from image where name in ('active','prepared','hex')"), "0") << text;
  }
  EXPECT_FALSE(DbQuery("xa recover").Next()) << "a prepared branch was left behind";
}

TEST_F(ConsoleLocks, AnotherClientsBranchIsLeftAlone) {
  std::string errorText;
  MYSQL* other = DbOpenSideConnection(errorText);
  ASSERT_NE(other, nullptr) << errorText;
  for (const char* sql : {"xa start 'theirs'", "insert into settings(name,value) values ('theirs','1')",
                          "xa end 'theirs'", "xa prepare 'theirs'"})
    ASSERT_EQ(DbExecuteOn(other, sql, errorText), 0) << sql << ": " << errorText;

  // The id is taken: the console's branch never starts, and theirs is not its own.
  EXPECT_TRUE(console.Run("xa start 'theirs'").failed);
  EXPECT_TRUE(DbQuery("xa recover").Next());
  EXPECT_EQ(DbExecuteOn(other, "xa commit 'theirs'", errorText), 0) << errorText;
  mysql_close(other);
  EXPECT_EQ(QueryValue("select value from settings where name='theirs'"), "1");
}

}  // namespace
