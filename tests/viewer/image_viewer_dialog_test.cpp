/*
 * Drives the image viewer dialog and its canvas and checks zoom, pan, drawing, slideshow, export
 * and searches. A test adds rows and picture files through the fixture, opens a viewer on a list
 * of ids, sends events and reads the state back from dialog and canvas. Most events are built by
 * hand and handled before the call returns; a few tests use simulated desktop input and must wait
 * for it to arrive. The slideshow interval is a global setting and is set before the viewer opens,
 * because the timer starts with it.
 */
#include "viewer/image_viewer_dialog.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "controls/mouse_input.h"
#include "support/image_rows.h"
#include "support/scoped_state.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"
#include "viewer_fixture.h"

namespace {

// Blanks the fields that feed the status text, so that a test sees there only what it puts in
// itself.
ImageRecord Record(const char* numbers, const char* name, const char* date) {
  ImageRecord record = SampleImage();
  record.catalogNumbers = numbers;
  record.name = name;
  record.captureDate = date;
  record.keywords = "";
  record.focalLength = 0;
  record.camera = "";
  return record;
}

// Handled at once and without keyboard focus. Character and key code are separate because keypad
// keys are recognised by their code: they are sent with character 0 and, say, WXK_NUMPAD_ADD.
void Type(ImageViewer* canvas, int unicode, int keyCode) {
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = keyCode;
  key.m_uniChar = static_cast<wxChar>(unicode);
  key.SetEventObject(canvas);
  canvas->ProcessWindowEvent(key);
}
void Type(ImageViewer* canvas, char c) { Type(canvas, c, c); }

void Wheel(ImageViewer* canvas, int rotation, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL) {
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  // With a delta of 120, a rotation of 120 is one notch; a positive one zooms in.
  wheel.m_wheelRotation = rotation;
  wheel.m_wheelDelta = 120;
  wheel.m_wheelAxis = axis;
  wheel.SetEventObject(canvas);
  canvas->ProcessWindowEvent(wheel);
}

// The button flags give the state during the event, which is how a motion with the button held
// differs from a mere move.
void Mouse(ImageViewer* canvas, wxEventType type, int x, int y, bool left = false, bool right = false) {
  wxMouseEvent mouse(type);
  mouse.m_x = x;
  mouse.m_y = y;
  mouse.m_leftDown = left;
  mouse.m_rightDown = right;
  mouse.SetEventObject(canvas);
  canvas->ProcessWindowEvent(mouse);
}

// Sends the command as if it had been chosen, without opening the menu.
void Menu(ImageViewer* canvas, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(canvas);
  canvas->ProcessWindowEvent(command);
}

/// What the canvas paints, drawn off screen.
wxImage Drawn(ImageViewer* canvas) {
  wxSize size = canvas->GetClientSize();
  wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
  {
    // The inner block ends the DC, which lets go of the bitmap before its pixels are read.
    wxMemoryDC dc(bitmap);
    canvas->Draw(dc);
  }
  return bitmap.ConvertToImage();
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& colour) {
  return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
         image.GetBlue(x, y) == colour.Blue();
}

class Viewer : public ViewerTest {
 protected:
  /// Opens a viewer on `ids`, failing the test on any message box.
  ImageViewerDialog* Open(const std::vector<int>& ids) {
    // The box is optional for the hook, so one that appears is recorded and then reported with its
    // text. The caller owns the dialog and has to see to its end, mostly through ScopedWindow.
    ImageViewerDialog* dialog = nullptr;
    ShownBox box;
    wxTEST_DIALOG(dialog = new ImageViewerDialog(nullptr, Ids(ids)), RecordMessageBox(&box).Optional());
    EXPECT_FALSE(box.shown) << box.message;
    return dialog;
  }

