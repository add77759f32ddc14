/*
 * Drives the application's main window against a temporary catalogue and checks what it lists,
 * filters, sorts and stores. A test first puts rows and the application's settings in place, then
 * builds the frame, because the constructor fills the filter controls and the first list from
 * them. After that it changes controls or sends input, refreshes or searches, and compares the
 * list, the status text, the settings and the table. The settings belong to the one application
 * object that all tests share, so the fixture resets them before each test. Tests using the mouse
 * or keyboard must show the window first and wait for results, since such input arrives through
 * the event loop.
 */
#include "main/main_frame.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "base/version.h"
#include "controls/date_edit_ctrl.h"
#include "controls/escaped_text_ctrl.h"
#include "controls/form_helpers.h"
#include "db/app_settings.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "main/about_dialog.h"
#include "main/image_list_model.h"
#include "main/main_window_probe.h"
#include "support/gui_test.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"

namespace {

// The three rows differ where the list formats: ids of one, two and five digits, one favourite,
// and a name made from catalogue number and name together, from the name alone or from the number
// alone. By date the order is 7, 42, 12345, while the tests insert 42 first, so insertion order
// would show up as a failure.
const ListRow kAndromeda = {42, "2021-10-02", "Galaxy", "M 31", "Andromeda Galaxy", "And", "wide field", 'Y'};
const ListRow kHorsehead = {7, "2020-01-15", "Dark Nebula", "", "Horsehead", "Ori", "narrowband", 'N'};
const ListRow kVeil = {12345, "2022-08-30", "Supernova Remnant", "NGC 6960", "", "Cyg", "mosaic", 'N'};

// The fixture owns the catalogue for one test and tracks the window built last. Only that window
// is destroyed in TearDown, so a test that builds several must destroy the earlier ones itself.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    // Filters left by an earlier test would otherwise narrow the first list of the next window.
    wxGetApp().settings = AppSettings();
  }
  void TearDown() override {
    // Destroy() on a top-level window only schedules the deletion, so events are pumped afterwards
    // to let it happen before the next test. A null frame means the test built no window or has
    // already destroyed it.
    if (frame) frame->Destroy();
    Pump(50);
  }

  // A failed ASSERT returns from this helper only; the test body carries on and is still reported
  // as failed.
  static void Insert(const ListRow& row) { ASSERT_EQ(InsertListRow(row), 0); }

  // Call this after inserting rows and changing settings: the window reads both while it is
  // constructed. It overwrites the pointer without destroying the window it pointed to.
  MainFrame* Build() {
    frame = new MainFrame();
    return frame;
  }

  // Reads the cells as displayed, in column order and as UTF-8, so a whole row can be compared
  // with one vector.
  std::vector<std::string> Row(long row) const {
    std::vector<std::string> cells;
    for (int column = 0; column < frame->ImageList()->GetColumnCount(); ++column) {
      cells.push_back(ListItemText(frame->ImageList(), row, column).utf8_string());
    }
    return cells;
  }

  std::string Status() const { return StatusText(frame); }
  // The leading :: is needed because this member hides the free function of the same name.
  std::vector<int> ListedIds() const { return ::ListedIds(frame); }

  // Members are destroyed after TearDown has run, so the catalogue outlives the window that reads
  // from it.
  TempCatalogue catalogue;
  MainFrame* frame = nullptr;
};

