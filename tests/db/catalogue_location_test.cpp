/*
 * Writes small ini files and checks the catalogue location read from them: the data folder, the
 * server switch, the option file and the warnings. The table of cases runs through one
 * parameterised test. A separate test looks at the wording of a warning, which the table only
 * counts.
 */
#include "db/catalogue_location.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

struct LocationCase {
  const char* name;
  const char* ini;
  const char* dataFolder;
  bool server;
  const char* optionFile;
  // Only the number of warnings is compared, not their text.
  std::size_t warnings;
};

// GoogleTest finds this overload through the type's namespace and prints the case name on a
// failure, instead of the struct's raw bytes.
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class CatalogueLocationFromIni : public ::testing::TestWithParam<LocationCase> {};

TEST_P(CatalogueLocationFromIni, ReadsTheSwitchAndTheOptionFile) {
  const LocationCase& c = GetParam();
  TempFolder folder;
  std::string path = folder.Join("Skyfolio.ini");
  // The unnamed stream closes at the end of this statement, so the text is on disk before IniFile
  // reads it.
  std::ofstream(path, std::ios::binary) << c.ini;
  IniFile ini(path);
  std::vector<std::string> warnings;
  // The second argument stands in for the application folder, which is the result whenever
  // DataFolder is empty or absent.
  CatalogueLocation location = ReadCatalogueLocation(ini, "/opt/skyfolio", warnings);
  EXPECT_EQ(location.dataFolder, c.dataFolder);
  EXPECT_EQ(location.server, c.server);
  EXPECT_EQ(location.optionFile, c.optionFile);
  EXPECT_EQ(warnings.size(), c.warnings);
}

// In the last case Host, Password and User give one warning each, 3 in all; User counts although
// its value is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLocationFromIni,
    ::testing::Values(
        LocationCase{"no database section: embedded, as ever", "[GENERAL]\nDataFolder=/data\n", "/data", false, "", 0},
        LocationCase{"empty folder: the application folder", "[GENERAL]\nDataFolder=\n[DATABASE]\nServer=yes\n",
                     "/opt/skyfolio", true, "", 0},
        LocationCase{"Server=TRUE with an option file",
                     "[DATABASE]\nServer=TRUE\nOptionFile=/etc/skyfolio/client.cnf\n", "/opt/skyfolio", true,
                     "/etc/skyfolio/client.cnf", 0},
        LocationCase{"Server=1 is not a yes", "[DATABASE]\nServer=1\n", "/opt/skyfolio", false, "", 0},
        LocationCase{"section names are exact", "[database]\nServer=yes\n", "/opt/skyfolio", false, "", 0},
        LocationCase{"connection keys are not used, each is warned of",
                     "[DATABASE]\nServer=yes\nHost=db.club\nPassword=hunter2\nUser=\n", "/opt/skyfolio", true, "", 3}));

TEST(CatalogueLocationWarnings, NeverRepeatAPassword) {
  TempFolder folder;
  std::string path = folder.Join("Skyfolio.ini");
  std::ofstream(path, std::ios::binary) << "[DATABASE]\nServer=yes\nPassword=hunter2\n";
  IniFile ini(path);
  std::vector<std::string> warnings;
  ReadCatalogueLocation(ini, "/opt/skyfolio", warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Password"), std::string::npos);
  EXPECT_EQ(warnings[0].find("hunter2"), std::string::npos);
}

}  // namespace
