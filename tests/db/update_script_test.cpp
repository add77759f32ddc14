/*
 * Runs update scripts against a temporary catalogue and checks the rows they leave, the recorded
 * version and the log. A script is made of blocks from "# VERSION x" to "# END"; a block runs when
 * x is above the version reached so far, and its own statements must update the "Version" row.
 * Small scripts written here pin those rules through a `probe` table, while the shipped script is
 * run on old and new catalogues and must end at kApplicationVersion. The last tests cover the
 * warning shown when the catalogue's version differs from the program's.
 */
#include "db/update_script.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/version.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "support/scoped_state.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Binary mode writes the line ends as given, which the case with "\r\n" depends on.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

/// The messages of the log lines, without their time stamps.
std::vector<std::string> LogMessages(const std::string& path) {
  std::vector<std::string> messages;
  std::istringstream lines(ReadWholeFile(path));
  for (std::string line; std::getline(lines, line);) {
    // Only the first " : " ends the time stamp, so a later one stays in the message. A line
    // without it is kept whole and shows up as a mismatch instead of vanishing.
    std::size_t separator = line.find(" : ");
    messages.push_back(separator == std::string::npos ? line : line.substr(separator + 3));
  }
  return messages;
}

// The ids are auto-incremented, so ordering by them gives the rows in the order the script
// inserted them.
std::vector<std::string> ProbeRows() {
  std::vector<std::string> rows;
  ResultSet result = DbQuery("select v from probe order by id");
  while (result.Next()) rows.emplace_back(result.Text(0));
  return rows;
}

/// Sets the catalogue's "Version" row; nullptr removes it.
void SetDatabaseVersion(const char* version) {
  // Deleting first leaves at most one "Version" row, whatever an earlier case or script stored.
  ASSERT_EQ(DbExecute("delete from settings where name='Version'"), 0);
  if (version) {
    ASSERT_EQ(DbExecute(FormatSql("insert into settings(name,value) values ('Version','%s')", {version})), 0);
  }
}

class UpdateScript : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test goes on without a connection.
  void SetUp() override { ASSERT_TRUE(catalogue.Connected()); }

  /// Runs `script` from a file of its own with a fresh log; returns the result.
  int Run(const std::string& script) {
    TempFolder folder;
    const std::string scriptPath = folder.Join("SkyfolioUpdate.sql");
    const std::string logPath = folder.Join("Skyfolio.log");
    WriteFile(scriptPath, script);
    // ASSERT macros return without a value and cannot be used in a function that returns int,
    // hence EXPECT.
    EXPECT_TRUE(LogOpen(logPath));
    int result = RunUpdateScript(scriptPath);
    // The log is closed before it is read, so that its lines are complete in the file. `log` is
    // then replaced, not extended: after two runs it holds only the second one's messages.
    LogClose();
    log = LogMessages(logPath);
    return result;
  }

  TempCatalogue catalogue;
  std::vector<std::string> log;
};

// The 100 omegas take 200 bytes, which makes the script line long, yet they fit the probe column
// of 255 characters.
const std::string kLongValue = [] {
  std::string value;
  for (int i = 0; i < 100; ++i) value += "\xCE\xA9";
  return value;
}();