TEST_F(MainWindow, ListShowsTheCatalogueInCaptureDateOrder) {
  Insert(kAndromeda);
  Insert(kHorsehead);
  Insert(kVeil);
  Build();
  wxListCtrl* list = frame->ImageList();
  // The loop and the row checks below index the columns, so a different count stops the test here.
  ASSERT_EQ(list->GetColumnCount(), 7);
  const char* headings[] = {"Id", "Fav", "Date", "Type", "Name", "Const", "Keywords"};
  for (int column = 0; column < 7; ++column) {
    wxListItem item;
    // GetColumn fills in only the parts that the mask asks for; without this the heading text
    // would not be fetched.
    item.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, item);
    EXPECT_EQ(item.GetText(), headings[column]);
  }
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(Row(0),
            (std::vector<std::string>{"0007", "", "2020-01-15", "Dark Nebula", "Horsehead", "Ori", "narrowband"}));
  // Ids are padded to four digits, so 42 becomes 0042 while 12345 keeps all five. A favourite 'Y'
  // is shown as X, and the " - " appears only when there is both a catalogue number and a name.
  EXPECT_EQ(Row(1), (std::vector<std::string>{"0042", "X", "2021-10-02", "Galaxy", "M 31 - Andromeda Galaxy", "And",
                                              "wide field"}));
  EXPECT_EQ(Row(2),
            (std::vector<std::string>{"12345", "", "2022-08-30", "Supernova Remnant", "NGC 6960", "Cyg", "mosaic"}));
  EXPECT_EQ(Status(), "3 images in database");
  // The model gives the numeric id behind a row, without the padding of the Id column.
  EXPECT_EQ(frame->ListModel().RowId(2), 12345);
}

TEST_F(MainWindow, EmptyCatalogueCountsZero) {
  Build();
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 0);
  EXPECT_EQ(Status(), "0 images in database");
}

TEST_F(MainWindow, RefreshFollowsTheTableAndDropsTheSelection) {
  Insert(kAndromeda);
  Build();
  // Row 0 is image 42 here. After the next insert, row 0 is image 7, so a selection kept by
  // position would point at another image.
  frame->ImageList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  ASSERT_EQ(frame->ImageList()->GetSelectedItemCount(), 1);
  Insert(kHorsehead);
  frame->RefreshImageList(false);
  EXPECT_EQ(frame->ImageList()->GetSelectedItemCount(), 0);
  EXPECT_EQ(ListedIds(), (std::vector<int>{7, 42}));
  EXPECT_EQ(Status(), "2 images in database");
  ASSERT_EQ(DbExecute("delete from image"), 0);
  frame->RefreshImageList(false);
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 0);
  EXPECT_EQ(Status(), "0 images in database");
}

TEST_F(MainWindow, WindowFrameAndCharacterUnit) {
  Build();
  EXPECT_EQ(frame->GetTitle(), std::string("Skyfolio - version ") + kApplicationVersion);
  EXPECT_EQ(frame->GetName(), "frame");
  EXPECT_EQ(frame->ImageList()->GetName(), "listCtrl");
  EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 2);
  // Masking with the flag tests this one style and ignores whatever others the list has.
  EXPECT_EQ(frame->ImageList()->GetWindowStyleFlag() & wxLC_SINGLE_SEL, wxLC_SINGLE_SEL);
  const SkyfolioApp& app = wxGetApp();
  int width = 0;
  int height = 0;
  frame->GetTextExtent("W", &width, &height);
  // The unit is the width of a "W" in the frame's font less one pixel: a 13 pixel "W" gives 12,
  // and the default date field is then 120 wide.
  EXPECT_EQ(app.charUnit, width - 1);
  EXPECT_EQ(app.charHeight, height);
  EXPECT_EQ(DateEditDefaultWidth(), 10 * app.charUnit);
  EXPECT_EQ(frame->GetBackgroundColour(), wxColour(80, 80, 80));
  EXPECT_EQ(frame->GetMinSize(), wxDefaultSize);
  EXPECT_EQ(frame->GetPosition(), wxPoint(50, 50));
}

