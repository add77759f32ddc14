// Editing the choice lists "type" and "filter": entries are matched exactly,
// equal entries go together, and hostile texts round-trip.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/catalogue_db.h"
#include "db/settings_store.h"
#include "support/temp_catalogue.h"

namespace {

class ChoiceList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    // Both lists start empty, so entries the catalogue may come with can't upset the exact
    // comparisons below.
    ASSERT_EQ(DbExecute("delete from settings where name in ('type','filter')"), 0);
  }
  static std::vector<std::string> Listed(const char* list = "type") { return ReadSettingsList(list, true); }
  static void Add(const std::vector<std::string>& values, const char* list = "type") {
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with the
    // entries added so far.
    for (const std::string& value : values) ASSERT_EQ(ChoiceListAdd(list, value), 0) << value;
  }
  TempCatalogue catalogue;
};

using Texts = std::vector<std::string>;

TEST_F(ChoiceList, RenameAndDeleteTouchOnlyTheExactEntry) {
  // The catalogue's collation takes all of these for the same text.
  Add({"Ha", "HA", "Ha ", "ha"});
  ASSERT_EQ(ChoiceListRename("type", "Ha", "H-alpha"), 0);
  Texts after = Listed();
  // Sorting by bytes gives a fixed order to compare with, whatever order the list uses for texts
  // its collation calls equal: "H-alpha", "HA", "Ha ", "ha".
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (Texts{"H-alpha", "HA", "Ha ", "ha"}));

  ASSERT_EQ(ChoiceListDelete("type", "HA"), 0);
  after = Listed();
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (Texts{"H-alpha", "Ha ", "ha"}));
}

TEST_F(ChoiceList, EqualEntriesGoTogether) {
  Add({"Galaxy", "Galaxy", "Nebula"});
  // Renaming onto an existing text does not merge entries: the two "Galaxy" rows become three, and
  // the next rename changes the three in one call.
  ASSERT_EQ(ChoiceListRename("type", "Nebula", "Galaxy"), 0);
  EXPECT_EQ(Listed(), (Texts{"Galaxy", "Galaxy", "Galaxy"}));
  ASSERT_EQ(ChoiceListRename("type", "Galaxy", "Galaxies"), 0);
  EXPECT_EQ(Listed(), (Texts{"Galaxies", "Galaxies", "Galaxies"}));
  ASSERT_EQ(ChoiceListDelete("type", "Galaxies"), 0);
  EXPECT_EQ(Listed(), Texts{});
}

TEST_F(ChoiceList, ListsAreKeptApart) {
  Add({"Ha"}, "type");
  Add({"Ha"}, "filter");
  ASSERT_EQ(ChoiceListDelete("filter", "Ha"), 0);
  EXPECT_EQ(Listed("type"), Texts{"Ha"});
  EXPECT_EQ(Listed("filter"), Texts{});
}

class HostileEntry : public ChoiceList, public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileEntry, IsStoredRenamedAndDeletedAsTyped) {
  const std::string& text = GetParam();
  Add({text, "Other"}, "filter");
  // The count is taken apart from the list reader, so an insert that lost or doubled a row shows
  // up here first.
  EXPECT_EQ(QueryValue("select count(*) from settings where name='filter'"), "2");
  Texts entries = Listed("filter");
  ASSERT_NE(std::find(entries.begin(), entries.end(), text), entries.end());

  // The suffix changes how the text ends: "C:\Filters\" becomes "C:\Filters\2", and the empty text
  // becomes "2". Renaming back lets the delete below meet the original text.
  ASSERT_EQ(ChoiceListRename("filter", text, text + "2"), 0);
  entries = Listed("filter");
  EXPECT_NE(std::find(entries.begin(), entries.end(), text + "2"), entries.end());
  ASSERT_EQ(ChoiceListRename("filter", text + "2", text), 0);

  ASSERT_EQ(ChoiceListDelete("filter", text), 0);
  // "Other" must survive: a text such as x' or '1'='1 has to be compared as a value, not widen the
  // delete to the whole list.
  EXPECT_EQ(Listed("filter"), Texts{"Other"});
}

INSTANTIATE_TEST_SUITE_P(ChoiceList, HostileEntry,
                         ::testing::Values(std::string("O'Neil's"), std::string("C:\\Filters\\"),
                                           std::string("x' or '1'='1"), std::string("\\'"), std::string("a < b"),
                                           std::string(31, '\''), std::string("\xC3\x92III \xE2\x80\x99"),
                                           std::string("")));

}  // namespace
