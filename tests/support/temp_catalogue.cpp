#include "support/temp_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "db/catalogue_db.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "skyfolio test \xCE\xA9 XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    ADD_FAILURE() << "cannot create a temporary folder";
    return;
  }
  path = buffer.data();
}

TempFolder::~TempFolder() {
  std::error_code error;
  if (!path.empty()) fs::remove_all(path, error);
}

std::string TempFolder::Join(const std::string& name) const { return (fs::path(path) / name).string(); }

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