TEST_F(MainWindow, CommandButtonsCarryTheirIdentifiersAndTips) {
  Build();
  const std::vector<std::pair<int, const char*>> buttons = {
      {MainFrame::ID_ADD_IMAGE, "Add a new image. Press the SHIFT key to copy the info from the last added image"},
      {MainFrame::ID_PASTE_IMAGE, "Paste in the image from the clipboard"},
      {MainFrame::ID_DELETE_IMAGE, "Delete the selected image"},
      {MainFrame::ID_SLIDESHOW, "Start a slideshow of the currently listed images"},
      {MainFrame::ID_PREFERENCES, "Preferences and settings"},
      {MainFrame::ID_ABOUT, "About"},
      {MainFrame::ID_USER_MANUAL, "User manual"},
  };
  // The cast yields null both for a missing window and for one that is not a wxButton. The
  // assertion must stop the test there, because the pointer is used next; the streamed id tells
  // which entry failed.
  for (const auto& [id, tip] : buttons) {
    auto* button = wxDynamicCast(frame->FindWindow(id), wxButton);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_EQ(button->GetToolTipText(), tip) << id;
    EXPECT_EQ(button->GetName(), "button") << id;
  }
  EXPECT_NE(frame->FindWindow(MainFrame::ID_SEARCH), nullptr);
}

TEST_F(MainWindow, YearAndMonthCombosFromSavedValues) {
  const int thisYear = wxDateTime::Now().GetYear();
  struct Case {
    int savedYear;
    int savedMonth;
    wxString year;
    wxString month;
  };
  // A saved value that matches no entry leaves the combo empty instead of adding an entry, unlike
  // the type filter.
  const std::vector<Case> cases = {
      {0, 0, "", ""},
      {thisYear - 11, 13, "", ""},  // older than the combo's years, no such month
      {thisYear - 10, 1, wxString::Format("%d", thisYear - 10), "Jan"},
      {thisYear, 12, wxString::Format("%d", thisYear), "Dec"},
  };
  for (const Case& c : cases) {
    wxGetApp().settings.filterYear = c.savedYear;
    wxGetApp().settings.filterMonth = c.savedMonth;
    MainFrame* built = Build();
    ASSERT_EQ(built->YearFilter()->GetCount(), 12u);
    EXPECT_EQ(built->YearFilter()->GetString(0), "");
    // Entry 0 is the empty choice and the years rise from there: with 2024 as the current year,
    // entry 1 is 2014 and entry 11 is 2024.
    for (int i = 1; i <= 11; ++i)
      EXPECT_EQ(built->YearFilter()->GetString(i), wxString::Format("%d", thisYear - 11 + i));
    EXPECT_EQ(built->YearFilter()->GetValue(), c.year) << c.savedYear;
    ASSERT_EQ(built->MonthFilter()->GetCount(), 13u);
    EXPECT_EQ(built->MonthFilter()->GetValue(), c.month) << c.savedMonth;
    // The window goes before the next case builds its own. Clearing the pointer keeps TearDown
    // from destroying the last one twice, while a failed assertion earlier in the loop still
    // leaves it for TearDown.
    built->Destroy();
    frame = nullptr;
  }
}

TEST_F(MainWindow, SavedTypeAndConstellationAreSelected) {
  struct Case {
    const char* saved;
    wxString first;  // the entry after the empty one
    wxString shown;
    unsigned extra;  // entries beyond the list and the empty one
  };
  const std::vector<Case> cases = {
      {"", "Asteroid", "", 0},
      {"Comet", "Asteroid", "Comet", 0},
      {"Quasar", "Quasar", "Quasar", 1},  // no longer in the list: shown first
  };
  // The settings table holds one row named 'type' for each entry, so the expected size is counted
  // from it and stays right when the default list changes. With 20 such rows, "Comet" expects 21
  // entries and "Quasar" 22.
  const unsigned types =
      static_cast<unsigned>(ParseLeadingInt(QueryValue("select count(*) from settings where name='type'")));
  for (const Case& c : cases) {
    wxGetApp().settings.filterType = c.saved;
    MainFrame* built = Build();
    wxComboBox* combo = built->TypeFilter();
    ASSERT_EQ(combo->GetCount(), types + 1 + c.extra) << c.saved;
    EXPECT_EQ(combo->GetString(0), "");
    EXPECT_EQ(combo->GetString(1), c.first);
    EXPECT_EQ(combo->GetValue(), c.shown);
    built->Destroy();
    frame = nullptr;
  }

  // The last case left "Quasar" in the settings, which would otherwise carry over into this
  // window.
  wxGetApp().settings.filterType = "";
  wxGetApp().settings.filterConstellation = "Cyg";
  Build();
  EXPECT_EQ(frame->ConstellationFilter()->GetString(0), "");
  EXPECT_EQ(frame->ConstellationFilter()->GetValue(), "Cyg");
}

