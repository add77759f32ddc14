#include "support/temp_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/catalogue_db.h"

namespace fs = std::filesystem;

void CopyTemplateCatalogue(const std::string& folder) {
  fs::path from(SKYFOLIO_TEMPLATE_CATALOGUE);
  ASSERT_TRUE(fs::is_directory(from / "db")) << "template catalogue missing: run the catalogue_template test first";
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    if (entry.path().filename() == kCatalogueLockFileName) continue;
    fs::copy(entry.path(), fs::path(folder) / entry.path().filename(), fs::copy_options::recursive);
  }
}

TempCatalogue::TempCatalogue() {
  CopyTemplateCatalogue(folder.Path());
  connected = DbConnect(folder.Path(), errorText) == 0;
  EXPECT_TRUE(connected) << errorText;
}

TempCatalogue::~TempCatalogue() {
  if (connected) DbClose();
}

std::string QueryValue(const std::string& sql) {
  ResultSet result = DbQuery(sql);
  if (!result.Next()) return "<none>";
  return std::string(result.Text(0));
}
