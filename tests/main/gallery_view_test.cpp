// The gallery beside the list in a real main window: the same rows, order
// and selection after a filter, a sort and a delete; its keys at the grid's
// edges; the Delete key in both views; activation; the view and tile size
// kept in the INI file; and the hover preview.

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/slider.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "base/folders.h"
#include "base/version.h"
#include "controls/escaped_text_ctrl.h"
#include "controls/name_lookup_edit_ctrl.h"
#include "db/app_settings.h"
#include "db/catalogue_db.h"
#include "main/catalogue_views.h"
#include "main/gallery_ctrl.h"
#include "main/image_list_model.h"
#include "main/main_frame.h"
#include "main/main_window_probe.h"
#include "record/image_import_dialog.h"
#include "support/gui_test.h"
#include "support/image_rows.h"
#include "support/scoped_state.h"
#include "support/screen_pixels.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"
#include "thumbs/gallery_settings.h"
#include "thumbs/hover_preview.h"

namespace fs = std::filesystem;

namespace {

// Takes the place of the real Shift key. The reader is a plain function that cannot reach the
// fixture, so the state lives here and SetUp clears it for each test.
bool shiftHeld = false;
bool ReadHeldShift() { return shiftHeld; }

// Five rows, in capture-date order 3, 1, 5, 2, 4; each thumbnail one plain
// colour, so the screen tells which row a tile shows.
struct GalleryRow {
  ListRow row;
  wxColour colour;
};
// Any two colours differ by at least 150 in one channel, far more than Near forgives, so a pixel
// can match only one row. A new row needs a colour as distinct.
const GalleryRow kRows[] = {
    {{1, "2020-02-01", "Galaxy", "M 31", "Andromeda Galaxy", "And", "", 'N'}, wxColour(220, 40, 40)},
    {{2, "2021-03-01", "Nebula", "M 42", "Orion Nebula", "Ori", "", 'N'}, wxColour(40, 200, 40)},
    {{3, "2019-01-01", "Cluster", "M 45", "Pleiades", "Tau", "", 'N'}, wxColour(40, 60, 230)},
    {{4, "2022-04-01", "Galaxy", "M 51", "Whirlpool Galaxy", "CVn", "", 'N'}, wxColour(230, 220, 30)},
    {{5, "2020-06-01", "Nebula", "M 57", "Ring Nebula", "Lyr", "", 'N'}, wxColour(30, 210, 220)},
};

wxImage Plain(int width, int height, const wxColour& colour) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  return image;
}

// Each channel may be off by up to 23, which leaves room for small shifts between the stored
// picture and the pixels drawn.
bool Near(const wxColour& a, const wxColour& b) {
  return std::abs(a.Red() - b.Red()) < 24 && std::abs(a.Green() - b.Green()) < 24 && std::abs(a.Blue() - b.Blue()) < 24;
}

/// Cancels the record dialog after noting the name of the record it edits.
class CancelEdit : public wxExpectModalBase<ImageImportDialog, CancelEdit> {
 public:
  // The handler is const, so the name leaves through a pointer; the string has to outlive the
  // dialog call.
  explicit CancelEdit(std::string* name) : name(name) {}

 protected:
  // Runs while the dialog exists but in place of showing it, so its controls can be read.
  // Cancelling leaves the record as it was.
  int OnInvoked(ImageImportDialog* dialog) const override {
    EXPECT_FALSE(dialog->IsImportMode());
    *name = dialog->GetControls().name->GetValue().utf8_string();
    return wxID_CANCEL;
  }

 private:
  std::string* name;
};