  // These pictures share title, size and, by default, colour, so tests tell them apart by id or
  // index. At 40×30 they open unscaled.
  void AddPlain(int id, const wxColour& colour = *wxRED) {
    AddImage(Record("M 57", "Ring Nebula", "2021-07-04"), id, SolidPicture(40, 30, colour));
  }
};

TEST_F(Viewer, SingleImageShowsTitleAndScaleAndRunsNoTimer) {
  // The apostrophe checks that the camera is still found by its name when that needs escaping in
  // SQL.
  AddCamera("Bob's ASI 294", "3.76");
  ImageRecord record = Record("NGC 7000", "", "2019-08-01");
  record.focalLength = 1000;
  record.fRatio = 6.7f;
  record.camera = "Bob's ASI 294";
  AddImage(record, 1, SolidPicture(40, 30, *wxRED));

  // German writes decimals with a comma; the status text must keep its points all the same.
  ScopedLocale german("de_DE.UTF-8");
  ScopedWindow<ImageViewerDialog> viewer(Open({1}));
  // The empty name drops out together with its separator.
  EXPECT_EQ(viewer->GetTitle().utf8_string(), "NGC 7000 - 2019-08-01");
  EXPECT_EQ(viewer->Canvas()->StatusText(), "1000 mm - f6.7 - 0.77 arc-sec/pixel");
  EXPECT_FLOAT_EQ(viewer->Canvas()->Zoom(), 1.0f);
  EXPECT_FALSE(viewer->SlideshowTimer().IsRunning());

  // Space only shows and hides the band on a single picture.
  Type(viewer->Canvas(), ' ');
  EXPECT_TRUE(viewer->IsPaused());
  EXPECT_TRUE(viewer->Canvas()->Paused());
  EXPECT_FALSE(viewer->SlideshowTimer().IsRunning());
  Type(viewer->Canvas(), ' ');
  EXPECT_FALSE(viewer->Canvas()->Paused());
  EXPECT_FALSE(viewer->SlideshowTimer().IsRunning());
}

TEST_F(Viewer, StatusTextLeavesOutWhatIsUnknown) {
  AddCamera("ASI 2600", "3.76");
  AddCamera("No pixels", "0");
  // Keywords are followed by a bar even if nothing comes after it. The optics part needs a focal
  // length and a known camera whose pixel size is not 0; if one of them is lacking, the whole part
  // is left out.
  struct Case {
    const char* keywords;
    int focalLength;
    const char* camera;
    const char* text;
  } cases[] = {
      {"", 0, "", ""},
      {"wide field", 0, "", "wide field | "},
      {"wide field", 1000, "ASI 2600", "wide field | 1000 mm - f6.7 - 0.77 arc-sec/pixel"},
      {"", 1000, "Unknown camera", ""},
      {"", 1000, "No pixels", ""},
      {"", 0, "ASI 2600", ""},
  };
  int id = 1;
  for (const Case& c : cases) {
    ImageRecord record = Record("M 31", "", "2020-10-17");
    record.keywords = c.keywords;
    record.focalLength = c.focalLength;
    record.fRatio = 6.7f;
    record.camera = c.camera;
    AddImage(record, id, SolidPicture(10, 10, *wxRED));
    ScopedWindow<ImageViewerDialog> viewer(Open({id}));
    EXPECT_EQ(viewer->Canvas()->StatusText(), c.text) << c.keywords << " / " << c.camera;
    // Each case adds a row of its own, so it needs a new id.
    ++id;
  }
}

TEST_F(Viewer, KeysAndWheelZoomInTenthsDownToTenPercent) {
  AddPlain(1);
  ScopedWindow<ImageViewerDialog> viewer(Open({1}));
  ImageViewer* canvas = viewer->Canvas();
  auto percent = [&] { return ZoomPercent(canvas->Zoom()); };

  Type(canvas, '+');
  EXPECT_EQ(percent(), 110);
  Type(canvas, 0, WXK_NUMPAD_ADD);
  EXPECT_EQ(percent(), 120);
  Type(canvas, '-');
  Type(canvas, 0, WXK_NUMPAD_SUBTRACT);
  Type(canvas, '-');
  EXPECT_EQ(percent(), 90);
  Type(canvas, 'x');
  EXPECT_EQ(percent(), 90);

  Wheel(canvas, 120);
  EXPECT_EQ(percent(), 100);
  Wheel(canvas, -120);
  EXPECT_EQ(percent(), 90);
  Wheel(canvas, -120);
  // In float, 0.9 less 0.1 lands just under 0.8, and the percentage is cut off, not rounded, so it
  // reads 79 instead of 80.
  EXPECT_EQ(percent(), 79);
  // Touchpads scroll sideways, or report a turn of nothing.
  Wheel(canvas, 120, wxMOUSE_WHEEL_HORIZONTAL);
  Wheel(canvas, -120, wxMOUSE_WHEEL_HORIZONTAL);
  Wheel(canvas, 0);
  EXPECT_EQ(percent(), 79);
  // Seven notches would reach 10 %; the other five must leave the zoom there instead of taking it
  // to zero or below.
  for (int i = 0; i < 12; ++i) Wheel(canvas, -120);
  EXPECT_EQ(percent(), 10);
}

TEST_F(Viewer, DragPansAndDoubleClickResets) {
  AddPlain(1);
  ScopedWindow<ImageViewerDialog> viewer(Open({1}));
  viewer->Show();
  ImageViewer* canvas = viewer->Canvas();

  Mouse(canvas, wxEVT_LEFT_DOWN, 10, 10, true);
  Mouse(canvas, wxEVT_MOTION, 30, 25, true);
  Mouse(canvas, wxEVT_MOTION, 35, 30, true);
  Mouse(canvas, wxEVT_LEFT_UP, 35, 30);
  // The moves add up: 20 and 15 from the first motion, 5 and 5 from the second.
  EXPECT_EQ(canvas->PanX(), 25);
  EXPECT_EQ(canvas->PanY(), 20);
  EXPECT_FALSE(canvas->HasCapture());

  // A drag with the right button and no anchor from a left press does nothing.
  Mouse(canvas, wxEVT_MOTION, 90, 90, false, true);
  EXPECT_EQ(canvas->PanX(), 25);

  // A lost capture ends the drag.
  Mouse(canvas, wxEVT_LEFT_DOWN, 10, 10, true);
  wxMouseCaptureLostEvent lost(canvas->GetId());
  // After this wxWidgets has already taken the mouse away, so the canvas must forget its anchor;
  // otherwise the next motion would add 40 to the pan.
  canvas->ProcessWindowEvent(lost);
  Mouse(canvas, wxEVT_MOTION, 50, 50, true);
  Mouse(canvas, wxEVT_LEFT_UP, 50, 50);
  EXPECT_EQ(canvas->PanX(), 25);
  EXPECT_EQ(canvas->PanY(), 20);

  // Moves the zoom off 1.0 first, so that the double click has both zoom and pan to reset.
  Wheel(canvas, 120);
  Mouse(canvas, wxEVT_LEFT_DCLICK, 20, 20, true);
  EXPECT_EQ(canvas->PanX(), 0);
  EXPECT_EQ(canvas->PanY(), 0);
  EXPECT_EQ(canvas->Zoom(), 1.0f);
}

TEST_F(Viewer, DragGoesOnPastTheLeftAndTopEdges) {
  AddPlain(1);
  ScopedWindow<ImageViewerDialog> viewer(Open({1}));
  viewer->Show();
  ImageViewer* canvas = viewer->Canvas();

  // The mouse is held, so the canvas sees positions outside it, negative
  // ones included, and the picture follows them there and back.
  Mouse(canvas, wxEVT_LEFT_DOWN, 10, 10, true);
  Mouse(canvas, wxEVT_MOTION, -5, 3, true);
  Mouse(canvas, wxEVT_MOTION, -20, -30, true);
  // From the press at (10, 10) to (-20, -30) makes -30 and -40; the way between does not matter.
  EXPECT_EQ(canvas->PanX(), -30);
  EXPECT_EQ(canvas->PanY(), -40);
  Mouse(canvas, wxEVT_MOTION, 40, 25, true);
  Mouse(canvas, wxEVT_LEFT_UP, 40, 25);
  EXPECT_EQ(canvas->PanX(), 30);
  EXPECT_EQ(canvas->PanY(), 15);
}

TEST_F(Viewer, DrawsThePictureAtPanAndZoomUnderTheBands) {
  AddPlain(1, *wxRED);
  ScopedWindow<ImageViewerDialog> viewer(Open({1}));
  viewer->SetClientSize(400, 300);
  viewer->Show();
  // Gives the new size time to take effect; the pixel checks below rely on it.
  Pump(100);
  ImageViewer* canvas = viewer->Canvas();
  ASSERT_EQ(canvas->GetClientSize(), wxSize(400, 300));

  wxImage drawn = Drawn(canvas);
  // At 100 % the 40×30 picture covers columns 0 to 39 and rows 0 to 29, so the next pixel on
  // either side is black.
  EXPECT_TRUE(IsColour(drawn, 0, 0, *wxRED));
  EXPECT_TRUE(IsColour(drawn, 39, 29, *wxRED));
  EXPECT_TRUE(IsColour(drawn, 40, 29, *wxBLACK));
  EXPECT_TRUE(IsColour(drawn, 39, 30, *wxBLACK));

  // Panned by (100, 40), then at 300 %: 120×90 window pixels from there.
  Mouse(canvas, wxEVT_LEFT_DOWN, 10, 10, true);
  Mouse(canvas, wxEVT_MOTION, 110, 50, true);
  Mouse(canvas, wxEVT_LEFT_UP, 110, 50);
  drawn = Drawn(canvas);
  EXPECT_TRUE(IsColour(drawn, 99, 50, *wxBLACK));
  EXPECT_TRUE(IsColour(drawn, 100, 40, *wxRED));
  EXPECT_TRUE(IsColour(drawn, 139, 69, *wxRED));
  EXPECT_TRUE(IsColour(drawn, 140, 69, *wxBLACK));
  // The pan is in window pixels and does not grow with the zoom: the corner stays at (100, 40) and
  // the picture reaches to column 219 and row 129.
  canvas->SetZoom(3.0f);
  drawn = Drawn(canvas);
  EXPECT_TRUE(IsColour(drawn, 219, 129, *wxRED));
  EXPECT_TRUE(IsColour(drawn, 220, 100, *wxBLACK));
  EXPECT_TRUE(IsColour(drawn, 150, 130, *wxBLACK));

  // Half size: 20×15.
  canvas->SetZoom(0.5f);
  drawn = Drawn(canvas);
  EXPECT_TRUE(IsColour(drawn, 119, 54, *wxRED));
  EXPECT_TRUE(IsColour(drawn, 120, 54, *wxBLACK));

  // The "PAUSED" band covers the top.
  Mouse(canvas, wxEVT_LEFT_DCLICK, 20, 20, true);
  canvas->SetZoom(3.0f);
  // The band must cover row 1 and end above row 90, the height of the picture at 300 %, or the two
  // samples below would not fall on either side of its edge.
  const int band = 2 * wxGetApp().charHeight;
  ASSERT_GT(band, 2);
  ASSERT_LT(band, 90);
  drawn = Drawn(canvas);
  EXPECT_TRUE(IsColour(drawn, 2, 1, *wxRED));
  Type(canvas, ' ');
  drawn = Drawn(canvas);
  EXPECT_TRUE(IsColour(drawn, 2, 1, *wxBLACK));
  EXPECT_TRUE(IsColour(drawn, 2, band, *wxRED));
}

TEST_F(Viewer, SlideshowShowsTheIdsInOrderOnePerInterval) {
  AddPlain(1);
  AddPlain(2);
  AddPlain(3);
  wxGetApp().settings.slideShowInterval = 5;
  ScopedWindow<ImageViewerDialog> viewer(Open({1, 2, 3}));
  EXPECT_EQ(viewer->Record().id, 1);
  const wxTimer& timer = viewer->SlideshowTimer();
  EXPECT_TRUE(timer.IsRunning());
  // The setting is in seconds, the timer in milliseconds.
  EXPECT_EQ(timer.GetInterval(), 5000);
  // Started again after each picture, so a slow one never shortens the next.
  EXPECT_TRUE(timer.IsOneShot());

  std::vector<int> shown;
  for (int step = 0; step < 4; ++step) {
    // Calls the step directly instead of waiting for the timer. After the last id it goes back to
    // the first.
    viewer->SlideshowStep();
    shown.push_back(viewer->Record().id);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 1, 2}));

  Type(viewer->Canvas(), ' ');
  EXPECT_TRUE(viewer->Canvas()->Paused());
  EXPECT_FALSE(timer.IsRunning());
  // While paused, even a direct step must leave the picture alone.
  viewer->SlideshowStep();
  EXPECT_EQ(viewer->Record().id, 2);
  Type(viewer->Canvas(), ' ');
  EXPECT_TRUE(timer.IsRunning());
  viewer->SlideshowStep();
  EXPECT_EQ(viewer->Record().id, 3);
}

