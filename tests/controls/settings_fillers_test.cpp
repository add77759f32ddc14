/*
 * Fills combo boxes and list boxes from the catalogue and checks which entries they show, which
 * one is selected and which row ids go with them. Before each test the fixture swaps the 'type'
 * settings for three known rows and builds a frame that owns the combo box. The tests then fill a
 * control and compare it with those rows, or with rows they insert into the scope table.
 */
#include "controls/settings_fillers.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include "db/catalogue_db.h"
#include "support/gui_test.h"
#include "support/temp_catalogue.h"

namespace {

class Fillers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DbExecute("delete from settings where name='type'"), 0);
    // Comet goes in last but sorts first, so the first entry tells an ordered fill from an
    // unordered one, which starts with galaxy.
    ASSERT_EQ(DbExecute("insert into settings(name,value) values ('type','galaxy'),('type','Nebula'),('type','Comet')"), 0);
    frame = new wxFrame(nullptr, wxID_ANY, "fillers");
    combo = new wxComboBox(frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
  }
  // The frame takes its child controls with it, so no test deletes a combo box or list box.
  void TearDown() override { frame->Destroy(); }

  TempCatalogue catalogue;
  wxFrame* frame = nullptr;
  wxComboBox* combo = nullptr;
};

TEST_F(Fillers, ExactMatchIsSelected) {
  // The fill must drop this entry: three rows then give a count of 3, not 4.
  combo->Append("left over");
  FillFromSettingsList(combo, "type", "Nebula", true);
  ASSERT_EQ(combo->GetCount(), 3u);
  EXPECT_EQ(combo->GetString(0), "Comet");
  EXPECT_EQ(combo->GetStringSelection(), "Nebula");
}

TEST_F(Fillers, CaseInsensitiveMatchAddsNothing) {
  FillFromSettingsList(combo, "type", "Galaxy", true);
  EXPECT_EQ(combo->GetCount(), 3u);
  EXPECT_EQ(combo->GetStringSelection(), "galaxy");
}

TEST_F(Fillers, UnknownValueIsInsertedFirst) {
  FillFromSettingsList(combo, "type", "\xCE\xA9 Centauri", false);
  ASSERT_EQ(combo->GetCount(), 4u);
  EXPECT_EQ(combo->GetSelection(), 0);
  EXPECT_EQ(combo->GetString(0).utf8_string(), "\xCE\xA9 Centauri");
  EXPECT_EQ(combo->GetString(1), "galaxy");  // server order when unordered
}

TEST_F(Fillers, EmptyValueSelectsNothing) {
  FillFromSettingsList(combo, "type", "", true);
  EXPECT_EQ(combo->GetCount(), 3u);
  EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
}

TEST_F(Fillers, TableColumnAndListBoxWithIds) {
  // Refractor gets id 1 and Newton id 2, while the list box shows Newton first. The ids read back
  // as 2, 1 only if they follow their entries through the sorting.
  ASSERT_EQ(DbExecute("insert into scope(description,aperture,focalLength,fRatio) values ('Refractor',80,480,6.0),('Newton',200,1000,5.0)"), 0);
  FillFromTableColumn(combo, "scope", "description", "Newton", true);
  EXPECT_EQ(combo->GetString(0), "Newton");
  EXPECT_EQ(combo->GetStringSelection(), "Newton");

  auto* list = new wxListBox(frame, wxID_ANY);
  FillListBoxFromTable(list, "scope");
  ASSERT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(list->GetString(0), "Newton");
  EXPECT_EQ(ListBoxItemId(list, 0), 2);
  EXPECT_EQ(ListBoxItemId(list, 1), 1);

  // A second fill replaces the entries and their ids; an empty table empties the box.
  ASSERT_EQ(DbExecute("delete from scope where description='Newton'"), 0);
  FillListBoxFromTable(list, "scope");
  ASSERT_EQ(list->GetCount(), 1u);
  EXPECT_EQ(list->GetString(0), "Refractor");
  EXPECT_EQ(ListBoxItemId(list, 0), 1);
  ASSERT_EQ(DbExecute("delete from scope"), 0);
  FillListBoxFromTable(list, "scope");
  EXPECT_EQ(list->GetCount(), 0u);
}

}  // namespace