class GalleryView : public ::testing::Test {
 protected:
  // The settings belong to the application and outlive a test, so they are reset here; otherwise a
  // filter from one test would narrow the list of the next. This has to happen before a frame is
  // opened.
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    wxGetApp().settings = AppSettings();
    wxGetApp().settings.dataFolder = catalogue.DataFolder();
    shiftHeld = false;
    SetShiftReader(ReadHeldShift);
  }
  // wxWidgets deletes top-level windows later, from the event loop, so the pump lets them go
  // before the Shift reader is taken away. The frame is null if a test did not get as far as
  // opening one.
  void TearDown() override {
    for (ImageViewerDialog* viewer : OpenViewers()) viewer->Destroy();
    if (frame) frame->Destroy();
    Pump(50);
    SetShiftReader(nullptr);
  }

  // Writes a row and a thumbnail for each record, but no full-size picture; tests that need those
  // call WritePictures too.
  void InsertRows() {
    fs::create_directories(fs::path(ThumbnailFilePath(catalogue.DataFolder(), 1)).parent_path());
    for (const GalleryRow& row : kRows) {
      ASSERT_EQ(InsertListRow(row.row), 0);
      ASSERT_TRUE(WriteTestPicture(Plain(320, 240, row.colour), ThumbnailFilePath(catalogue.DataFolder(), row.row.id)));
    }
  }

  // The size is fixed so that the grid does not depend on the screen. The call returns once the
  // window is on the screen and has had time to paint.
  void OpenFrame() {
    frame = new MainFrame();
    frame->SetSize(900, 700);
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    Pump(100);
  }

  wxGalleryCtrl* Gallery() const { return frame->Views().Gallery(); }
  wxListCtrl* List() const { return frame->ImageList(); }
  // Gives the row index, not the record's id, and -1 when nothing is selected.
  long ListSelection() const { return List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }
  // The leading colons reach the free function; without them the name would find this member
  // first.
  std::vector<int> ListedIds() const { return ::ListedIds(frame); }

  // The button toggles between the views, so this works only while the list is showing; the second
  // check catches a call made in the gallery.
  void SwitchToGallery() {
    ASSERT_TRUE(PressButton(frame, MainFrame::ID_GALLERY));
    ASSERT_TRUE(frame->Views().GalleryShown());
    Pump(100);
  }

  /// What the gallery's paint draws now, as a picture of its client area.
  wxImage DrawnPixels() {
    wxBitmap bitmap(Gallery()->GetClientSize(), 24);
    {
      // The inner block ends the drawing context first, because a bitmap should not be read while
      // a context still has it selected.
      wxMemoryDC dc(bitmap);
      Gallery()->DrawTiles(dc);
    }
    return bitmap.ConvertToImage();
  }

  /// The ids whose thumbnails the gallery draws in its tiles, in tile
  /// order, up to the first tile that shows none of them.
  std::vector<int> IdsDrawn() {
    const wxImage screen = DrawnPixels();
    std::vector<int> ids;
    // Samples the middle of each tile's picture and looks up which row has that colour. Comparing
    // the result with ListedIds shows that the gallery draws the same rows in the same order as
    // the list.
    for (std::size_t index = 0; index < Gallery()->TileCount(); ++index) {
      const wxRect cell = Gallery()->TileRectInWindow(index);
      const GridRect picture = Gallery()->Grid().PictureArea(index);
      // The grid counts from the top of the whole gallery, the tile's rectangle from the window.
      // Only the picture's offset within its cell is taken from the grid, so the point is right
      // after scrolling too.
      const int x = cell.x + (picture.x - Gallery()->Grid().Cell(index).x) + picture.width / 2;
      const int y = cell.y + (picture.y - Gallery()->Grid().Cell(index).y) + picture.height / 2;
      // A tile beyond the client area is not drawn, and reading its pixel would be outside the
      // image.
      if (x >= screen.GetWidth() || y >= screen.GetHeight()) break;
      const wxColour seen(screen.GetRed(x, y), screen.GetGreen(x, y), screen.GetBlue(x, y));
      // Record ids start at 1 here, so 0 can mean that no colour matched.
      int found = 0;
      for (const GalleryRow& row : kRows) {
        if (Near(seen, row.colour)) found = row.row.id;
      }
      if (found == 0) break;
      ids.push_back(found);
    }
    return ids;
  }

  /// Presses `key` on the keyboard with the pointer over `window`, which has
  /// the focus (no window manager runs: keys go where the pointer is).
  void PressKey(wxWindow* window, int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator input;
    input.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(3, 3));
    window->SetFocus();
    // Lets the change of focus take effect before the key is sent.
    Pump(30);
    input.Char(key, modifiers);
    // The key is handled in this pump, so a dialog it opens comes up inside this call, where the
    // surrounding wxTEST_DIALOG expects it.
    Pump(60);
  }

  TempCatalogue catalogue;
  // The program's working folder, where it keeps its INI file.
  TempFolder working;
  // Declared after `working` and so destroyed before it. A folder of its own gives each test a
  // start without an INI file.
  WorkingFolder inWorking{working.Path()};
  // A raw pointer because Destroy(), not delete, ends a wxWidgets frame. A test that closes the
  // frame itself has to set this to null, or TearDown would destroy it twice.
  MainFrame* frame = nullptr;
};