TEST_F(Viewer, SlideshowKeepsZoomAndPanAcrossPictures) {
  AddPlain(1);
  // Another size than the first picture, so that a viewer that fitted itself to each picture anew
  // would be noticed.
  AddImage(Record("M 42", "Orion Nebula", "2022-01-02"), 2, SolidPicture(80, 60, *wxBLUE));
  ScopedWindow<ImageViewerDialog> viewer(Open({1, 2}));
  viewer->Show();
  ImageViewer* canvas = viewer->Canvas();
  Wheel(canvas, 120);
  Mouse(canvas, wxEVT_LEFT_DOWN, 0, 0, true);
  Mouse(canvas, wxEVT_MOTION, 7, 9, true);
  Mouse(canvas, wxEVT_LEFT_UP, 7, 9);
  const wxSize size = viewer->GetSize();
  viewer->SlideshowStep();
  EXPECT_EQ(viewer->GetTitle().utf8_string(), "M 42 - Orion Nebula - 2022-01-02");
  ASSERT_NE(viewer->Picture(), nullptr);
  EXPECT_EQ(viewer->Picture()->GetWidth(), 80);
  EXPECT_EQ(ZoomPercent(canvas->Zoom()), 110);
  EXPECT_EQ(canvas->PanX(), 7);
  EXPECT_EQ(canvas->PanY(), 9);
  EXPECT_EQ(viewer->GetSize(), size);
}

