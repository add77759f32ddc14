#include "support/temp_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/catalogue_db.h"
#ifdef SKYFOLIO_TEST_ON_SERVER
#include "support/test_server.h"
#endif

namespace fs = std::filesystem;

void CopyTemplateCatalogue(const std::string& folder) {
  fs::path from(SKYFOLIO_TEMPLATE_CATALOGUE);
  ASSERT_TRUE(fs::is_directory(from / "db")) << "template catalogue missing: run the catalogue_template test first";
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    if (entry.path().filename() == kCatalogueLockFileName) continue;
    fs::copy(entry.path(), fs::path(folder) / entry.path().filename(), fs::copy_options::recursive);
  }
}

#ifdef SKYFOLIO_TEST_ON_SERVER
// The same tests once more against a real server: a new database on the
// test server, made by the catalogue tool, its pictures in the temporary folder.
TempCatalogue::TempCatalogue() {
  database = UniqueDatabaseName();
  CatalogueLocation location;
  location.dataFolder = folder.Path();
  location.server = true;
  location.optionFile = folder.Join("client.cnf");
  WriteServerOptionFile(location.optionFile, database);
  std::string output;
  // As a server's administrator would: the database first, then the tool.
  if (AdminStatement("create database " + database, output) != 0 ||
      CreateCatalogueOnServer(location.optionFile, output) != 0) {
    ADD_FAILURE() << "the catalogue tool failed: " << output;
    return;
  }
  connected = DbConnect(location, errorText) == 0;
  EXPECT_TRUE(connected) << errorText;
}

TempCatalogue::~TempCatalogue() {
  if (connected) {
    DbExecute("drop database " + database);
    DbClose();
  }
}
#else
TempCatalogue::TempCatalogue() {
  CopyTemplateCatalogue(folder.Path());
  connected = DbConnect(folder.Path(), errorText) == 0;
  EXPECT_TRUE(connected) << errorText;
}

TempCatalogue::~TempCatalogue() {
  if (connected) DbClose();
}
#endif

std::string QueryValue(const std::string& sql) {
  ResultSet result = DbQuery(sql);
  if (!result.Next()) return "<none>";
  return std::string(result.Text(0));
}