TEST_F(GalleryView, ShowsTheListsRowsOrderAndSelectionAfterAFilterASortAndADelete) {
  InsertRows();
  OpenFrame();
  SwitchToGallery();
  EXPECT_FALSE(List()->IsShown());
  EXPECT_TRUE(Gallery()->IsShown());
  EXPECT_EQ(ListedIds(), (std::vector<int>{3, 1, 5, 2, 4}));
  // The list's order and the pixels are checked separately: the list against the capture dates,
  // the gallery against the list.
  EXPECT_EQ(IdsDrawn(), ListedIds());

  // A selection made in the list shows in the gallery, and back.
  List()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  EXPECT_EQ(Gallery()->Selection(), 2);
  const wxRect fourth = Gallery()->TileRectInWindow(3);
  wxUIActionSimulator input;
  input.MouseMove(Gallery()->ClientToScreen(fourth.GetPosition() + wxPoint(fourth.width / 2, fourth.height / 2)));
  input.MouseClick();
  // The simulated click arrives through the window system, so its effect is waited for. Tile 3 is
  // record 2.
  ASSERT_TRUE(WaitFor([&] { return ListSelection() == 3; }));
  EXPECT_EQ(Gallery()->Selection(), 3);

  // Filter: the name field and Search.
  frame->NameFilter()->SetStoredValue("Nebula");
  ASSERT_TRUE(PressButton(frame, MainFrame::ID_SEARCH));
  // Ring Nebula is older than Orion Nebula, so record 5 comes before record 2.
  EXPECT_EQ(ListedIds(), (std::vector<int>{5, 2}));
  EXPECT_EQ(Gallery()->TileCount(), 2u);
  EXPECT_EQ(IdsDrawn(), ListedIds());
  // The selected record 2 is still among the results, yet a search clears the selection.
  EXPECT_EQ(Gallery()->Selection(), -1);

  // Sort by name, descending on the second click; the selection follows its row.
  frame->NameFilter()->SetStoredValue("");
  ASSERT_TRUE(PressButton(frame, MainFrame::ID_SEARCH));
  List()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);  // record 1
  // The first click sorts upwards and the second reverses it. The event goes straight to the
  // list's handler, which avoids having to hit the column header with the pointer.
  for (int click = 0; click < 2; ++click) {
    wxListEvent sort(wxEVT_LIST_COL_CLICK, MainFrame::ID_IMAGE_LIST);
    sort.m_col = ImageListModel::kColumnName;
    sort.SetEventObject(List());
    List()->GetEventHandler()->ProcessEvent(sort);
  }
  // M 57, M 51, M 45, M 42, M 31
  EXPECT_EQ(ListedIds(), (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(IdsDrawn(), ListedIds());
  // Record 1 moved from row 1 to row 4 and the selection went with it, in both views.
  EXPECT_EQ(ListSelection(), 4);
  EXPECT_EQ(Gallery()->Selection(), 4);

  // Delete, from the gallery's keyboard.
  wxTEST_DIALOG(PressKey(Gallery(), WXK_DELETE),
                ExpectQuestion("Are you sure you want to delete this image?", wxID_YES));
  // Record 1 was the selected one. The remaining rows come back in capture-date order, not in the
  // order of the last sort, and nothing is selected.
  EXPECT_EQ(QueryValue("select count(*) from image where id=1"), "0");
  EXPECT_EQ(ListedIds(), (std::vector<int>{3, 5, 2, 4}));
  EXPECT_EQ(Gallery()->TileCount(), 4u);
  EXPECT_EQ(IdsDrawn(), ListedIds());
  EXPECT_EQ(Gallery()->Selection(), -1);
  EXPECT_EQ(ListSelection(), -1);
}

TEST_F(GalleryView, KeysStopAtTheGridsEdgesAndScrollTheSelectionIntoView) {
  for (int n = 1; n <= 60; ++n) {
    // The day runs from 1 to 28, valid in any month, and gets a leading zero below 10: n = 8 gives
    // day 9 and "09", n = 9 gives "10".
    const std::string date = "2020-01-" + std::string(n % 28 + 1 < 10 ? "0" : "") + std::to_string(n % 28 + 1);
    ASSERT_EQ(InsertListRow({n, date.c_str(), "Galaxy", "", "Row", "And", "", 'N'}), 0);
  }
  OpenFrame();
  SwitchToGallery();
  // Small tiles make sure of several columns, while the 60 rows still need more height than the
  // window has.
  frame->Views().SetTileSize(kSmallestTileSize);
  Pump(50);
  const int columns = Gallery()->Grid().columns;
  // With a single column, Down and Right would do the same and the checks below could not tell
  // them apart.
  ASSERT_GT(columns, 1);
  const long last = 59;

  PressKey(Gallery(), WXK_RIGHT);  // from no selection: the first tile
  EXPECT_EQ(Gallery()->Selection(), 0);
  PressKey(Gallery(), WXK_LEFT);
  EXPECT_EQ(Gallery()->Selection(), 0);
  PressKey(Gallery(), WXK_UP);
  EXPECT_EQ(Gallery()->Selection(), 0);
  PressKey(Gallery(), WXK_DOWN);
  // From tile 0, one row down is the tile whose index equals the column count.
  EXPECT_EQ(Gallery()->Selection(), columns);
  PressKey(Gallery(), WXK_END);
  EXPECT_EQ(Gallery()->Selection(), last);
  EXPECT_GT(Gallery()->FirstShownRow(), 0) << "the last row is scrolled into view";
  const wxRect lastTile = Gallery()->TileRectInWindow(static_cast<std::size_t>(last));
  // The last tile must be visible down to its bottom edge, not just begin inside the window.
  EXPECT_LE(lastTile.GetBottom(), Gallery()->GetClientSize().y);
  PressKey(Gallery(), WXK_RIGHT);
  EXPECT_EQ(Gallery()->Selection(), last);
  PressKey(Gallery(), WXK_DOWN);
  EXPECT_EQ(Gallery()->Selection(), last);
  PressKey(Gallery(), WXK_PAGEDOWN);
  EXPECT_EQ(Gallery()->Selection(), last);
  PressKey(Gallery(), WXK_HOME);
  EXPECT_EQ(Gallery()->Selection(), 0);
  EXPECT_EQ(Gallery()->FirstShownRow(), 0);
  PressKey(Gallery(), WXK_PAGEUP);
  EXPECT_EQ(Gallery()->Selection(), 0);
  // The list went along all the way.
  EXPECT_EQ(ListSelection(), 0);
}

// A Search shows the first rows at once and the others once those are
// painted: with the gallery in use, the list paints nothing, so it is the
// gallery's paint that brings them, in its tiles as in the list.
TEST_F(GalleryView, ALongListReachesTheGalleryWholeAfterItsFirstRows) {
  // The table seq_1_to_150 is MariaDB's built-in number sequence. The date rises with the id, so
  // the list's order is the order of the ids and the last row is record 150.
  ASSERT_EQ(DbExecute("insert into image(id,captureDate,name,favorite) select seq, '2020-01-01' + interval seq day, "
                      "concat('row ', seq), 'N' from seq_1_to_150"),
            0);
  OpenFrame();
  SwitchToGallery();
  ASSERT_TRUE(PressButton(frame, MainFrame::ID_SEARCH));
  // Looked at straight after the press: once the gallery has painted, the remaining rows arrive
  // and the count is no longer one page.
  EXPECT_EQ(Gallery()->TileCount(), ImageListModel::kPageRows);
  ASSERT_TRUE(WaitFor([&] { return Gallery()->TileCount() == 150; }));
  EXPECT_EQ(List()->GetItemCount(), 150);
  // The status bar counts the whole catalogue, not the first page.
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "150 images in database");
  PressKey(Gallery(), WXK_END);
  EXPECT_EQ(Gallery()->Selection(), 149);
  // The list's last id shows that both views got the same rows, not just the same number of them.
  EXPECT_EQ(ListedIds().back(), 150);
}

