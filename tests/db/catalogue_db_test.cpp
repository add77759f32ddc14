/*
 * Opens real catalogues in temporary folders and checks connecting, closing, text handling and
 * error reports. Some tests let TempCatalogue make the connection; others copy the template into a
 * folder and call DbConnect and DbClose themselves, because the path or the shutdown is what they
 * test. Two tests run a separate program, to see how a catalogue that is open or already present
 * is treated from outside.
 */
#include "db/catalogue_db.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "db/sql_text.h"
#include "support/process.h"
#include "support/scoped_state.h"
#include "support/temp_catalogue.h"

namespace fs = std::filesystem;

namespace {

TEST(CatalogueDb, ConnectsToAFreshCatalogueInAnAwkwardPath) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  EXPECT_NE(catalogue.DataFolder().find(' '), std::string::npos);
  EXPECT_EQ(QueryValue("select database()"), "db");
  EXPECT_EQ(QueryValue("select @@character_set_connection"), "utf8mb4");
  EXPECT_EQ(QueryValue("select count(*) from settings where name='constellation'"), "88");
}

TEST(CatalogueDb, FolderWithoutCatalogueFailsAndGainsNothing) {
  TempFolder folder;
  std::string errorText;
  EXPECT_EQ(DbConnect(folder.Path(), errorText), 1);
  // The message has to name the folder, so that the user can tell which path was tried.
  EXPECT_NE(errorText.find(folder.Path()), std::string::npos) << errorText;
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  EXPECT_FALSE(DbIsConnected());
}

TEST(CatalogueDb, RelativeDataFolderIsResolvedFromTheWorkingFolder) {
  TempFolder folder;
  CopyTemplateCatalogue(folder.Path());
  std::string errorText;
  int status = 1;
  {
    // The bare folder name resolves only while its parent is the working folder. The query comes
    // after this block, so an open connection must not need that folder any longer.
    WorkingFolder parent(fs::path(folder.Path()).parent_path());
    status = DbConnect(fs::path(folder.Path()).filename().string(), errorText);
  }
  ASSERT_EQ(status, 0) << errorText;
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
  DbClose();
}

// Pages listed at shutdown would be read back at the next start, filling the
// server's cache with a past session's pages whatever the window shows.
TEST(CatalogueDb, AClosedCatalogueLeavesNoPagesToReadBackAtTheNextStart) {
  TempFolder folder;
  CopyTemplateCatalogue(folder.Path());
  std::string errorText;
  ASSERT_EQ(DbConnect(folder.Path(), errorText), 0) << errorText;
  EXPECT_EQ(QueryValue("select count(*) from settings where name='constellation'"), "88");
  DbClose();
  EXPECT_FALSE(fs::exists(fs::path(folder.Path()) / "ib_buffer_pool"));
}

TEST(CatalogueDb, SecondProgramOnTheSameCatalogueFailsAtOnce) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  std::string output;
  auto start = std::chrono::steady_clock::now();
  // The data folder's path holds a space, so without quoting the shell would split it into two
  // arguments.
  int status =
      RunCommand(std::string(SKYFOLIO_SQL_PROBE) + " " + ShellQuote(catalogue.DataFolder()) + " 'select 1'", output);
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("in use"), std::string::npos) << output;
  EXPECT_LT(seconds, 10.0) << "the second program waited for the server's own lock";
  // The first connection is untouched.
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
}

TEST(CatalogueDb, UnicodeTextSurvivesTheRoundTrip) {
  TempCatalogue catalogue;
  // The last character takes four bytes in UTF-8, which MySQL's three-byte utf8 cannot store; the
  // connection has to use utf8mb4.
  const std::string name = "\xCE\xA9 Centauri \xF0\x9F\x8C\x8C";
  ASSERT_EQ(DbExecute(FormatSql("insert into image(name, captureDate) values ('%s','2020-03-07');", {name})), 0);
  EXPECT_EQ(QueryValue("select name from image"), name);
  // Case-insensitive, accent-sensitive comparisons.
  EXPECT_EQ(QueryValue("select count(*) from image where name like '\xCF\x89 centauri%'"), "1");
  EXPECT_EQ(QueryValue("select 'e' = '\xC3\xA9'"), "0");
}

TEST(CatalogueDb, ExecuteReportsRejectedStatementsAndDrainsResults) {
  TempCatalogue catalogue;
  // The rows of this select are never asked for. If they were left unread, the client library
  // would refuse the next statement as out of sync.
  EXPECT_EQ(DbExecute("select * from settings"), 0);
  EXPECT_EQ(DbExecute("select * from no_such_table"), 1);
  EXPECT_EQ(DbExecute("this is not sql"), 1);
  EXPECT_EQ(QueryValue("select 1"), "1");
}

TEST(CatalogueTool, RefusesAFolderThatHoldsACatalogue) {
  TempFolder folder;
  CopyTemplateCatalogue(folder.Path());
  // InnoDB keeps its system tablespace in this file. An unchanged write time shows that the tool
  // refused before it wrote there.
  auto before = fs::last_write_time(fs::path(folder.Path()) / "ibdata1");
  std::string output;
  int status = RunCommand(std::string(SKYFOLIO_CREATE_TOOL) + " " + ShellQuote(folder.Path()), output);
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("already holds a catalogue"), std::string::npos) << output;
  EXPECT_EQ(fs::last_write_time(fs::path(folder.Path()) / "ibdata1"), before);
}

}  // namespace
