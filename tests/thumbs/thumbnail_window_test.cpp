// Thumbnails in the main window: the list's first column, the background
// pass behind a window that stays usable, the status line's second field
// and the General preferences' box.

#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "base/folders.h"
#include "base/ini_file.h"
#include "base/version.h"
#include "controls/escaped_text_ctrl.h"
#include "controls/form_helpers.h"
#include "controls/picture_tools.h"
#include "db/app_settings.h"
#include "main/catalogue_list_ctrl.h"
#include "main/main_frame.h"
#include "main/main_window_probe.h"
#include "prefs/general_preferences_tab.h"
#include "prefs/preferences_tabbed_dialog.h"
#include "support/gui_test.h"
#include "support/image_rows.h"
#include "support/scoped_state.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"
#include "thumbs/thumbnail_folder.h"
#include "thumbs/thumbnail_maker.h"
#include "thumbs/thumbnails.h"

namespace fs = std::filesystem;

namespace {

// Provides a temporary catalogue and the helpers to fill and inspect it. The tests create the
// frame themselves, mostly after adding their rows, so that it opens on a filled catalogue.
class ThumbnailWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    // The settings belong to the application and outlive a test, so they are reset here. The
    // thumbnail column is off in a fresh record and has to be switched on before a frame is built.
    wxGetApp().settings = AppSettings();
    wxGetApp().settings.dataFolder = catalogue.DataFolder();
    wxGetApp().settings.view.thumbnailsInList = true;
  }
  void TearDown() override {
    // Destroying a top-level window normally just schedules its deletion, so the events are run
    // afterwards to let it happen before the catalogue goes.
    for (wxWindow* window : wxTopLevelWindows) window->Destroy();
    Pump(50);
  }

  // A row with a picture; with `thumbnail` the picture's thumbnail too, as
  // an import makes it.
  void AddRow(int id, const char* date, const wxImage& picture, bool thumbnail) {
    ASSERT_EQ(InsertListRow({id, date, "Galaxy", "", "Some galaxy", "UMa", "", 'N'}), 0);
    const std::string path = ImageFilePath(catalogue.DataFolder(), id);
    fs::create_directories(fs::path(path).parent_path());
    if (thumbnail) {
      wxImage copy = picture;
      std::string reason;
      ASSERT_TRUE(WritePictureWithThumbnail(copy, path, ThumbnailFilePath(catalogue.DataFolder(), id), reason));
    } else {
      // Without a thumbnail file the picture is left as work for the background pass.
      ASSERT_TRUE(WriteTestPicture(picture, path));
    }
  }

  wxCatalogueListCtrl* List() const { return static_cast<wxCatalogueListCtrl*>(frame->ImageList()); }
  std::string Heading(int column) const {
    wxListItem item;
    // GetColumn fills in only what the mask asks for; without it the text would stay empty.
    item.SetMask(wxLIST_MASK_TEXT);
    frame->ImageList()->GetColumn(column, item);
    return item.GetText().utf8_string();
  }
  // Status fields count from 0, so this is the second one, where the pass shows its progress.
  std::string WorkText() const { return frame->GetStatusBar()->GetStatusText(1).utf8_string(); }

  TempCatalogue catalogue;
  // Not deleted by the fixture: wxWidgets owns the window, and TearDown has it destroyed.
  MainFrame* frame = nullptr;
};