TEST_F(GalleryView, TheDeleteKeyPressesDeleteInBothViews) {
  InsertRows();
  OpenFrame();
  // The list: nothing selected says so, as the button does.
  wxTEST_DIALOG(PressKey(List(), WXK_DELETE), ExpectNotice("Please select an image to delete."));
  // Selected and focused together, as a click on the row would leave it.
  List()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  // Answering No has to leave the rows and the selection alone: the next press asks the same
  // question again without a new selection.
  wxTEST_DIALOG(PressKey(List(), WXK_DELETE), ExpectQuestion("Are you sure you want to delete this image?", wxID_NO));
  EXPECT_EQ(ListedIds(), (std::vector<int>{3, 1, 5, 2, 4}));
  wxTEST_DIALOG(PressKey(List(), WXK_DELETE), ExpectQuestion("Are you sure you want to delete this image?", wxID_YES));
  EXPECT_EQ(ListedIds(), (std::vector<int>{1, 5, 2, 4}));

  SwitchToGallery();
  // The delete in the list left nothing selected, so the gallery starts without a selection and
  // only notifies.
  wxTEST_DIALOG(PressKey(Gallery(), WXK_DELETE), ExpectNotice("Please select an image to delete."));
  PressKey(Gallery(), WXK_END);
  wxTEST_DIALOG(PressKey(Gallery(), WXK_DELETE),
                ExpectQuestion("Are you sure you want to delete this image?", wxID_YES));
  EXPECT_EQ(ListedIds(), (std::vector<int>{1, 5, 2}));
  // The database is asked as well, since the lists alone would not show a row that was hidden but
  // not deleted. The ids come in their own order here, not by date.
  EXPECT_EQ(QueryValue("select group_concat(id order by id) from image"), "1,2,5");
}