TEST_F(MainWindow, SavedFilterNarrowsTheFirstList) {
  Insert(kAndromeda);
  Insert(kHorsehead);
  Insert(kVeil);
  AppSettings& settings = wxGetApp().settings;
  // The quote has to survive being placed in the SQL condition and come back unchanged from the
  // name field.
  settings.filterName = "O'Neil";
  Build();
  EXPECT_EQ(frame->NameFilter()->GetStoredValue(), "O'Neil");
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 0);

  frame->Destroy();
  // This assigns to the application's own object through the reference, so the name filter is gone
  // before the second window is built.
  settings = AppSettings();
  settings.filterType = "Galaxy";
  settings.filterFavorite = true;
  settings.filterKeywords = "wide";
  Build();
  EXPECT_EQ(ListedIds(), (std::vector<int>{42}));
  std::string condition;
  frame->BuildFilterClause(condition, false);
  // The text is compared exactly, blanks included. Type matches from its beginning, keywords match
  // anywhere, and filters that are not set add no term. Only image 42 meets all three conditions.
  EXPECT_EQ(condition, " type like 'Galaxy%'  and  keywords like '%wide%'  and  favorite='Y' ");
}

TEST_F(MainWindow, SearchStoresTheFilterAndTheNextRunStartsWithIt) {
  Insert(kAndromeda);
  Insert(kHorsehead);
  Insert(kVeil);
  Build();
  frame->Show();
  // The simulated click goes to real screen coordinates, so the window must be on screen before
  // the button's position is of use.
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
  ASSERT_EQ(frame->ImageList()->GetItemCount(), 3);

  frame->TypeFilter()->SetStringSelection("Dark Nebula");
  // The blanks at both ends are there to be trimmed: the stored setting is expected without them
  // but with the quote and the single backslash intact.
  frame->NameFilter()->SetStoredValue("  Horse'\\ ");
  frame->MonthFilter()->SetStringSelection("Jan");
  // Changing the controls alone does not touch the list...
  Pump(50);
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 3);
  // ...and a refresh other than Search uses them without storing them.
  frame->RefreshImageList(false);
  EXPECT_EQ(Status(), "0 images in database");
  EXPECT_TRUE(wxGetApp().settings.filterType.empty());
  EXPECT_TRUE(wxGetApp().settings.filterName.empty());
  EXPECT_EQ(wxGetApp().settings.filterMonth, 0);

  wxWindow* search = frame->FindWindow(MainFrame::ID_SEARCH);
  wxUIActionSimulator input;
  input.MouseMove(search->GetScreenRect().GetPosition() + wxPoint(5, 5));
  input.MouseClick();
  // The name, with a quote and a backslash no row has, lists nothing.
  AppSettings& settings = wxGetApp().settings;
  // The click is handled later, in the event loop. The status already reads "0 images" from the
  // refresh above and cannot show that the search ran, so the wait watches a setting that only the
  // search stores.
  ASSERT_TRUE(WaitFor([&] { return settings.filterType == "Dark Nebula"; }, 5000)) << Status();
  EXPECT_EQ(Status(), "0 images in database");
  EXPECT_EQ(settings.filterMonth, 1);
  EXPECT_EQ(settings.filterName, "Horse'\\");

  frame->NameFilter()->SetStoredValue("Horse");
  // The pointer is still over the button, so no second move is needed. This time the status
  // changes from 0 to 1 and can be waited for.
  input.MouseClick();
  ASSERT_TRUE(WaitFor([&] { return Status() == "1 images in database"; }, 5000)) << Status();
  EXPECT_EQ(ListedIds(), (std::vector<int>{7}));

  // What shutdown and the next start-up do with it.
  SaveSettings(settings);
  EXPECT_EQ(QueryValue("select value from settings where name='filter_name'"), "Horse");
  EXPECT_EQ(QueryValue("select value from settings where name='filter_type'"), "Dark Nebula");
  EXPECT_EQ(QueryValue("select value from settings where name='filter_month'"), "1");
  frame->Destroy();
  frame = nullptr;
  // Clearing the settings in memory proves that the values seen below come from the table that
  // SaveSettings wrote.
  settings = AppSettings();
  LoadSavedSettings(settings);
  Build();
  EXPECT_EQ(frame->TypeFilter()->GetValue(), "Dark Nebula");
  EXPECT_EQ(frame->MonthFilter()->GetValue(), "Jan");
  EXPECT_EQ(frame->NameFilter()->GetStoredValue(), "Horse");
  EXPECT_EQ(ListedIds(), (std::vector<int>{7}));
}