TEST_F(Viewer, TimerAdvancesTheSlideshow) {
  AddPlain(1);
  AddPlain(2);
  wxGetApp().settings.slideShowInterval = 1;
  ScopedWindow<ImageViewerDialog> viewer(Open({1, 2}));
  // One interval lasts a second; the wait of three leaves room for a slow machine.
  EXPECT_TRUE(WaitFor([&] { return viewer->CurrentIndex() == 1; }, 3000));
  EXPECT_TRUE(viewer->SlideshowTimer().IsRunning());
}

TEST_F(Viewer, TwoSlideshowsRunIndependently) {
  AddPlain(1);
  AddPlain(2);
  wxGetApp().settings.slideShowInterval = 1;
  ScopedWindow<ImageViewerDialog> first(Open({1, 2}));
  // The ids are in reverse order, but both viewers start at index 0, so index 1 means one step in
  // either.
  ScopedWindow<ImageViewerDialog> second(Open({2, 1}));
  EXPECT_NE(&first->SlideshowTimer(), &second->SlideshowTimer());
  Type(first->Canvas(), ' ');
  EXPECT_TRUE(WaitFor([&] { return second->CurrentIndex() == 1; }, 3000));
  EXPECT_EQ(first->CurrentIndex(), 0);
  EXPECT_FALSE(first->SlideshowTimer().IsRunning());
  EXPECT_TRUE(second->SlideshowTimer().IsRunning());
}