TEST_F(GalleryView, EnterViewsShiftEnterEditsAndADoubleClickViews) {
  InsertRows();
  OpenFrame();
  SwitchToGallery();
  // The first press selects tile 0, as nothing was selected; the second moves on to tile 1.
  PressKey(Gallery(), WXK_RIGHT);
  PressKey(Gallery(), WXK_RIGHT);  // record 1
  PressKey(Gallery(), WXK_RETURN);
  ASSERT_TRUE(WaitFor([] { return OpenViewers().size() == 1; }));
  // Searching backwards from position 0 is a test for a prefix: the title may go on after the
  // name.
  EXPECT_EQ(OpenViewers()[0]->GetTitle().utf8_string().rfind("M 31 - Andromeda Galaxy", 0), 0u)
      << OpenViewers()[0]->GetTitle();
  // Closed before the next steps, which count the open viewers and would otherwise find this one.
  OpenViewers()[0]->Destroy();
  Pump(50);

  // Shift is given twice, to the reader and as the simulated key's modifier. It is cleared right
  // after, so that the double click below is a plain one.
  shiftHeld = true;
  std::string editedName;
  wxTEST_DIALOG(PressKey(Gallery(), WXK_RETURN, wxMOD_SHIFT), CancelEdit(&editedName));
  shiftHeld = false;
  EXPECT_EQ(editedName, "Andromeda Galaxy");
  EXPECT_TRUE(OpenViewers().empty());

  const wxRect fifth = Gallery()->TileRectInWindow(4);
  wxUIActionSimulator input;
  input.MouseMove(Gallery()->ClientToScreen(fifth.GetPosition() + wxPoint(fifth.width / 2, fifth.height / 2)));
  input.MouseDblClick();
  ASSERT_TRUE(WaitFor([] { return OpenViewers().size() == 1; }));
  EXPECT_EQ(OpenViewers()[0]->GetTitle().utf8_string().rfind("M 51 - Whirlpool Galaxy", 0), 0u)
      << OpenViewers()[0]->GetTitle();
  // The double click also selected its tile, and the list followed: tile 4 is record 4.
  EXPECT_EQ(ListSelection(), 4);
}