TEST_F(MainWindow, NameSearchAsksTheObjectCatalogueForTheNumbers) {
  // The program folder is where the window's catalogue lookup reads from.
  const std::string objects = SKYFOLIO_OBJECT_CATALOGUE;
  // Cutting at the last slash turns the path of the catalogue file into its folder.
  wxGetApp().settings.applicationFolder = objects.substr(0, objects.rfind('/'));
  Insert(kAndromeda);
  Insert(kHorsehead);
  Insert(kVeil);
  // The name "core" does not contain the search text, so this row can only be found through its
  // number, which is written without a blank. The next row, "M 310", begins like "M 31" and must
  // not be taken for it.
  Insert({8, "2019-09-01", "Galaxy", "NGC224", "core", "And", "", 'N'});
  Insert({9, "2019-09-02", "Galaxy", "M 310", "not it", "And", "", 'N'});
  Build();

  frame->NameFilter()->SetStoredValue("Andromeda");
  frame->RefreshImageList(false);
  // Image 8 is listed first because it has the earlier date.
  EXPECT_EQ(ListedIds(), (std::vector<int>{8, 42}));
  // Too short a text looks nothing up.
  frame->NameFilter()->SetStoredValue("And");
  frame->RefreshImageList(false);
  // Image 42 remains because its own name contains "And". Image 8 drops out without the lookup,
  // although its constellation is "And".
  EXPECT_EQ(ListedIds(), (std::vector<int>{42}));
}

TEST_F(MainWindow, AboutButtonOpensTheAboutDialogModally) {
  Build();
  wxCommandEvent click(wxEVT_BUTTON, MainFrame::ID_ABOUT);
  click.SetEventObject(frame->FindWindow(MainFrame::ID_ABOUT));
  // The event is handed straight to the button's handler and travels up to its parents as a
  // command event. The macro expects a modal AboutDialog during that call and answers it with
  // wxID_OK, so the test does not block; it fails if no such dialog appears.
  wxTEST_DIALOG(frame->FindWindow(MainFrame::ID_ABOUT)->GetEventHandler()->ProcessEvent(click),
                wxExpectDismissableModal<AboutDialog>(wxID_OK));
}