// The middle pixel lies on the picture whatever its shape, clear of the grey bars that fill up a
// square slot.
wxColour Centre(const wxImage& image) {
  const int x = image.GetWidth() / 2;
  const int y = image.GetHeight() / 2;
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST_F(ThumbnailWindow, TheListShowsEachRowsThumbnailFirstAndOffGivesTheOldList) {
  wxImage red(400, 300);
  red.SetRGB(wxRect(0, 0, 400, 300), 220, 30, 30);
  wxImage blue(300, 400);
  blue.SetRGB(wxRect(0, 0, 300, 400), 30, 30, 220);
  AddRow(1, "2020-01-01", red, true);
  AddRow(2, "2021-01-01", blue, true);
  ASSERT_EQ(InsertListRow({3, "2022-01-01", "Galaxy", "", "No picture", "UMa", "", 'N'}), 0);
  frame = new MainFrame();
  frame->Show();

  ASSERT_EQ(frame->ImageList()->GetColumnCount(), 8);
  EXPECT_EQ(Heading(0), "");
  EXPECT_EQ(Heading(1), "Id");
  EXPECT_EQ(ListItemText(frame->ImageList(), 1, 1), "0002");
  // The thumbnail column carries an image and no text.
  EXPECT_EQ(ListItemText(frame->ImageList(), 1, 0), "");
  // A placeholder first, until the thumbnails are decoded.
  const int placeholder = 0;
  // Asking for a row's image is what starts its decoding. The answers are dropped here, since they
  // may still be the placeholder.
  for (long row = 0; row < 3; ++row) List()->OnGetItemImage(row);
  ASSERT_TRUE(WaitFor([&] { return frame->Thumbnails().Cache().Pending() == 0; }));
  const int redSlot = List()->OnGetItemImage(0);
  const int blueSlot = List()->OnGetItemImage(1);
  EXPECT_NE(redSlot, placeholder);
  EXPECT_NE(blueSlot, placeholder);
  EXPECT_EQ(List()->OnGetItemImage(2), placeholder);  // no picture, no thumbnail
  // The numbers OnGetItemImage returns are positions in this image list, so the bitmaps can be
  // taken out and looked at.
  wxImageList* slots = frame->ImageList()->GetImageList(wxIMAGE_LIST_SMALL);
  ASSERT_NE(slots, nullptr);
  const wxImage redShown = slots->GetBitmap(redSlot).ConvertToImage();
  // The slot is square for every picture; a 4:3 picture is fitted into it and not stretched.
  EXPECT_EQ(redShown.GetWidth(), kListThumbnailSide);
  EXPECT_EQ(redShown.GetHeight(), kListThumbnailSide);
  const wxColour shownRed = Centre(redShown);
  const wxColour shownBlue = Centre(slots->GetBitmap(blueSlot).ConvertToImage());
  // JPEG keeps a plain colour within a few steps.
  EXPECT_NEAR(shownRed.Red(), 220, 6);
  EXPECT_NEAR(shownRed.Blue(), 30, 6);
  EXPECT_NEAR(shownBlue.Blue(), 220, 6);
  EXPECT_NEAR(shownBlue.Red(), 30, 6);
  // The blue one is portrait: grey beside it.
  EXPECT_EQ(wxColour(slots->GetBitmap(blueSlot).ConvertToImage().GetRed(1, 32), 0, 0), wxColour(80, 0, 0));

  // Sorting by a column click still names the model's column.
  wxListEvent click(wxEVT_LIST_COL_CLICK, MainFrame::ID_IMAGE_LIST);
  // Column 1 on screen is Id, since the thumbnail column moves the others along by one. Rows 0 and
  // 1 held ids 1 and 2 before, and the click turns the order to 3, 2, 1.
  click.m_col = 1;
  click.SetEventObject(frame->ImageList());
  frame->ImageList()->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(frame->SortColumn(), ImageListModel::kColumnId);
  EXPECT_EQ(ListedIds(frame), (std::vector<int>{3, 2, 1}));
  click.m_col = 0;  // the thumbnail column does not sort
  frame->ImageList()->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(frame->SortColumn(), ImageListModel::kColumnId);

  // Switching the column off rebuilds a list already on screen, so headings, image list and cell
  // texts are all checked for the shift back by one.
  frame->ShowThumbnailsInList(false);
  ASSERT_EQ(frame->ImageList()->GetColumnCount(), 7);
  const char* headings[] = {"Id", "Fav", "Date", "Type", "Name", "Const", "Keywords"};
  for (int column = 0; column < 7; ++column) EXPECT_EQ(Heading(column), headings[column]);
  EXPECT_EQ(frame->ImageList()->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
  // Row 0 is still id 3: the order chosen by the click survives the change of columns.
  EXPECT_EQ(ListItemText(frame->ImageList(), 0, 0), "0003");
  // In wxWidgets -1 means a row has no image.
  EXPECT_EQ(List()->OnGetItemImage(0), -1);
}

TEST_F(ThumbnailWindow, ThePassMakesThumbnailsBehindAUsableWindowAndTheStatusLineCountsThem) {
  // An older catalogue: six pictures without thumbnails, one row whose
  // picture is missing.
  for (int id = 1; id <= 6; ++id) AddRow(id, "2020-01-01", PatternPicture(3000, 2000), false);
  ASSERT_EQ(InsertListRow({7, "2021-01-01", "Galaxy", "", "Lost picture", "UMa", "", 'N'}), 0);
  frame = new MainFrame();
  frame->Show();
  // Nothing is shown right after the start, because the count reaches the window later, through
  // its event loop.
  EXPECT_EQ(WorkText(), "");
  EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(1), 100);

  std::string counted;
  ASSERT_TRUE(WaitFor(
      [&] {
        // The text is kept as it was when first seen, because the count goes on falling while the
        // checks below run.
        counted = WorkText();
        return !counted.empty();
      },
      10000));
  // How far the pass has come is a matter of timing, so the number is skipped and just the words
  // after it are compared.
  EXPECT_EQ(counted.substr(counted.find(' ')), " thumbnails to make") << counted;
  // The field grows from its idle width of 100 when the text needs more, so that the count is not
  // cut off.
  EXPECT_GE(frame->GetStatusBar()->GetStatusWidth(1), frame->GetStatusBar()->GetTextExtent(counted).GetWidth());

  // Meanwhile the window does what it is asked.
  frame->NameFilter()->SetStoredValue("Lost");
  frame->RefreshImageList(true);
  // The row whose picture is missing is listed like the others; the filter works while the pass is
  // busy.
  EXPECT_EQ(ListedIds(frame), std::vector<int>{7});
  frame->NameFilter()->SetStoredValue("");
  frame->RefreshImageList(true);
  // With the filter cleared, the row at index 2 is id 3.
  frame->ImageList()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  EXPECT_EQ(frame->SelectedImageId(), 3);
  // If the pass had already finished, the steps above would have proved nothing about a window
  // with work going on behind it.
  EXPECT_FALSE(WorkText().empty()) << "the pass ended before the window was tried";

  ASSERT_TRUE(WaitFor([&] { return WorkText().empty(); }, 60000));
  EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(1), 100);
  for (int id = 1; id <= 6; ++id) EXPECT_TRUE(fs::exists(ThumbnailFilePath(catalogue.DataFolder(), id))) << id;
  EXPECT_FALSE(fs::exists(ThumbnailFilePath(catalogue.DataFolder(), 7)));
  // A row without a picture is never tried, so nothing needed marking.
  EXPECT_FALSE(fs::exists(UnreadablePicturesPath(catalogue.DataFolder())));
  // Those now on screen were read afresh.
  ASSERT_TRUE(WaitFor([&] {
    // Asking again on each round matters: the first request only queues the decoding, and the
    // answer stays 0, the placeholder, until it is done.
    List()->OnGetItemImage(0);
    return frame->Thumbnails().Cache().Pending() == 0 && List()->OnGetItemImage(0) != 0;
  }));
}