TEST_F(GalleryView, TheViewAndTileSizeAreKeptInTheIniFile) {
  InsertRows();
  OpenFrame();
  EXPECT_FALSE(frame->Views().GalleryShown());
  EXPECT_FALSE(frame->Views().TileSizeSlider()->IsShown());
  // Merely opening the window writes no view section; only a change by the user does.
  EXPECT_EQ(ReadWholeFile(kIniFileName).find("[VIEW]"), std::string::npos) << "opening the window keeps no view";
  SwitchToGallery();
  EXPECT_TRUE(frame->Views().TileSizeSlider()->IsShown());
  wxSlider* slider = frame->Views().TileSizeSlider();
  EXPECT_EQ(slider->GetMin(), 96);
  EXPECT_EQ(slider->GetMax(), 320);
  // SetValue moves the slider without sending an event, so the event a user's drag would cause is
  // built and sent by hand.
  slider->SetValue(250);
  wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
  moved.SetEventObject(slider);
  moved.SetInt(250);
  slider->ProcessWindowEvent(moved);
  EXPECT_EQ(Gallery()->TileSize(), 250);
  EXPECT_EQ(Gallery()->Grid().tileSize, 250);
  // Kept once the slider rests.
  EXPECT_TRUE(WaitFor([] { return LoadGalleryView(kIniFileName).tileSize == 250; }));
  EXPECT_TRUE(LoadGalleryView(kIniFileName).gallery);
  // A size still being dragged when the window closes is kept too.
  frame->Views().SetTileSize(260);

  // The frame is really gone only after the pump. The pointer is cleared for TearDown, and the
  // second frame then has to take its view and tile size from the INI file alone.
  frame->Destroy();
  frame = nullptr;
  Pump(50);
  OpenFrame();
  EXPECT_TRUE(frame->Views().GalleryShown());
  EXPECT_TRUE(Gallery()->IsShown());
  EXPECT_FALSE(List()->IsShown());
  EXPECT_EQ(Gallery()->TileSize(), 260);
  EXPECT_EQ(frame->Views().TileSizeSlider()->GetValue(), 260);

  // The same button leads back to the list, and this choice is in the file at once, without a
  // wait.
  ASSERT_TRUE(PressButton(frame, MainFrame::ID_GALLERY));
  EXPECT_TRUE(List()->IsShown());
  EXPECT_FALSE(Gallery()->IsShown());
  EXPECT_FALSE(LoadGalleryView(kIniFileName).gallery);
}

TEST_F(GalleryView, AnEmptyCatalogueShowsTheHintInEitherView) {
  // Written before the frame opens, so the window starts with the gallery chosen. The hint still
  // takes its place as long as there are no rows.
  ASSERT_EQ(SaveGalleryView(kIniFileName, {true, 200}), 0);
  OpenFrame();
  EXPECT_TRUE(frame->EmptyHint()->IsShown());
  EXPECT_FALSE(Gallery()->IsShown());
  EXPECT_FALSE(List()->IsShown());
  InsertRows();
  frame->RefreshImageList(false);
  EXPECT_FALSE(frame->EmptyHint()->IsShown());
  // The choice was kept while the hint was showing: the first rows bring up the gallery, not the
  // list.
  EXPECT_TRUE(Gallery()->IsShown());
  EXPECT_FALSE(List()->IsShown());
}

// A picture larger than the preview, so its shrinking shows.
class HoverPreviewView : public GalleryView {
 protected:
  void WritePictures() {
    fs::create_directories(fs::path(ImageFilePath(catalogue.DataFolder(), 1)).parent_path());
    for (const GalleryRow& row : kRows) {
      // 1024 by 640 is exactly twice the preview's size in both directions, which keeps the
      // expected numbers whole.
      ASSERT_TRUE(WriteTestPicture(Plain(1024, 640, row.colour), ImageFilePath(catalogue.DataFolder(), row.row.id)));
    }
  }
  HoverPreview& Preview() const { return frame->Views().Preview(); }

  // Moves the pointer to `at` on the screen and waits for the preview of `id`.
  bool RestAt(const wxPoint& at, int id) {
    wxUIActionSimulator input;
    input.MouseMove(at);
    // Waits longer than elsewhere, because the pointer has to rest first and the full picture has
    // to be read.
    return WaitFor([&] { return Preview().ShownId() == id; }, 8000);
  }
};