TEST_F(Viewer, DeletedRecordIsReportedOnceAndPassed) {
  AddPlain(1);
  AddImage(Record("M 13", "", "2020-05-05"), 3, SolidPicture(10, 10, *wxGREEN));
  // Id 99 has no row, as if it had been deleted after the list was made.
  ScopedWindow<ImageViewerDialog> viewer(Open({1, 99, 3}));

  wxTEST_DIALOG(viewer->SlideshowStep(), ExpectNotice("Unable to find image!"));
  // The index moves on to the missing id while record, title and picture stay, so the next step
  // goes to 3 and does not try 99 again.
  EXPECT_EQ(viewer->CurrentIndex(), 1);
  EXPECT_EQ(viewer->Record().id, 1);  // the previous picture stays
  EXPECT_EQ(viewer->GetTitle().utf8_string(), "M 57 - Ring Nebula - 2021-07-04");
  ASSERT_NE(viewer->Picture(), nullptr);

  viewer->SlideshowStep();
  EXPECT_EQ(viewer->Record().id, 3);
  viewer->SlideshowStep();
  EXPECT_EQ(viewer->Record().id, 1);
  ShownBox box;
  // The second round meets 99 again, and this time no message may come, since a running slideshow
  // would repeat it without end.
  wxTEST_DIALOG(viewer->SlideshowStep(), RecordMessageBox(&box).Optional());
  EXPECT_FALSE(box.shown) << "reported twice";
  EXPECT_EQ(viewer->CurrentIndex(), 1);
  EXPECT_TRUE(viewer->SlideshowTimer().IsRunning());
}

TEST_F(Viewer, UnreadablePicturesShowBlackWithoutMessages) {
  AddImage(Record("M 1", "", "2020-01-01"), 5, wxImage());  // no file at all
  AddImage(Record("M 2", "", "2020-01-02"), 6, wxImage());
  {
    std::ofstream corrupt(PictureFile(6), std::ios::binary);
    // A right PNG signature followed by text, so the file is recognised by its start and fails on
    // decoding.
    corrupt << "\x89PNG\r\n\x1a\n not really";
  }
  for (int id : {5, 6}) {
    ScopedWindow<ImageViewerDialog> viewer(Open({id}));
    EXPECT_EQ(viewer->Picture(), nullptr);
    EXPECT_EQ(viewer->Record().id, id);
    viewer->Show();
    wxImage drawn = Drawn(viewer->Canvas());
    EXPECT_TRUE(IsColour(drawn, 0, 0, *wxBLACK));
    TempFolder out;
    // The notice is the one dialog expected, so the export must give up before it asks for a
    // folder. That goes for the damaged file too, although it could be copied.
    wxTEST_DIALOG(Menu(viewer->Canvas(), ImageViewer::ID_EXPORT_IMAGE), ExpectNotice("Unable to save file!"));
    EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
  }
}