TEST_F(ThumbnailWindow, TheGeneralPageBoxSwitchesTheColumnAndIsKeptInTheIni) {
  TempFolder working;
  // The dialog saves to kIniFileName, so the test moves into an empty folder to keep the file it
  // writes apart from others.
  WorkingFolder inWorking{working.Path()};
  frame = new MainFrame();
  frame->Show();
  ASSERT_EQ(frame->ImageList()->GetColumnCount(), 8);
  // The column starts switched on, so off comes first and each round is a real change; the second
  // round also shows that a new dialog picks up what the first one stored.
  for (bool show : {false, true}) {
    auto* dialog = new PreferencesTabbedDialog(frame, &wxGetApp().settings);
    // Shown without being modal, so that the test can go on and work the box and the button
    // itself.
    dialog->Show(true);
    wxCheckBox* box = dialog->GeneralPage()->ThumbnailsBox();
    EXPECT_EQ(box->GetLabel(), "Show thumbnails in the list");
    EXPECT_EQ(box->GetValue(), !show);
    box->SetValue(show);
    ASSERT_TRUE(PressButton(dialog, wxID_OK));
    Pump(50);
    EXPECT_EQ(wxGetApp().settings.view.thumbnailsInList, show);
    EXPECT_EQ(frame->ImageList()->GetColumnCount(), show ? 8 : 7);
    // Opened anew each round, so that the value checked is the one on disk and not the one in the
    // settings record.
    IniFile ini(kIniFileName);
    std::string kept;
    ini.GetValue("VIEW", "Thumbnails", "", kept);
    EXPECT_EQ(kept, show ? "1" : "0");
  }
}

}  // namespace