TEST_F(HoverPreviewView, RestingOnATileShowsThePictureAt512Px) {
  InsertRows();
  WritePictures();
  OpenFrame();
  SwitchToGallery();
  const wxRect second = Gallery()->TileRectInWindow(1);  // record 1
  // Half the width is used for the height as well: the picture is a square and the text lines lie
  // below it, so half the cell's height would fall lower than its middle.
  const wxPoint onPicture =
      Gallery()->ClientToScreen(second.GetPosition() + wxPoint(second.width / 2, second.width / 2));
  ASSERT_TRUE(RestAt(onPicture, 1));
  wxWindow* popup = Preview().Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShown());
  // 1024 by 640 shrinks to 512 by 320; the 2 added pixels are a border of one on each side.
  EXPECT_EQ(popup->GetClientSize(), wxSize(512 + 2, 320 + 2));
  // The popup must not lie under the pointer, or it would come between the pointer and the tile.
  EXPECT_FALSE(popup->GetScreenRect().Contains(onPicture));
  const wxImage shown = ScreenPixelsOf(popup);
  // The middle of the 514 by 322 popup, well away from its border.
  const wxColour middle(shown.GetRed(257, 161), shown.GetGreen(257, 161), shown.GetBlue(257, 161));
  EXPECT_TRUE(Near(middle, kRows[0].colour)) << middle.GetAsString().utf8_string();

  // Onto another tile: that one's picture replaces it.
  const wxRect third = Gallery()->TileRectInWindow(2);  // record 5
  ASSERT_TRUE(RestAt(Gallery()->ClientToScreen(third.GetPosition() + wxPoint(third.width / 2, third.width / 2)), 5));
  // Off the tiles: it goes.
  const wxRect cell = Gallery()->TileRectInWindow(0);
  wxUIActionSimulator input;
  // One pixel into the cell is the gap beside the picture, so the pointer is still in the gallery
  // but on no tile.
  input.MouseMove(Gallery()->ClientToScreen(cell.GetPosition() + wxPoint(1, 1)));
  EXPECT_TRUE(WaitFor([&] { return Preview().ShownId() == 0 && Preview().Popup() == nullptr; }));
}

TEST_F(HoverPreviewView, RestingOnTheListsFirstColumnShowsThePicture) {
  InsertRows();
  WritePictures();
  OpenFrame();
  wxRect firstRow;
  ASSERT_TRUE(List()->GetItemRect(0, firstRow));
  // Five pixels from the row's left edge is within the first column, halfway down the row.
  const wxPoint inFirstColumn = List()->ClientToScreen(firstRow.GetPosition() + wxPoint(5, firstRow.height / 2));
  ASSERT_TRUE(RestAt(inFirstColumn, 3)) << "the first row is record 3";
  // Another column of the same row shows nothing.
  const int secondColumn = List()->GetColumnWidth(0) + List()->GetColumnWidth(1) / 2;
  wxUIActionSimulator input;
  input.MouseMove(List()->ClientToScreen(firstRow.GetPosition() + wxPoint(secondColumn, firstRow.height / 2)));
  EXPECT_TRUE(WaitFor([&] { return Preview().ShownId() == 0; }));
  // Waits beyond the rest time, so that a preview that was merely late would be caught as well.
  Pump(HoverPreview::kRestMs + 300);
  EXPECT_EQ(Preview().ShownId(), 0);
}

// Only the thumbnails exist here, so the tile is drawn as usual while its full picture has no
// file. After the rest time and a margin for loading, there must be neither a shown id nor an
// empty popup.
TEST_F(HoverPreviewView, APictureThatCannotBeReadShowsNoPreview) {
  InsertRows();
  OpenFrame();
  SwitchToGallery();
  const wxRect first = Gallery()->TileRectInWindow(0);
  wxUIActionSimulator input;
  input.MouseMove(Gallery()->ClientToScreen(first.GetPosition() + wxPoint(first.width / 2, first.width / 2)));
  Pump(HoverPreview::kRestMs + 600);
  EXPECT_EQ(Preview().ShownId(), 0);
  EXPECT_EQ(Preview().Popup(), nullptr);
}

}  // namespace