// Each case starts from a given version and an empty probe table. Blocks are compared with the
// last block that ran, not with the stored row: starting at 1.0, blocks 1.1 and 1.3 both run and
// the second logs "from version 1.1", although only the 1.3 block updates the row. A block
// numbered 0.9 after 1.1 is skipped, and so is "# VERSION next", which counts as 0.
TEST_F(UpdateScript, Blocks) {
  struct Case {
    const char* label;
    const char* databaseVersion;  // nullptr: no "Version" row
    std::string script;
    // 1 only when a statement fails; skipped blocks and ignored lines still give 0.
    int result;
    // Statements are not rolled back: the failing script keeps 'before', while 'after' and the
    // whole 1.2 block never run.
    std::vector<std::string> rows;
    const char* versionAfter;
    // One line for each block that ran, even one that then failed; a skipped block logs nothing.
    std::vector<std::string> log;
  } cases[] = {
      {"only the block newer than the database runs",
       "1.0",
       "# VERSION 1.0\n"
       "insert into probe(v) values ('1.0');\n"
       "update settings set value='1.0' where name='Version';\n"
       "# END\n"
       "# VERSION 1.1\n"
       "insert into probe(v) values ('1.1');\n"
       "update settings set value='1.1' where name='Version';\n"
       "# END\n",
       0,
       {"1.1"},
       "1.1",
       {"Updating from version 1.0 to 1.1"}},
      {"three statements on three lines",
       "1.0",
       "# VERSION 1.1\n"
       "insert into probe(v) values ('a');\n"
       "insert into probe(v) values ('b');\n"
       "insert into probe(v) values ('c');\n"
       "# END\n",
       0,
       {"a", "b", "c"},
       "1.0",
       {"Updating from version 1.0 to 1.1"}},
      {"one statement over three lines",
       "1.0",
       "# VERSION 1.1\n"
       "insert into probe(v)\n"
       "  values\n"
       "  ('joined');\n"
       "# END\n",
       0,
       {"joined"},
       "1.0",
       {"Updating from version 1.0 to 1.1"}},
      {"a block without an end runs to the end of the file",
       "1.0",
       "# VERSION 1.2\n"
       "insert into probe(v) values ('open');\n"
       "update settings set value='1.2' where name='Version';",
       0,
       {"open"},
       "1.2",
       {"Updating from version 1.0 to 1.2"}},
      {"an older block after a newer one is skipped",
       "1.0",
       "# VERSION 1.1\n"
       "insert into probe(v) values ('new');\n"
       "# END\n"
       "# VERSION 0.9\n"
       "insert into probe(v) values ('old');\n"
       "# END\n",
       0,
       {"new"},
       "1.0",
       {"Updating from version 1.0 to 1.1"}},
      {"later blocks compare with the block that ran",
       "1.0",
       "# VERSION 1.1\n"
       "insert into probe(v) values ('1.1');\n"
       "# END\n"
       "# VERSION 1.3\n"
       "insert into probe(v) values ('1.3');\n"
       "update settings set value='1.3' where name='Version';\n"
       "# END\n",
       0,
       {"1.1", "1.3"},
       "1.3",
       {"Updating from version 1.0 to 1.1", "Updating from version 1.1 to 1.3"}},
      {"a failing statement stops the script and keeps what ran",
       "1.0",
       "# VERSION 1.1\n"
       "insert into probe(v) values ('before');\n"
       "insert into no_such_table values (1);\n"
       "insert into probe(v) values ('after');\n"
       "# END\n"
       "# VERSION 1.2\n"
       "insert into probe(v) values ('next block');\n"
       "# END\n",
       1,
       {"before"},
       "1.0",
       {"Updating from version 1.0 to 1.1"}},
      {"a block at the database's version is skipped",
       "1.1",
       "# VERSION 1.1\n"
       "insert into probe(v) values ('again');\n"
       "# END\n",
       0,
       {},
       "1.1",
       {}},
      {"a catalogue without a version runs every block",
       nullptr,
       "# VERSION 1.0\n"
       "insert into probe(v) values ('first');\n"
       "# END\n",
       0,
       {"first"},
       "<none>",
       {"Updating from version 0.0 to 1.0"}},
      {"lines outside blocks are ignored",
       "1.0",
       "insert into probe(v) values ('outside');\n"
       "# VERSION 1.1\n"
       "insert into probe(v) values ('inside');\n"
       "# END\n"
       "insert into probe(v) values ('after');\n"
       "#VERSION 1.5\n"
       "insert into probe(v) values ('no blank after the hash');\n",
       0,
       {"inside"},
       "1.0",
       {"Updating from version 1.0 to 1.1"}},
      {"a version that is not a number counts as 0",
       "1.0",
       "# VERSION next\n"
       "insert into probe(v) values ('never');\n"
       "# END\n",
       0,
       {},
       "1.0",
       {}},
      {"Windows line ends",
       "1.0",
       "# VERSION 1.1\r\n"
       "insert into probe(v)\r\n"
       "  values ('crlf');\r\n"
       "update settings set value='1.1' where name='Version';\r\n"
       "# END\r\n",
       0,
       {"crlf"},
       "1.1",
       {"Updating from version 1.0 to 1.1"}},
      {"a line longer than a piece loses nothing",
       "1.0",
       "# VERSION 1.1\n"
       "insert into probe(v) values ('" +
           kLongValue +
           "');\n"
           "# END\n",
       0,
       {kLongValue},
       "1.0",
       {"Updating from version 1.0 to 1.1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new table for each case drops the rows of the one before, so ProbeRows shows this script's
    // work alone.
    ASSERT_EQ(DbExecute("drop table if exists probe"), 0);
    ASSERT_EQ(DbExecute("create table probe(id int auto_increment primary key, v varchar(255))"), 0);
    SetDatabaseVersion(c.databaseVersion);
    EXPECT_EQ(Run(c.script), c.result);
    EXPECT_EQ(ProbeRows(), c.rows);
    EXPECT_EQ(QueryValue("select value from settings where name='Version'"), c.versionAfter);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(UpdateScript, MissingScriptChangesNothing) {
  TempFolder folder;
  // No script is a normal start, not an error: the result is 0 and the version stays as a new
  // catalogue has it.
  EXPECT_EQ(RunUpdateScript(folder.Join("SkyfolioUpdate.sql")), 0);
  EXPECT_EQ(QueryValue("select value from settings where name='Version'"), "1.0");
}

TEST_F(UpdateScript, ABlockThatRecordsItsVersionRunsOnce) {
  ASSERT_EQ(DbExecute("create table probe(id int auto_increment primary key, v varchar(255))"), 0);
  const std::string script =
      "# VERSION 1.1\n"
      "insert into probe(v) values ('recorded');\n"
      "update settings set value='1.1' where name='Version';\n"
      "# END\n"
      "# VERSION 1.2\n"
      "insert into probe(v) values ('unrecorded');\n"
      "# END\n";
  // The first run goes from 1.0 through both blocks but records only 1.1. The second therefore
  // skips the 1.1 block and repeats the 1.2 block, which is why 'unrecorded' appears twice and the
  // log names only the step from 1.1 to 1.2.
  EXPECT_EQ(Run(script), 0);
  EXPECT_EQ(Run(script), 0);  // the next start
  EXPECT_EQ(ProbeRows(), (std::vector<std::string>{"recorded", "unrecorded", "unrecorded"}));
  EXPECT_EQ(log, std::vector<std::string>{"Updating from version 1.1 to 1.2"});
}

TEST_F(UpdateScript, DefaultScriptIsReadFromTheWorkingFolder) {
  ASSERT_EQ(DbExecute("create table probe(id int auto_increment primary key, v varchar(255))"), 0);
  TempFolder folder;
  WriteFile(folder.Join("SkyfolioUpdate.sql"), "# VERSION 1.1\ninsert into probe(v) values ('here');\n# END\n");
  int result = 1;
  {
    // The call without an argument must happen while `inFolder` exists; the braces end it before
    // `folder` goes away.
    WorkingFolder inFolder(folder.Path());
    result = RunUpdateScript();
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ProbeRows(), std::vector<std::string>{"here"});
}

// The second column of "show create table" is the full create statement, so comparing two layouts
// covers column order, types, defaults and indexes in one string.
std::string TableLayout(const char* table) {
  ResultSet result = DbQuery(std::string("show create table ") + table);
  return result.Next() ? std::string(result.Text(1)) : "<none>";
}

// Whether `log` ends with the line of a block that brings a catalogue to
// this release: one line for each block run, the last naming this release.
bool EndsAtThisRelease(const std::vector<std::string>& log) {
  const std::string end = std::string(" to ") + kApplicationVersion;
  // The size check comes before the subtraction, which would wrap around for a shorter line and
  // make compare throw. The " to " in front of the version keeps a longer number from matching: a
  // line ending in "to 11.2" does not end with " to 1.2".
  return !log.empty() && log.back().rfind("Updating from version ", 0) == 0 && log.back().size() > end.size() &&
         log.back().compare(log.back().size() - end.size(), end.size(), end) == 0;
}

// A catalogue of release 1.0 gets the columns the main list sorts by, with
// their values for the rows it holds.
TEST_F(UpdateScript, ShippedScriptUpdatesACatalogueOfTheFirstRelease) {
  // The rows go in before the layout is read, so anything in it that depends on them, such as an
  // auto-increment counter, is alike in both readings. They mix upper and lower case, empty text
  // and null to show how the update fills the list columns.
  ASSERT_EQ(DbExecute("insert into image(id, name, catalogNumbers, type, favorite) values (1, 'beta', '', 'b', 'N'), "
                      "(2, 'Crab', 'M 1', 'B', 'Y'), (3, 'alpha', null, null, 'y')"),
            0);
  // The layout this release makes a new catalogue with.
  const std::string layout = TableLayout("image");
  // The layout of 1.0: no source hash, none of the list's columns, none of
  // their indexes.
  ASSERT_EQ(DbExecute("alter table image drop index image_sourceHash, drop column sourceHash, drop index "
                      "image_captureDateDown, drop index image_listFavorite, drop index "
                      "image_listFavoriteDown, drop index image_listType, drop index image_listTypeDown, drop index "
                      "image_listName, drop index image_listNameDown, drop index image_listConstellation, drop index "
                      "image_listConstellationDown, drop index image_listKeywords, drop index image_listKeywordsDown, "
                      "drop column listFavorite, drop column listType, drop column listName, drop column "
                      "listConstellation, drop column listKeywords"),
            0);
  // The statistics view has one row per indexed column, so this counts index columns, not indexes.
  // Both checks are fatal: if the table were not really taken back, the update would have nothing
  // to prove.
  ASSERT_EQ(QueryValue("select count(*) from information_schema.statistics where table_schema='db' and "
                       "table_name='image'"),
            "3");
  ASSERT_EQ(QueryValue("select count(*) from information_schema.columns where table_schema='db' and "
                       "table_name='image' and column_name like 'list%'"),
            "0");
  EXPECT_EQ(Run(ReadWholeFile(SKYFOLIO_SHIPPED_UPDATE_SCRIPT)), 0);
  EXPECT_TRUE(EndsAtThisRelease(log)) << (log.empty() ? "no log" : log.back());
  EXPECT_EQ(QueryValue("select value from settings where name='Version'"), kApplicationVersion);
  // The added columns must also stand where a new catalogue has them, because the create statement
  // lists them in table order.
  EXPECT_EQ(TableLayout("image"), layout);
  // Row 2 comes first under its catalogue number, as "M 1 - Crab"; alpha and beta, which have no
  // number, follow in name order.
  EXPECT_EQ(QueryValue("select group_concat(id order by listName, id) from image"), "2,3,1");
  // In descending order the null type of row 3 comes last.
  EXPECT_EQ(QueryValue("select group_concat(id order by listType desc, id) from image"), "1,2,3");
  // A lower-case 'y' does not count as 'Y': row 3 comes after the 'N' of row 1. Sorting the raw
  // letters would give 2,3,1 when case is ignored and 3,2,1 when bytes are compared.
  EXPECT_EQ(QueryValue("select group_concat(id order by listFavorite desc, id) from image"), "2,1,3");
  EXPECT_EQ(QueryValue("select listName from image where id=2"), "M 1 - Crab");
}

// A new catalogue is made with the image table this release expects: the
// blocks leave its layout as it is.
TEST_F(UpdateScript, ShippedScriptBringsANewCatalogueToThisRelease) {
  const std::string layout = TableLayout("image");
  EXPECT_EQ(Run(ReadWholeFile(SKYFOLIO_SHIPPED_UPDATE_SCRIPT)), 0);
  EXPECT_TRUE(EndsAtThisRelease(log)) << (log.empty() ? "no log" : log.back());
  EXPECT_EQ(TableLayout("image"), layout);
  EXPECT_EQ(QueryValue("select value from settings where name='Version'"), kApplicationVersion);
  std::string warning;
  EXPECT_FALSE(DatabaseVersionWarning(warning)) << warning;
  const std::string tables = QueryValue(
      "select group_concat(table_name order by table_name) from information_schema.tables where table_schema='db'");
  // Taken after the first run and compared after the second, so a settings row inserted twice
  // would show up as a higher count.
  const std::string settings = QueryValue("select count(*) from settings");
  // Once recorded, nothing runs again.
  log.clear();
  EXPECT_EQ(Run(ReadWholeFile(SKYFOLIO_SHIPPED_UPDATE_SCRIPT)), 0);
  EXPECT_EQ(log, std::vector<std::string>{});
  EXPECT_EQ(QueryValue("select group_concat(table_name order by table_name) from information_schema.tables where "
                       "table_schema='db'"),
            tables);
  EXPECT_EQ(QueryValue("select count(*) from settings"), settings);
}

TEST_F(UpdateScript, ShippedScriptBringsOldAndNewCataloguesToThisRelease) {
  const std::string hashColumn =
      "select count(*) from information_schema.columns where table_schema='db' and table_name='image' and "
      "column_name='sourceHash'";
  // A catalogue of release 1.0 lacks the source hashes; one made from this
  // release's schema has them but still says 1.0.
  for (bool old : {true, false}) {
    SCOPED_TRACE(old ? "old catalogue" : "new catalogue");
    if (old) {
      ASSERT_EQ(DbExecute("alter table image drop index image_sourceHash, drop column sourceHash"), 0);
    }
    // Setting 1.0 again makes the blocks run in both rounds. The second round reuses the catalogue
    // the first one updated, so the script must cope with columns and indexes that are already
    // there; a plain "add column" would fail on them.
    SetDatabaseVersion("1.0");
    EXPECT_EQ(Run(ReadWholeFile(SKYFOLIO_SHIPPED_UPDATE_SCRIPT)), 0);
    EXPECT_TRUE(EndsAtThisRelease(log)) << (log.empty() ? "no log" : log.back());
    EXPECT_EQ(QueryValue("select value from settings where name='Version'"), kApplicationVersion);
    EXPECT_EQ(QueryValue(hashColumn), "1");
    std::string message;
    EXPECT_FALSE(DatabaseVersionWarning(message)) << message;
    log.clear();
  }
}

// A block left open runs on into the next one: the log then names one step
// for two versions, and a later block's comment lines would belong to it.
TEST(ShippedUpdateScript, EveryBlockIsClosedBeforeTheNextOpens) {
  std::istringstream lines(ReadWholeFile(SKYFOLIO_SHIPPED_UPDATE_SCRIPT));
  // Holds the "# VERSION" line of the block being read and is empty between blocks, so it serves
  // as both the state and the text for the failure messages.
  std::string open;
  int blocks = 0;
  for (std::string line; std::getline(lines, line);) {
    // The match is at the line's start, so the example lines behind "#|" are not counted as
    // blocks.
    if (line.rfind("# VERSION ", 0) == 0) {
      EXPECT_EQ(open, "") << "'" << line << "' opens before '" << open << "' is closed";
      open = line;
      ++blocks;
    } else if (line.rfind("# END", 0) == 0) {
      EXPECT_NE(open, "") << "an END with no block open";
      open.clear();
    }
  }
  EXPECT_EQ(open, "") << "'" << open << "' is never closed";
  // An unreadable or empty script would pass the checks above without this one.
  EXPECT_GT(blocks, 0);
}

TEST_F(UpdateScript, ShippedScriptsExampleBlockWorks) {
  // The comment block shows a later release's block with each line behind
  // "#|"; uncommented, it must upgrade a new catalogue and record its version.
  std::istringstream lines(ReadWholeFile(SKYFOLIO_SHIPPED_UPDATE_SCRIPT));
  std::string example;
  for (std::string line; std::getline(lines, line);) {
    // Only the two marker characters go: "#|# VERSION 1.1" becomes "# VERSION 1.1". The blank
    // after the hash must survive, since a line such as "#VERSION 1.5" opens no block.
    if (line.rfind("#|", 0) == 0) example += line.substr(2) + "\n";
  }
  // An empty script would also return 0, so finding no example has to fail here.
  ASSERT_FALSE(example.empty());
  EXPECT_EQ(Run(example), 0);
  // Fatal, because log[0] may only be read when a line exists.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "Updating from version 1.0 to 1.1");
  EXPECT_EQ(QueryValue("select value from settings where name='Version'"), "1.1");
  log.clear();
  // The example recorded 1.1 itself, so a second start finds nothing newer and logs nothing.
  EXPECT_EQ(Run(example), 0);
  EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(UpdateScript, VersionWarning) {
  // This release's own version, also written with a trailing zero.
  const std::string current = kApplicationVersion;
  // Versions compare as numbers, so "1.2" and "1.20" are the same. This holds only while
  // kApplicationVersion has a decimal point: "2" would turn into "20". Both strings are named
  // variables because the cases keep pointers into them.
  const std::string currentWithZero = current + "0";
  // Any difference warns, whether the catalogue is newer or older than the program. The message
  // gives the stored version as a number with one decimal, so "2.0 beta" is shown as 2.0 and a
  // missing row as 0.0.
  struct Case {
    const char* stored;  // nullptr: no "Version" row
    bool warns;
    const char* message;
  } cases[] = {
      {current.c_str(), false, ""},
      {currentWithZero.c_str(), false, ""},
      {"9.1", true, "You need to update the application.\nYou should be running version 9.1!"},
      {"0.9", true, "You need to update the application.\nYou should be running version 0.9!"},
      {"2.0 beta", true, "You need to update the application.\nYou should be running version 2.0!"},
      {nullptr, true, "You need to update the application.\nYou should be running version 0.0!"},
  };
  for (const Case& c : cases) {
    SetDatabaseVersion(c.stored);
    // The old text must be gone even when there is no warning, so the function has to clear the
    // string and not just leave it.
    std::string message = "stale";
    EXPECT_EQ(DatabaseVersionWarning(message), c.warns) << (c.stored ? c.stored : "no row");
    EXPECT_EQ(message, c.message) << (c.stored ? c.stored : "no row");
  }
}

TEST_F(UpdateScript, MessagesUseADecimalPointInAGermanLocale) {
  std::string message;
  {
    ScopedLocale german("de_DE.UTF-8");
    if (!german.IsActive()) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // Reading is tested as well as writing: with a decimal comma, "1.1" would be read as 1, which
    // is not above 1.0, and the block would be skipped. A block without statements still logs its
    // step, so none are needed here.
    EXPECT_EQ(Run("# VERSION 1.1\n# END\n"), 0);
    SetDatabaseVersion("9.2");
    DatabaseVersionWarning(message);
  }
  // The checks come after the German locale has ended; the texts were made while it was active and
  // would say "1,1" and "9,2" if they followed it.
  EXPECT_EQ(log, std::vector<std::string>{"Updating from version 1.0 to 1.1"});
  EXPECT_EQ(message, "You need to update the application.\nYou should be running version 9.2!");
}

}  // namespace