// Users expect Enter in a filter field to search.
TEST_F(MainWindow, EnterInAnyFilterFieldSearches) {
  Insert(kAndromeda);
  Insert(kHorsehead);
  Insert(kVeil);
  Build();
  frame->Show();
  frame->Raise();
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
  Pump(200);
  wxUIActionSimulator input;
  // Keys go to the window under the pointer when no window manager runs.
  input.MouseMove(frame->GetScreenRect().GetPosition() + wxPoint(40, 40));
  // Holding the controls as wxWindow pointers lets different kinds of control share one table and
  // one loop.
  const struct {
    const char* name;
    wxWindow* control;
  } fields[] = {
      {"type", frame->TypeFilter()},
      {"year", frame->YearFilter()},
      {"month", frame->MonthFilter()},
      {"constellation", frame->ConstellationFilter()},
      {"catalog numbers", frame->CatalogNumbersFilter()},
      {"name", frame->NameFilter()},
      {"keywords", frame->KeywordsFilter()},
      {"favorite", frame->FavoriteFilter()},
  };
  AppSettings& settings = wxGetApp().settings;
  frame->NameFilter()->SetStoredValue("Horse");
  for (const auto& field : fields) {
    // The name field keeps "Horse" throughout while the stored name is cleared in each round. The
    // refresh already lists image 7, so only the setting turning into "Horse" again shows that
    // Enter in this field ran a search.
    settings = AppSettings();
    frame->RefreshImageList(false);  // shows the filtered row, stores nothing
    ASSERT_TRUE(settings.filterName.empty());
    field.control->SetFocus();
    Pump(50);
    input.Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return settings.filterName == "Horse"; })) << field.name;
    EXPECT_EQ(ListedIds(), (std::vector<int>{7})) << field.name;
  }
  // Other keys still reach the field.
  frame->NameFilter()->SetStoredValue("");
  frame->NameFilter()->SetFocus();
  Pump(50);
  // Typing into the emptied field would fail if the handling of Enter also swallowed ordinary
  // characters.
  input.Text("Veil");
  EXPECT_TRUE(WaitFor([&] { return frame->NameFilter()->GetStoredValue() == "Veil"; }));
}

// The list's header shows the column and the direction of the order shown.
TEST_F(MainWindow, TheSortedColumnShowsItsDirection) {
  Insert(kAndromeda);
  Insert(kHorsehead);
  Build();
  wxListCtrl* list = frame->ImageList();
  // Sends the header click as an event directly to the list, which needs neither a visible window
  // nor the mouse.
  auto click = [&](int column) {
    wxListEvent event(wxEVT_LIST_COL_CLICK, MainFrame::ID_IMAGE_LIST);
    event.m_col = column;
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
  };
  // Filled in capture-date order.
  EXPECT_EQ(list->GetSortIndicator(), ImageListModel::kColumnDate);
  EXPECT_TRUE(list->IsAscendingSortIndicator());
  const struct {
    int column;
    bool ascending;
  } clicks[] = {
      {ImageListModel::kColumnId, false},
      {ImageListModel::kColumnId, true},
      {ImageListModel::kColumnName, true},
      {ImageListModel::kColumnName, false},
  };
  for (const auto& c : clicks) {
    click(c.column);
    EXPECT_EQ(list->GetSortIndicator(), c.column);
    EXPECT_EQ(list->IsAscendingSortIndicator(), c.ascending) << c.column;
  }
  // A refresh is back in date order; the next click continues the toggle.
  frame->RefreshImageList(false);
  EXPECT_EQ(list->GetSortIndicator(), ImageListModel::kColumnDate);
  EXPECT_TRUE(list->IsAscendingSortIndicator());
  // Name was last shown descending, so this click turns it to ascending.
  click(ImageListModel::kColumnName);
  EXPECT_EQ(list->GetSortIndicator(), ImageListModel::kColumnName);
  EXPECT_TRUE(list->IsAscendingSortIndicator());
}

// At start the window shows the first rows of a long list as soon as it
// can, and the others right after it has painted them; on screen, a
// refresh has them all when it returns.
TEST_F(MainWindow, ALongListShowsItsFirstRowsFirst) {
  // seq_1_to_150 is a virtual table of MariaDB's Sequence engine. Each row is dated one day after
  // the one before, from 2020-01-02 for id 1, so date order equals id order and the first and last
  // ids can be checked.
  ASSERT_EQ(DbExecute("insert into image(id,captureDate,name,favorite) select seq, '2020-01-01' + interval seq day, "
                      "concat('row ', seq), 'N' from seq_1_to_150"),
            0);
  Build();
  // The window has not been shown yet, so exactly one page of rows is in the list.
  EXPECT_EQ(frame->ImageList()->GetItemCount(), static_cast<long>(ImageListModel::kPageRows));
  frame->Show();
  ASSERT_TRUE(WaitFor([&] { return frame->ImageList()->GetItemCount() == 150; }));
  EXPECT_EQ(Status(), "150 images in database");
  const std::vector<int> ids = ListedIds();
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 150);
  ASSERT_EQ(DbExecute("delete from image where id > 100"), 0);
  frame->RefreshImageList(false);
  // No wait here: the window is on screen, so all 100 remaining rows must be present as soon as
  // the refresh returns.
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 100);
  EXPECT_EQ(Status(), "100 images in database");
}