TEST_F(Viewer, EmptyListOpensAnEmptyViewer) {
  ImageViewerDialog* dialog = nullptr;
  // The notice comes from the constructor, so the hook has to surround the creation.
  wxTEST_DIALOG(dialog = new ImageViewerDialog(nullptr, Ids({})), ExpectNotice("Unable to find image!"));
  ScopedWindow<ImageViewerDialog> viewer(dialog);
  EXPECT_EQ(viewer->Picture(), nullptr);
  EXPECT_FALSE(viewer->SlideshowTimer().IsRunning());
  viewer->Show();
  wxImage drawn = Drawn(viewer->Canvas());
  EXPECT_TRUE(IsColour(drawn, 0, 0, *wxBLACK));
}

TEST_F(Viewer, ExportCopiesTheFullPictureAndAsksBeforeReplacing) {
  AddImage(Record("M 57", "Ring Nebula", "2021-07-04"), 42, PatternPicture(3000, 2000));
  ScopedWindow<ImageViewerDialog> viewer(Open({42}));
  // The picture is scaled down on opening, which must not reach the exported file.
  EXPECT_LT(viewer->Canvas()->Zoom(), 1.0f);
  TempFolder out;
  const std::string exported = out.Join("00042.png");

  wxTEST_DIALOG(Menu(viewer->Canvas(), ImageViewer::ID_EXPORT_IMAGE), ChooseFolder(out.Path()));
  wxImage copy;
  ASSERT_TRUE(copy.LoadFile(wxString::FromUTF8(exported), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(copy.GetWidth(), 3000);
  EXPECT_EQ(copy.GetHeight(), 2000);
  // Equal bytes mean that the stored file was copied, not encoded anew.
  EXPECT_EQ(ReadWholeFile(exported), ReadWholeFile(PictureFile(42)));

  { std::ofstream(exported, std::ios::binary) << "older"; }
  const std::string question = "A file named 00042.png already exists. Replace it?";
  // Answering No must leave the older file, answering Yes must replace it.
  wxTEST_DIALOG(Menu(viewer->Canvas(), ImageViewer::ID_EXPORT_IMAGE), ChooseFolder(out.Path()),
                ExpectQuestion(question, wxID_NO));
  EXPECT_EQ(ReadWholeFile(exported), "older");
  wxTEST_DIALOG(Menu(viewer->Canvas(), ImageViewer::ID_EXPORT_IMAGE), ChooseFolder(out.Path()),
                ExpectQuestion(question, wxID_YES));
  EXPECT_EQ(ReadWholeFile(exported), ReadWholeFile(PictureFile(42)));

  // A folder that cannot be written to.
  wxTEST_DIALOG(Menu(viewer->Canvas(), ImageViewer::ID_EXPORT_IMAGE), ChooseFolder(out.Join("gone")),
                ExpectNotice("Unable to save file!"));
}

TEST_F(Viewer, ExportHoldsTheSlideshowWhileItsDialogsAreOpen) {
  AddPlain(1);
  AddPlain(2);
  wxGetApp().settings.slideShowInterval = 1;
  ScopedWindow<ImageViewerDialog> viewer(Open({1, 2}));
  ASSERT_TRUE(viewer->SlideshowTimer().IsRunning());
  TempFolder out;
  // Both start with values that fail the checks, so a hook that never ran cannot pass for success.
  bool timerRan = true;
  int shownMeanwhile = -1;
  // The user takes longer over the folder than the interval lasts.
  auto slowUser = [&] {
    // Runs inside the folder dialog and lets 1.6 seconds of events through, enough for a
    // one-second timer to fire if it were still running.
    Pump(1600);
    timerRan = viewer->SlideshowTimer().IsRunning();
    shownMeanwhile = viewer->Record().id;
  };
  wxTEST_DIALOG(Menu(viewer->Canvas(), ImageViewer::ID_EXPORT_IMAGE), ChooseFolder(out.Path(), slowUser));
  EXPECT_FALSE(timerRan);
  EXPECT_EQ(shownMeanwhile, 1);
  EXPECT_TRUE(std::filesystem::exists(out.Join("00001.png")));
  EXPECT_FALSE(std::filesystem::exists(out.Join("00002.png")));
  // Afterwards the slideshow goes on, a whole interval later.
  EXPECT_EQ(viewer->CurrentIndex(), 0);
  EXPECT_TRUE(viewer->SlideshowTimer().IsRunning());
  EXPECT_TRUE(WaitFor([&] { return viewer->CurrentIndex() == 1; }, 3000));
}

TEST_F(Viewer, ContextMenuHoldsTheSlideshowAndActsOnThePictureItOpenedOn) {
  AddImage(Record("M 57", "Ring Nebula", "2021-07-04"), 1, SolidPicture(200, 150, *wxRED));
  AddImage(Record("M 42", "Orion Nebula", "2022-01-02"), 2, SolidPicture(200, 150, *wxBLUE));
  AddImage(Record("M 1", "Crab Nebula", "2022-02-03"), 3, SolidPicture(200, 150, *wxGREEN));
  wxGetApp().settings.slideShowInterval = 1;
  // Records the addresses and files that would go to the desktop, so no browser opens.
  LaunchRecorder launched;
  // Three pictures: one or two steps under the menu never come back to the first.
  ImageViewerDialog* viewer = Open({1, 2, 3});
  ScopedWindow<ImageViewerDialog> closer(viewer);
  ImageViewer* canvas = viewer->Canvas();
  ASSERT_TRUE(ShowOnScreen(canvas));
  const wxRect rect = canvas->GetScreenRect();

  // The user keeps the menu open for longer than the interval, then
  // chooses "Wiki search" with the keyboard.
  bool timerRanUnderMenu = true;
  int shownAsMenuOpened = -1;
  int shownAsChosen = -1;
  // An open menu keeps the click's handler from returning, so the user's part has to come from a
  // timer that fires inside the menu's own event loop.
  wxTimer user;
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    shownAsMenuOpened = viewer->Record().id;
    Pump(1600);
    timerRanUnderMenu = viewer->SlideshowTimer().IsRunning();
    shownAsChosen = viewer->Record().id;
    wxUIActionSimulator keys;
    // The first Down selects the first entry, the second Down the search.
    keys.Char(WXK_DOWN);
    keys.Char(WXK_DOWN);
    keys.Char(WXK_RETURN);
  });
  wxUIActionSimulator simulator;
  simulator.MouseMove(rect.x + 20, rect.y + 20);
  Pump(50);
  // Must be started before the click, since the menu may block from then on.
  user.StartOnce(300);
  simulator.MouseClick(wxMOUSE_BTN_RIGHT);
  EXPECT_TRUE(WaitFor([&] { return !launched.urls.empty(); }, 8000));
  // Also guards the array index below, which would be -1 if the timer had not fired.
  ASSERT_GE(shownAsMenuOpened, 1) << "the menu never opened";
  EXPECT_FALSE(timerRanUnderMenu);
  EXPECT_EQ(shownAsChosen, shownAsMenuOpened);
  // Indexed by id, hence the unused entry 0. The slideshow may have moved on before the menu
  // opened, so the expected search follows the picture shown at that moment.
  const char* const searched[] = {"", "Ring%20Nebula", "Orion%20Nebula", "Crab%20Nebula"};
  EXPECT_EQ(launched.urls, std::vector<std::string>{std::string("https://en.wikipedia.org/w/index.php?search=") +
                                                    searched[shownAsMenuOpened]});
  EXPECT_TRUE(WaitFor([&] { return viewer->SlideshowTimer().IsRunning(); }));
}