// A Search by year reads its first page from the year's part of the date
// index rather than walking every date before it; the rows are the same.
TEST_F(MainWindow, AYearSearchReadsTheYearsPartOfTheDateIndex) {
  Insert(kAndromeda);
  Insert(kHorsehead);
  Insert(kVeil);
  // The modulus changes nothing for values up to 3000, so there is one row per day from 2013-01-02
  // to 2021-03-20. That covers all 366 days of 2020; with the Horsehead row the year has 367 of
  // the 3003 rows, leaving most of the index outside it.
  ASSERT_EQ(DbExecute("insert into image(captureDate) select '2013-01-01' + interval seq % 4000 day from "
                      "seq_1_to_3000"),
            0);
  Build();
  frame->Show();
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
  const wxString year = "2020";
  // The combo offers only the current year and the ten before it, so the test first makes sure
  // that 2020 is among them.
  ASSERT_NE(frame->YearFilter()->FindString(year), wxNOT_FOUND);
  frame->YearFilter()->SetValue(year);
  // On screen, a refresh has every row when it returns.
  frame->RefreshImageList(false);
  EXPECT_EQ(frame->ListModel().RowCount(), std::stoul(QueryValue("select count(*) from image where "
                                                                 "year(captureDate)=2020")));
  // Explains the statement for the first page under the condition that the refresh has just left
  // in the model, so the plan belongs to the search made above.
  ResultSet plan =
      DbQuery("explain " + ImageFirstIdsStatement(frame->ListModel().Condition(), ImageListModel::kColumnDate, true));
  ASSERT_TRUE(plan.Next());
  // Counting from 0, field 3 of MariaDB's EXPLAIN output is the access type. "range" means that
  // only a part of the index is read; "index" would mean a walk through all of it.
  EXPECT_EQ(std::string(plan.Text(3)), "range");
}

// An empty catalogue says how to begin; a filter that hides every row does not.
TEST_F(MainWindow, AnEmptyCatalogueShowsHowToBegin) {
  Build();
  frame->Show();
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
  wxWindow* hint = frame->EmptyHint();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->IsShownOnScreen());
  EXPECT_FALSE(frame->ImageList()->IsShown());
  // Found by window name; the cast gives null if the window is missing or is not a static text.
  auto* text = dynamic_cast<wxStaticText*>(hint->FindWindow("emptyHintText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetLabel().utf8_string(), "No pictures yet \u2014 press + or drop a picture here.");
  EXPECT_GT(hint->GetSize().GetHeight(), 100);  // it has the list's place

  Insert(kHorsehead);
  frame->RefreshImageList(false);
  EXPECT_FALSE(hint->IsShown());
  EXPECT_TRUE(frame->ImageList()->IsShownOnScreen());

  frame->NameFilter()->SetStoredValue("no such name");
  frame->RefreshImageList(false);
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 0);
  // The list is empty here as well, but the table still has a row: the hint depends on the
  // catalogue and not on the number of rows listed.
  EXPECT_FALSE(hint->IsShown());

  ASSERT_EQ(DbExecute("delete from image;"), 0);
  frame->NameFilter()->SetStoredValue("");
  frame->RefreshImageList(false);
  EXPECT_TRUE(hint->IsShown());
}

}  // namespace