TEST_F(Viewer, SearchAndExternalViewGoToTheDesktop) {
  AddPlain(1);
  // Without a name the search falls back on the catalogue numbers. Their ampersand must become
  // %26, or it would start a new query parameter.
  AddImage(Record("M 31 & M 32", "", "2020-10-17"), 2, SolidPicture(10, 10, *wxRED));
  LaunchRecorder launched;
  {
    ScopedWindow<ImageViewerDialog> viewer(Open({1}));
    Menu(viewer->Canvas(), ImageViewer::ID_WIKI_SEARCH);
    Menu(viewer->Canvas(), ImageViewer::ID_VIEW_EXTERNAL);
  }
  {
    ScopedWindow<ImageViewerDialog> viewer(Open({2}));
    launched.succeed = false;  // failures are not reported
    ShownBox box;
    wxTEST_DIALOG(Menu(viewer->Canvas(), ImageViewer::ID_WIKI_SEARCH), RecordMessageBox(&box).Optional());
    wxTEST_DIALOG(Menu(viewer->Canvas(), ImageViewer::ID_VIEW_EXTERNAL), RecordMessageBox(&box).Optional());
    EXPECT_FALSE(box.shown);
  }
  EXPECT_EQ(launched.urls,
            (std::vector<std::string>{"https://en.wikipedia.org/w/index.php?search=Ring%20Nebula",
                                      "https://en.wikipedia.org/w/index.php?search=M%2031%20%26%20M%2032"}));
  // The plain path, blank and non-ASCII letter included (see TempFolder).
  EXPECT_EQ(launched.files, (std::vector<std::string>{PictureFile(1), PictureFile(2)}));
}

TEST_F(Viewer, RealInputReachesTheCanvas) {
  AddPlain(1);
  AddPlain(2);
  // Escape closes it at the end; each test runs in its own process, so an
  // early failure leaves nothing behind for the next.
  ImageViewerDialog* viewer = Open({1, 2});
  ImageViewer* canvas = viewer->Canvas();
  // Simulated input goes to whatever window is on the screen at that place, so the canvas has to
  // be visible first.
  ASSERT_TRUE(ShowOnScreen(canvas));
  wxUIActionSimulator simulator;
  wxRect rect = canvas->GetScreenRect();
  simulator.MouseMove(rect.x + 5, rect.y + 5);
  Pump(50);
  simulator.MouseDown();
  // Pauses between the steps let press and moves arrive as separate events; the pan then is 25 - 5
  // = 20 and 15 - 5 = 10.
  Pump(50);
  simulator.MouseMove(rect.x + 15, rect.y + 10);
  Pump(50);
  simulator.MouseMove(rect.x + 25, rect.y + 15);
  Pump(50);
  simulator.MouseUp();
  EXPECT_TRUE(WaitFor([&] { return canvas->PanX() == 20 && canvas->PanY() == 10; }))
      << canvas->PanX() << "," << canvas->PanY();
  EXPECT_TRUE(WaitFor([&] { return !canvas->HasCapture(); }));

  simulator.Char(' ');
  EXPECT_TRUE(WaitFor([&] { return viewer->IsPaused(); }));
  simulator.Char(WXK_NUMPAD_ADD);
  EXPECT_TRUE(WaitFor([&] { return ZoomPercent(canvas->Zoom()) == 110; }));
  simulator.Char(WXK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] {
    // wxWidgets destroys a closed top-level window in idle time, which this loop has to provide.
    wxTheApp->ProcessIdle();
    return wxTopLevelWindows.Find(viewer) == nullptr;
  }));
}

TEST_F(Viewer, RealDragLeavingTheWindowKeepsPanning) {
  AddPlain(1);
  ImageViewerDialog* viewer = Open({1});
  ScopedWindow<ImageViewerDialog> closer(viewer);
  ImageViewer* canvas = viewer->Canvas();
  ASSERT_TRUE(ShowOnScreen(canvas));
  const wxRect rect = canvas->GetScreenRect();
  // The pointer goes up to 30 pixels beyond the corner and needs screen space there.
  ASSERT_GT(rect.x, 40);
  ASSERT_GT(rect.y, 40);
  wxUIActionSimulator simulator;
  simulator.MouseMove(rect.x + 10, rect.y + 10);
  Pump(50);
  simulator.MouseDown();
  Pump(50);
  // Out past the top-left corner, then back in.
  for (wxPoint to : {wxPoint(-10, -5), wxPoint(-30, -25), wxPoint(20, 15)}) {
    simulator.MouseMove(rect.x + to.x, rect.y + to.y);
    Pump(50);
  }
  simulator.MouseUp();
  // Back inside at (20, 15) after a press at (10, 10), the pan is 10 and 5, as if the pointer had
  // never left.
  EXPECT_TRUE(WaitFor([&] { return canvas->PanX() == 10 && canvas->PanY() == 5; }))
      << canvas->PanX() << "," << canvas->PanY();
  EXPECT_TRUE(WaitFor([&] { return !canvas->HasCapture(); }));
}

TEST_F(Viewer, EscapeClosesTheWindow) {
  AddPlain(1);
  AddPlain(2);
  ImageViewerDialog* viewer = Open({1, 2});
  viewer->Show();
  // A char hook reaches the dialog before the focused control gets the key, so Escape works
  // wherever the focus is.
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(viewer->Canvas());
  viewer->ProcessWindowEvent(escape);
  CarryOutDeletions();
  // Find compares addresses and does not follow the pointer, so it may be asked about a window
  // that is gone.
  EXPECT_EQ(wxTopLevelWindows.Find(viewer), nullptr);
}

}  // namespace
