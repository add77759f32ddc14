/*
 * Drives the image dialog in import mode, with a picture, and in edit mode, without one, and
 * checks its fields, the record, the remembered import defaults and the resulting picture. The
 * base fixture sets up a catalogue with two scopes and a camera and resets the settings. A test
 * builds the dialog on a record and reads its controls; where Ok, focus or the screen matters, it
 * runs the dialog modally and acts from inside the modal loop. Derived fixtures add the object
 * catalogue, mouse drags on the preview, and a round trip through the database.
 */
#include "record/image_import_dialog.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utime.h>
#include <wx/uiaction.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/skyfolio_app.h"
#include "controls/picture_tools.h"
#include "db/catalogue_db.h"
#include "db/equipment_store.h"
#include "db/image_store.h"
#include "db/sql_text.h"
#include "record/capture_settings.h"
#include "record/single_thumbnail_viewer.h"
#include "record/sky_fill.h"
#include "support/gui_test.h"
#include "support/image_rows.h"
#include "support/scoped_state.h"
#include "support/screen_pixels.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace {

// The scope names hold quotes, backslashes and accented letters, so every test that stores or
// selects one also goes through SQL quoting and UTF-8 conversion.
const std::string kScope = "O'Brien's 8\" SCT";
// The literal is split because a hex escape takes in every hex digit that follows: without the
// break, the a of "and" would be read as part of \x91.
const std::string kOtherScope =
    "C:\\Scopes\\\xC3\x91"
    "and\xC3\xBA 80";
const std::string kCamera = "ZWO ASI294MC";

using Controls = ImageImportDialog::Controls;

// The qualified call goes past any override of GetValue in the field's own class and gives the
// text on the screen. That can differ from what is stored, as the padding of < and > shows further
// down.
std::string Shown(const wxTextCtrl* field) { return field->wxTextCtrl::GetValue().utf8_string(); }
std::string Shown(const wxComboBox* box) { return box->wxComboBox::GetValue().utf8_string(); }
/// Types `text` over the field's text, as a paste would, and lets the
/// field react.
void Type(wxTextCtrl* field, const std::string& text) {
  // SetValue sends a text event, unlike ChangeValue, so the field's own checks and the dialog's
  // handlers run as they do for a user.
  field->wxTextCtrl::SetValue(wxString::FromUTF8(text));
  Pump(20);
}

// Counts pieces, not bytes: a two-byte letter repeated 31 times is 31 characters in 62 bytes.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The sizes are compared first, since std::equal reads as many bytes from b as a has, three a
// pixel. Transparency is not compared.
bool SamePixels(const wxImage& a, const wxImage& b) {
  return a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Base of all fixtures here. The static helpers that use ASSERT return void, as ASSERT demands; a
// failure in one leaves only that helper, and the test itself goes on.
class RecordDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    // The settings belong to the application object and outlive a test. Ok writes import defaults
    // into them, so without this reset one test would change what the next dialog shows.
    wxGetApp().settings = AppSettings{};
    AddScope(kScope, 203, 2032, 10);
    AddScope(kOtherScope, 80, 480, 6.3f);
    CameraRecord camera;
    camera.description = kCamera;
    ASSERT_EQ(CameraInsert(camera), 0);
  }

  static void AddScope(const std::string& description, int aperture, int focalLength, float fRatio) {
    ScopeRecord scope;
    scope.description = description;
    scope.aperture = aperture;
    scope.focalLength = focalLength;
    scope.fRatio = fRatio;
    ASSERT_EQ(ScopeInsert(scope), 0);
  }

  /// Writes `picture` as a PNG file in the test's folder; its path.
  std::string WritePicture(const wxImage& picture, const std::string& name = "M42.png") {
    std::string path = folder.Join(name);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(WriteTestPicture(picture, path));
    return path;
  }

  /// Reads the picture at `path` into `picture`, as a paste or a test has it.
  static bool Load(const std::string& path, wxImage& picture) {
    // The result is returned as well as checked, so that a caller can stop with its own ASSERT
    // before it uses an empty picture.
    std::string reason;
    const bool loaded = LoadPictureQuietly(path, picture, reason);
    EXPECT_TRUE(loaded) << reason;
    return loaded;
  }

  /// Shows `dialog` modally and lets `act` drive it; a dialog still open
  /// afterwards is cancelled. The modal result.
  static int RunModal(ImageImportDialog& dialog, const std::function<void(ImageImportDialog&)>& act) {
    // ShowModal blocks, so the actions are queued beforehand and run once the modal loop handles
    // events. Capturing by reference works because both objects live until ShowModal has returned.
    dialog.CallAfter([&dialog, &act] {
      act(dialog);
      // An accepted Ok has already ended the modal loop, and ending it twice must be avoided. A
      // refused Ok leaves the dialog running, so wxID_CANCEL as the result tells a test that
      // nothing was accepted.
      if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
    });
    return dialog.ShowModal();
  }

  static void PressOk(ImageImportDialog& dialog) { ASSERT_TRUE(PressButton(&dialog, wxID_OK)); }

  /// Presses Ok expecting `message` and nothing else.
  static void PressOkExpecting(ImageImportDialog& dialog, const std::string& message) {
    wxTEST_DIALOG(PressOk(dialog), ExpectNotice(message));
    // A refused Ok must leave the dialog running, so that the entry can be corrected.
    EXPECT_TRUE(dialog.IsModal()) << message;
  }

  // Setting the selection from code sends no event. Without an event id only the shown entry
  // changes; with one, the event of a user's choice is sent by hand, and handlers such as the one
  // filling the optics run.
  static void Select(wxComboBox* box, const std::string& entry, int eventId = wxID_ANY) {
    ASSERT_TRUE(box->SetStringSelection(wxString::FromUTF8(entry))) << entry;
    if (eventId == wxID_ANY) return;
    wxCommandEvent selected(wxEVT_COMBOBOX, eventId);
    selected.SetEventObject(box);
    box->ProcessWindowEvent(selected);
  }

  // SetValue on a check box sends no event either, so it is built here. SetInt carries the new
  // state, which is what a handler gets from IsChecked.
  static void Toggle(ImageImportDialog& dialog, int id, bool ticked) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(id));
    ASSERT_NE(box, nullptr);
    box->SetValue(ticked);
    wxCommandEvent changed(wxEVT_CHECKBOX, id);
    changed.SetEventObject(box);
    changed.SetInt(ticked);
    box->ProcessWindowEvent(changed);
  }

  TempCatalogue catalogue;
  TempFolder folder;
};

// The sample with an id of its own, as a stored record has. The tests using it look at the dialog,
// the record and the settings and never read the row back, so none is inserted.
ImageRecord EditRecord() {
  ImageRecord record = SampleImage();
  record.id = 5;
  return record;
}

TEST_F(RecordDialog, ImportModeHasThePreviewToolsAndImportDefaults) {
  AppSettings& settings = wxGetApp().settings;
  settings.importScope = "Missing scope";
  settings.importCamera = kCamera;
  settings.importFilter = "Ha";
  settings.importExposure = "Exp 300 sec";
  const std::string path = WritePicture(PatternPicture(160, 120));
  ImageRecord record;
  // As the program opens it: the picture decodes while the form is built.
  std::unique_ptr<ImageImportDialog> opened = OpenImportDialog(nullptr, &record, path);
  // A picture that cannot be read gives a null pointer instead of a dialog.
  ASSERT_TRUE(opened);
  ImageImportDialog& dialog = *opened;
  const Controls& c = dialog.GetControls();

  EXPECT_EQ(dialog.GetTitle(), "Import new image");
  EXPECT_EQ(SizeOf(dialog.GetImage()), (PixelSize{160, 120}));
  ASSERT_NE(dialog.GetPreview(), nullptr);
  EXPECT_TRUE(dialog.GetPreview()->GetPreviewBitmap().IsOk());
  EXPECT_EQ(c.sizeLabel->GetLabel(), "Image size: 160 w x 120 h");
  for (int id : {ID_IMG_MIRROR, ID_IMG_FLIP, ID_IMG_ROTATE, ID_IMG_RESIZE}) EXPECT_NE(dialog.FindWindow(id), nullptr);
  EXPECT_EQ(dialog.FindWindow(ID_IMG_ROTATE)->GetToolTipText(), "Rotate 90 degrees clockwise");
  EXPECT_NE(dialog.FindWindowByLabel("Shift left-click and drag mouse to crop image"), nullptr);
  EXPECT_FALSE(c.resize->IsChecked());
  EXPECT_TRUE(c.byPixels->IsChecked());
  EXPECT_FALSE(c.byPercent->IsChecked());
  EXPECT_EQ(c.pixels->GetValue(), "1024");
  EXPECT_EQ(c.percent->GetValue(), "");
  // Resizing is off at the start, so its options are disabled, though they already show their
  // defaults.
  for (wxWindow* off : {static_cast<wxWindow*>(c.byPixels), static_cast<wxWindow*>(c.byPercent),
                        static_cast<wxWindow*>(c.pixels), static_cast<wxWindow*>(c.percent)}) {
    EXPECT_FALSE(off->IsEnabled());
  }
  // A remembered scope that is no longer in the table leads the list; the
  // optics it has not got read as zeros.
  EXPECT_EQ(c.scope->GetSelection(), 0);
  EXPECT_EQ(Shown(c.scope), "Missing scope");
  EXPECT_EQ(c.aperture->GetValue(), "0");
  EXPECT_EQ(c.focalLength->GetValue(), "0");
  EXPECT_EQ(c.fRatio->GetValue(), "0.0");
  EXPECT_EQ(Shown(c.camera), kCamera);
  EXPECT_EQ(Shown(c.filter), "Ha");
  EXPECT_EQ(Shown(c.exposure), "Exp 300 sec");  // no camera-settings file
  // The file was written a moment ago, so its date changes from run to run. The expected date and
  // Moon are therefore computed and not written down.
  EXPECT_EQ(c.date->GetValue(), EarliestFileDate(path));
  EXPECT_EQ(Shown(c.name), "");
  // The file's date chooses the Moon.
  const std::optional<MoonPhase> moon = MoonOnCaptureDate(EarliestFileDate(path));
  ASSERT_TRUE(moon);
  EXPECT_EQ(c.phaseOfMoon->GetSelection(), MoonPhaseEntry(moon->illuminated));
  // The empty entry at index 0 and five phases, 1 to 5.
  EXPECT_EQ(c.phaseOfMoon->GetCount(), 6u);
}

TEST_F(RecordDialog, EditModeShowsTheRecordWithoutImportTools) {
  // German writes a decimal comma. The f ratio must still read 6.3 with a point, whatever the
  // locale.
  ScopedLocale german("de_DE.UTF-8");
  ImageRecord record = EditRecord();
  record.aperture = 0;
  record.focalLength = 1000;
  record.fRatio = 6.3f;
  record.phaseOfMoon = 3;
  record.favorite = 'Y';
  record.scope = kOtherScope;
  ImageImportDialog dialog(nullptr, &record);
  const Controls& c = dialog.GetControls();

  EXPECT_EQ(dialog.GetTitle(), "Edit image");
  EXPECT_EQ(dialog.GetPreview(), nullptr);
  EXPECT_EQ(c.sizeLabel, nullptr);
  for (int id : {ID_IMG_MIRROR, ID_IMG_FLIP, ID_IMG_ROTATE, ID_IMG_RESIZE, ID_IMG_BY_PIXELS, ID_IMG_BY_PERCENT}) {
    EXPECT_EQ(dialog.FindWindow(id), nullptr) << id;
  }
  EXPECT_EQ(dialog.FindWindowByLabel("Shift left-click and drag mouse to crop image"), nullptr);
  EXPECT_EQ(c.date->GetValue(), record.captureDate.str());
  EXPECT_EQ(Shown(c.catalogNumbers), record.catalogNumbers.str());
  EXPECT_EQ(Shown(c.scope), kOtherScope);  // the record's, not the import default
  // A stored 0 shows as an empty field in edit mode, while the import test above reads "0" for a
  // scope without optics.
  EXPECT_EQ(c.aperture->GetValue(), "");
  EXPECT_EQ(c.focalLength->GetValue(), "1000");
  EXPECT_EQ(c.fRatio->GetValue(), "6.3");
  EXPECT_EQ(c.phaseOfMoon->GetSelection(), 3);
  EXPECT_TRUE(c.favorite->IsChecked());
  EXPECT_EQ(Shown(c.exposure), record.exposure.str());
}

TEST_F(RecordDialog, AStoredMoonPhaseOutOfRangeShowsTheEmptyEntry) {
  // The list has the entries 0 to 5, so 6 is the first index past its end.
  for (int stored : {6, -1, 1000}) {
    ImageRecord record = EditRecord();
    record.phaseOfMoon = stored;
    // Without a date, nothing chooses the empty entry's phase.
    record.captureDate = "";
    ImageImportDialog dialog(nullptr, &record);
    EXPECT_EQ(dialog.GetControls().phaseOfMoon->GetSelection(), 0) << stored;
  }
}

TEST_F(RecordDialog, FocusStartsInTheTypeField) {
  const std::string path = WritePicture(PatternPicture(40, 30));
  for (bool importing : {true, false}) {
    ImageRecord record = importing ? ImageRecord{} : EditRecord();
    wxImage picture;
    if (importing) {
      ASSERT_TRUE(Load(path, picture));
    }
    ImageImportDialog dialog(nullptr, &record, importing ? path : std::string(), picture);
    wxWindow* focused = nullptr;
    RunModal(dialog, [&](ImageImportDialog&) {
      // The focus settles only after the dialog is on the screen, so it is read inside the modal
      // loop and waited for.
      WaitFor([&] { return wxWindow::FindFocus() != nullptr; }, 1000);
      focused = wxWindow::FindFocus();
    });
    wxWindow* type = dialog.GetControls().type;
    // A combo box may pass the focus to an inner text window, so a focused child of the type field
    // counts as well.
    EXPECT_TRUE(focused == type || (focused && focused->GetParent() == type)) << (importing ? "import" : "edit");
  }
}

TEST_F(RecordDialog, ChoosingAScopeFillsItsOptics) {
  ScopedLocale german("de_DE.UTF-8");
  ImageRecord record = EditRecord();
  ImageImportDialog dialog(nullptr, &record);
  const Controls& c = dialog.GetControls();
  struct Case {
    const std::string& scope;
    const char *aperture, *focalLength, *fRatio;
  } cases[] = {{kScope, "203", "2032", "10.0"}, {kOtherScope, "80", "480", "6.3"}};
  for (const Case& k : cases) {
    // Puts a wrong aperture in first, so the check fails if choosing the scope leaves the old
    // value standing.
    Type(c.aperture, "1");
    Select(c.scope, k.scope, ID_IMG_SCOPE);
    EXPECT_EQ(c.aperture->GetValue(), k.aperture) << k.scope;
    EXPECT_EQ(c.focalLength->GetValue(), k.focalLength) << k.scope;
    EXPECT_EQ(c.fRatio->GetValue(), k.fRatio) << k.scope;
  }
}

TEST_F(RecordDialog, TypingInAListSelectsTheFirstEntryStartingWithTheLetters) {
  ImageRecord record = EditRecord();
  record.constellation = "And";
  ImageImportDialog dialog(nullptr, &record);
  const Controls& c = dialog.GetControls();
  RunModal(dialog, [&](ImageImportDialog&) {
    wxUIActionSimulator keys;
    c.constellation->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return c.constellation->HasFocus(); }));
    // The simulated keys go to whatever window has the focus, hence the wait before. The record
    // starts at And, so Ori can only come from the typing.
    keys.Text("Or");
    EXPECT_TRUE(WaitFor([&] { return Shown(c.constellation) == "Ori"; })) << Shown(c.constellation);

    // A scope chosen by typing fills its optics as one chosen by a click.
    c.scope->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return c.scope->HasFocus(); }));
    // A small c finds the entry starting with "C:", so letters match in either case. The aperture
    // of 80 shows that the choice was also announced to the dialog.
    keys.Text("c");
    EXPECT_TRUE(WaitFor([&] { return Shown(c.scope) == kOtherScope; })) << Shown(c.scope);
    EXPECT_EQ(c.aperture->GetValue(), "80");
  });
}

TEST_F(RecordDialog, TextOnTheDarkGreyIsLightAndDisabledOptionsLookDisabled) {
  // Gives the three lists a text to show, since an empty one would have no letters to measure.
  AppSettings& settings = wxGetApp().settings;
  settings.importScope = kScope;
  settings.importCamera = kCamera;
  settings.importFilter = "None";
  ImageRecord record;
  const std::string path = WritePicture(PatternPicture(40, 30));
  wxImage picture;
  ASSERT_TRUE(Load(path, picture));
  ImageImportDialog dialog(nullptr, &record, path, picture);
  const Controls& c = dialog.GetControls();
  RunModal(dialog, [&](ImageImportDialog&) {
    ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }));
    ASSERT_FALSE(c.resize->IsChecked());
    // On a dark ground the letters are the brightest pixels, so the brightest level in the label's
    // area is the colour of the text.
    EXPECT_GE(BrightestLevel(ScreenPixelsOf(c.resize), CheckBoxLabelArea(c.resize)), kLightLevel);
    EXPECT_GE(BrightestLevel(ScreenPixelsOf(c.favorite), CheckBoxLabelArea(c.favorite)), kLightLevel);
    for (wxCheckBox* option : {c.byPixels, c.byPercent}) {
      ASSERT_FALSE(option->IsEnabled());
      // The level must lie inside a band: below it the label could not be read, above it a
      // disabled option would look like an enabled one.
      const int level = BrightestLevel(ScreenPixelsOf(option), CheckBoxLabelArea(option));
      EXPECT_GE(level, kDimmedLevelLow) << option->GetLabel();
      EXPECT_LE(level, kDimmedLevelHigh) << option->GetLabel();
    }
    for (wxComboBox* box : {c.scope, c.camera, c.filter}) {
      ASSERT_FALSE(Shown(box).empty());
      EXPECT_GE(BrightestLevel(ScreenPixelsOf(box), ComboTextArea(box)), kLightLevel) << Shown(box);
    }
  });
}

TEST_F(RecordDialog, ExposureComesFromTheCameraSettingsFile) {
  ScopedLocale german("de_DE.UTF-8");
  wxGetApp().settings.importExposure = "unused";
  const std::string path = WritePicture(PatternPicture(40, 30));
  // The settings file is found by the picture's name: M42.png goes with M42.CameraSettings.txt.
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // dialog reads it. Its values win over the remembered exposure, and 15.5 must be read with a
  // point under the German locale.
  std::ofstream(folder.Join("M42.CameraSettings.txt"), std::ios::binary)
      << "Colour Space=RAW16\r\nGain=250\r\nExposure=15.5\r\n";
  ImageRecord record;
  wxImage picture;
  ASSERT_TRUE(Load(path, picture));
  ImageImportDialog dialog(nullptr, &record, path, picture);
  EXPECT_EQ(Shown(dialog.GetControls().exposure), "RAW16, Gain 250, Exp 15.5 sec, Total time ");
}

TEST_F(RecordDialog, PicturesThatDoNotLoadAreRefused) {
  const std::string truncated = WritePicture(PatternPicture(64, 64), "cut.png");
  // Signature and header chunk of a PNG take the first 33 bytes, so 60 leave a file that starts
  // correctly and breaks off later. That is another failure than the text file, which fails at the
  // first bytes.
  std::filesystem::resize_file(truncated, 60);
  std::ofstream(folder.Join("text.png")) << "not a picture";
  // Creates a file of no length. The fourth name, missing.png, is never written.
  std::ofstream(folder.Join("empty.png"));
  for (const char* name : {"cut.png", "text.png", "empty.png", "missing.png"}) {
    ImageRecord record;
    std::unique_ptr<ImageImportDialog> dialog;
    wxTEST_DIALOG(dialog = OpenImportDialog(nullptr, &record, folder.Join(name)),
                  ExpectNotice("Unable to read that image file!"));
    EXPECT_FALSE(dialog) << name;
  }
}

// The three flags trace the order in which Ok works: check the date, fill in the record, ask for a
// name or number, remember the scope, check the f ratio, remember the exposure, and resize last. A
// refused Ok does not take back the steps before it, so the record and the defaults may be partly
// changed while the dialog stays open.
TEST_F(RecordDialog, EachFailedOkShowsItsMessageAndKeepsTheDialogOpen) {
  struct Case {
    const char* what;
    std::function<void(const Controls&)> set;
    const char* message;
    // Judged by the capture date, which stands for the part of the record filled in first.
    bool nameWritten;
    bool scopeWritten;     ///< the import default of the scope, before the optics
    bool exposureWritten;  ///< that of the exposure, after them
  };
  // The f ratios fail at different limits: 1e9 fits a float but not decimal(8,1), which ends at
  // 9999999.9; 1e39 is past the largest float, about 3.4e38; and -1e7 needs eight digits before
  // the point where the column has seven.
  const std::vector<Case> cases = {
      {"empty date", [](const Controls& c) { c.date->SetValue(""); }, "You must enter a valid date!", false, false,
       false},
      {"no date", [](const Controls& c) { Type(c.date, "2021-02-29"); }, "You must enter a valid date!", false, false,
       false},
      {"blank name, no numbers",
       [](const Controls& c) {
         Type(c.name, "  \t ");
         Type(c.catalogNumbers, "");
       },
       "Please provide either a name or a catalog number!", true, false, false},
      {"bad percentage",
       [](const Controls& c) {
         // Set from code, the boxes send no events, so the dialog does not untick one for the
         // other and the row sets both itself.
         c.resize->SetValue(true);
         c.byPercent->SetValue(true);
         c.byPixels->SetValue(false);
         Type(c.percent, "abc");
       },
       "You must enter a valid percentage!", true, true, true},
      {"pixels as the fallback",
       [](const Controls& c) {
         // By percentage is off from the start, so now neither box is ticked, and the pixel field
         // decides.
         c.resize->SetValue(true);
         c.byPixels->SetValue(false);
         Type(c.pixels, "-5");
       },
       "You must enter a valid number of pixels!", true, true, true},
      {"a width that leaves no height",
       [](const Controls& c) {
         c.resize->SetValue(true);
         // The height would be 1 × 120 / 160 = 0.75, less than one pixel.
         Type(c.pixels, "1");
       },
       "You must enter a valid number of pixels!", true, true, true},
      {"a picture of 675 MP",
       [](const Controls& c) {
         c.resize->SetValue(true);
         // 30000 × 22500 = 675,000,000 pixels, past the limit of 2^27 = 134,217,728.
         Type(c.pixels, "30000");
       },
       "You must enter a valid number of pixels!", true, true, true},
      {"a percentage past 2^27 pixels",
       [](const Controls& c) {
         c.resize->SetValue(true);
         c.byPercent->SetValue(true);
         c.byPixels->SetValue(false);
         // 90 times each side is 14400 × 10800 = 155,520,000 pixels. This is past the same limit,
         // but the message names the percentage, as that is the field in use.
         Type(c.percent, "9000");
       },
       "You must enter a valid percentage!", true, true, true},
      {"an f ratio past decimal(8,1)", [](const Controls& c) { Type(c.fRatio, "1e9"); },
       "You must enter a valid f ratio!", true, true, false},
      {"an f ratio past a float", [](const Controls& c) { Type(c.fRatio, "1e39"); }, "You must enter a valid f ratio!",
       true, true, false},
      {"an f ratio rounded past its column", [](const Controls& c) { Type(c.fRatio, "-1e7"); },
       "You must enter a valid f ratio!", true, true, false},
  };
  const std::string path = WritePicture(PatternPicture(160, 120));
  for (const Case& k : cases) {
    // An earlier row may have left its scope or exposure in the settings, which would upset the
    // checks of this one.
    wxGetApp().settings = AppSettings{};
    ImageRecord record;
    wxImage picture;
    ASSERT_TRUE(Load(path, picture));
    ImageImportDialog dialog(nullptr, &record, path, picture);
    int result = RunModal(dialog, [&](ImageImportDialog& d) {
      const Controls& c = d.GetControls();
      Type(c.date, "2020-10-17");
      Type(c.name, "Orion Nebula");
      Select(c.scope, kScope);
      Type(c.exposure, "Exp 60 sec");
      // Runs after the valid entries, so the row breaks just one thing in a form that would
      // otherwise be accepted.
      k.set(c);
      PressOkExpecting(d, k.message);
    });
    EXPECT_EQ(result, wxID_CANCEL) << k.what;
    EXPECT_EQ(record.captureDate == "2020-10-17", k.nameWritten) << k.what;
    EXPECT_EQ(wxGetApp().settings.importScope == kScope, k.scopeWritten) << k.what;
    EXPECT_EQ(wxGetApp().settings.importExposure == "Exp 60 sec", k.exposureWritten) << k.what;
    EXPECT_EQ(dialog.GetImage().GetSize(), wxSize(160, 120)) << k.what;
  }
}

// The height follows from the width: 1024 × 3000 / 4000 = 768. A percentage is read up to the
// first character that is no digit, so "33abc" means 33 and gives 1320 × 990. With neither box
// ticked, the pixel number is used.
TEST_F(RecordDialog, OkResizesTheFinalPictureLast) {
  struct Case {
    const char* what;
    bool byPixels, byPercent;
    const char *pixels, *percent;
    wxSize size;
  } cases[] = {
      {"by pixels", true, false, "1024", "", {1024, 768}},
      {"by percentage", false, true, "1024", "25", {1000, 750}},
      {"by percentage, text after the number", false, true, "1024", "33abc", {1320, 990}},
      {"neither box: pixels", false, false, "800", "25", {800, 600}},
  };
  const std::string path = WritePicture(StarField(4000, 3000));
  for (const Case& k : cases) {
    ImageRecord record;
    wxImage picture;
    ASSERT_TRUE(Load(path, picture));
    ImageImportDialog dialog(nullptr, &record, path, picture);
    int result = RunModal(dialog, [&](ImageImportDialog& d) {
      const Controls& c = d.GetControls();
      Type(c.date, "2020-10-17");
      Type(c.catalogNumbers, "M 42");
      Toggle(d, ID_IMG_RESIZE, true);
      // The boxes are set after the toggle and without events, which makes the state with neither
      // ticked possible.
      c.byPixels->SetValue(k.byPixels);
      c.byPercent->SetValue(k.byPercent);
      Type(c.pixels, k.pixels);
      Type(c.percent, k.percent);
      PressOk(d);
    });
    EXPECT_EQ(result, wxID_OK) << k.what;
    EXPECT_EQ(dialog.GetImage().GetSize(), k.size) << k.what;
  }
}

/// Lets the process take only `headroom` bytes of address space more than
/// it holds now, until the end of the scope.
class ScopedAddressSpaceLimit {
 public:
  // The limit is counted from the address space held now, as a fixed number could lie below what
  // the process already uses.
  explicit ScopedAddressSpaceLimit(std::size_t headroom) {
    active = ::getrlimit(RLIMIT_AS, &previous) == 0;
    std::ifstream status("/proc/self/status");
    std::string line;
    std::size_t heldKb = 0;
    while (std::getline(status, line)) {
      // The line gives kilobytes, as in "VmSize:   123456 kB". stoull skips the blanks in front
      // and stops at the unit.
      if (line.rfind("VmSize:", 0) == 0) heldKb = std::stoull(line.substr(7));
    }
    // Copies the hard limit unchanged. Only the soft one is lowered, and a process may raise that
    // again up to the hard limit, which the destructor relies on.
    rlimit limit = previous;
    limit.rlim_cur = heldKb * 1024 + headroom;
    // The order matters: without a size read from the status file, the limit would be the headroom
    // alone, so setrlimit is then not called at all.
    active = active && heldKb > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~ScopedAddressSpaceLimit() {
    // Only undone if it was set, since previous holds no real limit when getrlimit failed.
    if (active) ::setrlimit(RLIMIT_AS, &previous);
  }
  bool IsActive() const { return active; }

 private:
  rlimit previous{};
  bool active = false;
};

TEST_F(RecordDialog, ARescaleWithoutMemoryIsRefusedAndTheDialogStaysOpen) {
  const std::string path = WritePicture(PatternPicture(400, 300));
  ImageRecord record;
  wxImage picture;
  ASSERT_TRUE(Load(path, picture));
  ImageImportDialog dialog(nullptr, &record, path, picture);
  int result = RunModal(dialog, [&](ImageImportDialog& d) {
    const Controls& c = d.GetControls();
    Type(c.date, "2020-10-17");
    Type(c.catalogNumbers, "M 42");
    Toggle(d, ID_IMG_RESIZE, true);
    Type(c.pixels, "12000");  // 12000 × 9000: within 2^27 pixels, but 324 MB
    // Set only now, so that loading and building the dialog are not limited. 12000 × 9000 × 3
    // bytes are 324 million, more than the 200 MiB of headroom, which still leaves room for the
    // message. The limit ends with the lambda, before the dialog closes.
    ScopedAddressSpaceLimit limit(std::size_t{200} << 20);
    ASSERT_TRUE(limit.IsActive());
    PressOkExpecting(d, "Unable to resize the image!");
  });
  EXPECT_EQ(result, wxID_CANCEL);
  // The failed rescale must leave the old picture in place, whole.
  EXPECT_TRUE(SamePixels(dialog.GetImage(), PatternPicture(400, 300)));
}

// Ok in edit mode also updates the import defaults. Numbers are read from the start of the text:
// 12.7 becomes the whole number 12, and f/5 does not begin with a number, so it gives 0. There is
// no picture in this mode, and GetImage stays empty.
TEST_F(RecordDialog, EditModeWritesTheRecordAndTheImportDefaults) {
  ImageRecord record = EditRecord();
  record.scope = kScope;
  record.camera = kCamera;
  record.filter = "Ha";
  record.exposure = "Exp 120 sec";
  ImageImportDialog dialog(nullptr, &record);
  int result = RunModal(dialog, [&](ImageImportDialog& d) {
    Type(d.GetControls().aperture, "12.7");
    Type(d.GetControls().fRatio, "f/5");
    PressOk(d);
  });
  ASSERT_EQ(result, wxID_OK);
  EXPECT_EQ(record.aperture, 12);
  EXPECT_EQ(record.fRatio, 0.0f);
  const AppSettings& settings = wxGetApp().settings;
  EXPECT_EQ(settings.importScope, kScope);
  EXPECT_EQ(settings.importCamera, kCamera);
  EXPECT_EQ(settings.importFilter, "Ha");
  EXPECT_EQ(settings.importExposure, "Exp 120 sec");
  EXPECT_FALSE(dialog.GetImage().IsOk());
}

TEST_F(RecordDialog, OkTakesTheChosenMoonPhaseAndTheFavouriteBox) {
  struct Case {
    int storedPhase;
    char storedFavorite;
    int chosenPhase;  ///< entry 0 is the empty one
    bool ticked;
  };
  // The chosen phase differs from the stored one in each row, so a phase left unwritten is
  // noticed. The last row goes back to the empty entry, which must be stored as 0.
  const Case cases[] = {{0, 'Y', 3, false}, {2, 'Y', 5, false}, {4, 'N', 1, false}, {5, 'Y', 0, true}};
  for (const Case& c : cases) {
    ImageRecord record = EditRecord();
    record.phaseOfMoon = c.storedPhase;
    record.favorite = c.storedFavorite;
    ImageImportDialog dialog(nullptr, &record);
    int result = RunModal(dialog, [&](ImageImportDialog& d) {
      d.GetControls().phaseOfMoon->SetSelection(c.chosenPhase);
      Toggle(d, ID_IMG_FAVORITE, c.ticked);
      PressOk(d);
    });
    ASSERT_EQ(result, wxID_OK) << c.chosenPhase;
    EXPECT_EQ(record.phaseOfMoon, c.chosenPhase) << "stored " << c.storedPhase;
    EXPECT_EQ(record.favorite, c.ticked ? 'Y' : 'N') << "chosen " << c.chosenPhase;
  }
}

/// The record dialog with the built-in object catalogue this build made.
class SkyData : public RecordDialog {
 protected:
  void SetUp() override {
    // Must come first: the base resets the settings and would wipe out the folder set below.
    RecordDialog::SetUp();
    // This local name hides the fixture's catalogue member. The application folder is the part of
    // the path before the last slash.
    const std::string catalogue = SKYFOLIO_OBJECT_CATALOGUE;
    wxGetApp().settings.applicationFolder = catalogue.substr(0, catalogue.rfind('/'));
  }

  // The event is handed straight to the field, so the dialog need not be on the screen.
  static void DoubleClickName(const Controls& c) {
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(c.name);
    c.name->ProcessWindowEvent(click);
  }

  /// Types `text` into the catalogue-number field and leaves it.
  static void LeaveCatalogNumbers(const Controls& c, const std::string& text) {
    // ChangeValue sends no text event, so only the loss of focus can start the lookup.
    c.catalogNumbers->ChangeValue(wxString::FromUTF8(text));
    wxFocusEvent left(wxEVT_KILL_FOCUS, c.catalogNumbers->GetId());
    left.SetEventObject(c.catalogNumbers);
    c.catalogNumbers->ProcessWindowEvent(left);
  }

  // Clears the type and the constellation, so that a lookup finds them empty whatever a new record
  // starts with.
  static ImageRecord BlankImport() {
    ImageRecord record;
    record.type = "";
    record.constellation = "";
    return record;
  }

  // Leaves out the type, so a lookup that stops at this row has no type to offer.
  static void AddEarlierImage(const std::string& catalogNumbers, const std::string& name,
                              const std::string& constellation) {
    ASSERT_EQ(DbExecute(FormatSql("insert into image(catalogNumbers,name,constellation) values('%s','%s','%s')",
                                  {catalogNumbers, name, constellation})),
              0);
  }
};

// A double click replaces the name already typed, unlike leaving the number field. For M 42 the
// type stays empty: the earlier image has none, and once it has answered, the catalogue is not
// asked to fill the gap.
TEST_F(SkyData, DoubleClickAsksEarlierImagesThenTheCatalogue) {
  AddEarlierImage("M 42", "My Orion", "Ori");
  struct Case {
    const char* catalogNumbers;
    const char* name;
    const char* type;
    const char* constellation;
  };
  const Case cases[] = {
      {"M31", "Andromeda Galaxy", "Galaxy", "And"},
      {"M 42", "My Orion", "", "Ori"},  // the earlier image's own name wins
      {"M 310", "typed", "", ""},       // no such object: nothing changes
  };
  for (const Case& t : cases) {
    ImageRecord record = BlankImport();
    ImageImportDialog dialog(nullptr, &record, WritePicture(PatternPicture(40, 30)));
    const Controls& c = dialog.GetControls();
    c.catalogNumbers->ChangeValue(t.catalogNumbers);
    c.name->ChangeValue("typed");
    DoubleClickName(c);
    EXPECT_EQ(Shown(c.name), t.name) << t.catalogNumbers;
    EXPECT_EQ(Shown(c.type), t.type) << t.catalogNumbers;
    EXPECT_EQ(Shown(c.constellation), t.constellation) << t.catalogNumbers;
  }
}

TEST_F(SkyData, LeavingTheCatalogueNumbersFillsOnlyEmptyFields) {
  struct Case {
    const char* catalogNumbers;
    const char* typedName;
    const char* name;
    const char* constellation;
  };
  // Each field is judged on its own: a typed name stays, and the empty constellation beside it is
  // still filled.
  const Case cases[] = {
      {"M 42", "", "Great Orion Nebula", "Ori"},
      {"M 42", "Mine", "Mine", "Ori"},
      {"M 310", "", "", ""},
  };
  for (const Case& t : cases) {
    ImageRecord record = BlankImport();
    ImageImportDialog dialog(nullptr, &record, WritePicture(PatternPicture(40, 30)));
    const Controls& c = dialog.GetControls();
    c.name->ChangeValue(t.typedName);
    LeaveCatalogNumbers(c, t.catalogNumbers);
    EXPECT_EQ(Shown(c.name), t.name) << t.catalogNumbers << " / " << t.typedName;
    EXPECT_EQ(Shown(c.constellation), t.constellation) << t.catalogNumbers << " / " << t.typedName;
  }

  // Leaving the field unchanged looks nothing up: a cleared name stays so.
  ImageRecord record = BlankImport();
  ImageImportDialog dialog(nullptr, &record, WritePicture(PatternPicture(40, 30)));
  const Controls& c = dialog.GetControls();
  LeaveCatalogNumbers(c, "M 42");
  c.name->ChangeValue("");
  LeaveCatalogNumbers(c, "M 42");
  EXPECT_EQ(Shown(c.name), "");
}

TEST_F(SkyData, TheDateChoosesTheMoonUnlessItWasChosenOtherwise) {
  // The phase is worked out for a moment, not just a date, so the zone has to be fixed.
  ScopedTimeZone zone("UTC0");
  ImageRecord imported = BlankImport();
  ImageImportDialog dialog(nullptr, &imported, WritePicture(PatternPicture(40, 30)));
  const Controls& c = dialog.GetControls();
  c.date->SetValue("2024-04-08");
  // 8 April 2024 was a new Moon, which gives the darkest entry, 1. The 23rd was a full one, entry
  // 5.
  EXPECT_EQ(c.phaseOfMoon->GetSelection(), 1);
  // Its own choice gives way to the next date.
  c.date->SetValue("2024-04-23");
  EXPECT_EQ(c.phaseOfMoon->GetSelection(), 5);
  // The Moon was full shortly before midnight UTC, so a date without a time, judged at the
  // midnight ending it, finds it just waning.
  EXPECT_EQ(c.phaseOfMoon->GetToolTipText(), "100 % lit, waning");
  // The user's pick stays whatever the date.
  c.phaseOfMoon->SetSelection(3);
  // SetSelection sends no event, so the pick is announced by hand. The event is what tells the
  // dialog that the user chose, and from then on a new date leaves the entry alone.
  wxCommandEvent picked(wxEVT_COMBOBOX, c.phaseOfMoon->GetId());
  picked.SetEventObject(c.phaseOfMoon);
  c.phaseOfMoon->ProcessWindowEvent(picked);
  c.date->SetValue("2024-04-08");
  EXPECT_EQ(c.phaseOfMoon->GetSelection(), 3);
  c.date->SetValue("");
  // Without a date there is no Moon to describe, so the tip goes, but the picked entry stays.
  EXPECT_EQ(c.phaseOfMoon->GetToolTipText(), "");
  EXPECT_EQ(c.phaseOfMoon->GetSelection(), 3);

  // A phase copied from the previous record stays.
  ImageRecord copied = BlankImport();
  copied.phaseOfMoon = 2;
  ImageImportDialog copy(nullptr, &copied, WritePicture(PatternPicture(40, 30)));
  copy.GetControls().date->SetValue("2024-04-23");
  EXPECT_EQ(copy.GetControls().phaseOfMoon->GetSelection(), 2);

  // A stored phase stays; an empty one is chosen, in edit mode as well.
  for (int stored : {4, 0}) {
    ImageRecord record = EditRecord();
    record.captureDate = "2024-04-23";
    record.phaseOfMoon = stored;
    ImageImportDialog edit(nullptr, &record);
    // A stored 4 is kept for both dates. A stored 0 counts as not chosen, so it follows the date:
    // 5 for the 23rd, then 1 for the 8th.
    EXPECT_EQ(edit.GetControls().phaseOfMoon->GetSelection(), stored ? stored : 5) << stored;
    edit.GetControls().date->SetValue("2024-04-08");
    EXPECT_EQ(edit.GetControls().phaseOfMoon->GetSelection(), stored ? stored : 1) << stored;
  }
}

TEST_F(SkyData, AnImportedPictureBringsItsCameraData) {
  ScopedTimeZone zone("UTC0");
  CameraRecord canon;
  canon.description = "Canon EOS 6D";
  ASSERT_EQ(CameraInsert(canon), 0);
  AppSettings& settings = wxGetApp().settings;
  // This default stands in when the file names no camera that the table knows.
  settings.importCamera = kCamera;
  settings.importExposure = "Exp 300 sec";
  TestExif exif;
  exif.exposureNumerator = 1;
  exif.exposureDenominator = 125;
  exif.iso = 1600;
  // The blank in front and the different case must not matter: the field shows the description as
  // the table has it, "Canon EOS 6D".
  exif.model = " canon eos 6D";
  const wxImage picture = PatternPicture(40, 30);

  // Before 06:00 the picture belongs to the night before.
  exif.dateTimeOriginal = "2024:04:24 05:30:00";
  const std::string dawn = folder.Join("dawn.jpg");
  ASSERT_TRUE(WriteTestPictureWithExif(picture, dawn, exif));
  {
    ImageRecord record = BlankImport();
    ImageImportDialog dialog(nullptr, &record, dawn);
    const Controls& c = dialog.GetControls();
    EXPECT_EQ(c.date->GetValue(), "2024-04-23");
    EXPECT_EQ(Shown(c.exposure), "ISO 1600, Exp 1/125 sec");
    EXPECT_EQ(Shown(c.camera), "Canon EOS 6D");
  }

  // The Moon is the one at the picture's own time: four hours before full
  // it still waxes, while midnight would find it waning.
  exif.dateTimeOriginal = "2024:04:23 20:00:00";
  exif.model = "Nikon D810A";
  const std::string evening = folder.Join("evening.jpg");
  ASSERT_TRUE(WriteTestPictureWithExif(picture, evening, exif));
  {
    ImageRecord record = BlankImport();
    ImageImportDialog dialog(nullptr, &record, evening);
    const Controls& c = dialog.GetControls();
    EXPECT_EQ(c.date->GetValue(), "2024-04-23");
    EXPECT_EQ(c.phaseOfMoon->GetSelection(), 5);
    EXPECT_NE(c.phaseOfMoon->GetToolTipText().Find("waxing"), wxNOT_FOUND) << c.phaseOfMoon->GetToolTipText();
    EXPECT_EQ(Shown(c.camera), kCamera);  // no camera has that model
  }

  // The camera-settings file beside the picture beats the file's exposure.
  std::ofstream(folder.Join("evening.CameraSettings.txt"), std::ios::binary) << "Gain=250\nExposure=15.5\n";
  {
    ImageRecord record = BlankImport();
    ImageImportDialog dialog(nullptr, &record, evening);
    EXPECT_EQ(Shown(dialog.GetControls().exposure), "Gain 250, Exp 15.5 sec, Total time ");
  }

  // A copy of the last record takes only the date from the file.
  exif.model = "Canon EOS 6D";
  // Writes dawn.jpg again, now with the evening's time and a model that is in the table. A camera
  // or exposure taken from the file would therefore show.
  ASSERT_TRUE(WriteTestPictureWithExif(picture, dawn, exif));
  {
    ImageRecord copied = BlankImport();
    // The capture date already in the record sets this case apart from the blank imports above:
    // camera and exposure now stay with the remembered ones.
    copied.captureDate = "2023-01-01";
    ImageImportDialog dialog(nullptr, &copied, dawn);
    const Controls& c = dialog.GetControls();
    EXPECT_EQ(c.date->GetValue(), "2024-04-23");
    EXPECT_EQ(Shown(c.exposure), "Exp 300 sec");
    EXPECT_EQ(Shown(c.camera), kCamera);
  }

  // A pasted picture has no file to read.
  ImageRecord pasted = BlankImport();
  ImageImportDialog paste(nullptr, &pasted, "", picture);
  EXPECT_EQ(Shown(paste.GetControls().exposure), "Exp 300 sec");
}

TEST_F(RecordDialog, TransformsApplyInTheOrderUsed) {
  const wxImage original = PatternPicture(40, 30);
  const std::string path = WritePicture(original);
  struct Case {
    std::vector<int> buttons;
    wxImage expected;
    const char* label;
  } cases[] = {
      {{ID_IMG_MIRROR, ID_IMG_ROTATE}, original.Mirror(true).Rotate90(true), "Image size: 30 w x 40 h"},
      {{ID_IMG_ROTATE, ID_IMG_MIRROR}, original.Rotate90(true).Mirror(true), "Image size: 30 w x 40 h"},
      {{ID_IMG_FLIP}, original.Mirror(false), "Image size: 40 w x 30 h"},
      {{ID_IMG_MIRROR}, original.Mirror(true), "Image size: 40 w x 30 h"},
  };
  // If both orders gave the same pixels, the first two rows could not show whether the order is
  // kept.
  ASSERT_FALSE(SamePixels(cases[0].expected, cases[1].expected));
  for (const Case& k : cases) {
    ImageRecord record;
    wxImage picture;
    ASSERT_TRUE(Load(path, picture));
    ImageImportDialog dialog(nullptr, &record, path, picture);
    for (int id : k.buttons) ASSERT_TRUE(PressButton(&dialog, id));
    EXPECT_TRUE(SamePixels(dialog.GetImage(), k.expected)) << k.label;
    EXPECT_EQ(dialog.GetControls().sizeLabel->GetLabel(), k.label);
    // The preview is scaled to its window, so only its shape is compared: wider than high, or the
    // reverse, as after a rotation.
    EXPECT_EQ(dialog.GetPreview()->GetPreviewBitmap().GetWidth() > dialog.GetPreview()->GetPreviewBitmap().GetHeight(),
              k.expected.GetWidth() > k.expected.GetHeight());
  }
}

TEST_F(RecordDialog, AShrunkPreviewShowsThePicturesOwnPixelsAndTransparency) {
  // One-pixel black and white stripes, the left half transparent: a blend
  // of neighbours would show grey, a lost alpha channel an opaque left half.
  wxImage stripes(1200, 800);
  stripes.SetAlpha();
  for (int y = 0; y < stripes.GetHeight(); ++y) {
    for (int x = 0; x < stripes.GetWidth(); ++x) {
      const unsigned char level = x % 2 ? 255 : 0;
      stripes.SetRGB(x, y, level, level, level);
      stripes.SetAlpha(x, y, x < stripes.GetWidth() / 2 ? 0 : 255);
    }
  }
  const std::string path = WritePicture(stripes);
  ImageRecord record;
  wxImage picture;
  ASSERT_TRUE(Load(path, picture));
  ImageImportDialog dialog(nullptr, &record, path, picture);
  // At full size there would be no pixels to leave out or blend, and the test would prove nothing.
  ASSERT_LT(dialog.GetPreview()->GetScale(), 1.0);
  const wxImage shown = dialog.GetPreview()->GetPreviewBitmap().ConvertToImage();
  ASSERT_TRUE(shown.HasAlpha());
  int blended = 0;
  for (int y = 0; y < shown.GetHeight(); ++y) {
    for (int x = 0; x < shown.GetWidth(); ++x) {
      const unsigned char level = shown.GetRed(x, y);
      // Only opaque pixels count, as the colour beneath a fully transparent one is not seen.
      if (shown.GetAlpha(x, y) == 255 && level != 0 && level != 255) ++blended;
    }
  }
  EXPECT_EQ(blended, 0);
  // One pixel in from either side, at half height: the left must stay transparent and the right
  // opaque.
  EXPECT_EQ(shown.GetAlpha(1, shown.GetHeight() / 2), 0);
  EXPECT_EQ(shown.GetAlpha(shown.GetWidth() - 2, shown.GetHeight() / 2), 255);
}

TEST_F(RecordDialog, ThePreviewFollowsMirrorsAndFlips) {
  // Red top-left quarter on blue: where the red ends up shows the way.
  wxImage quarters(80, 60);
  quarters.SetRGB(wxRect(0, 0, 80, 60), 0, 0, 255);
  quarters.SetRGB(wxRect(0, 0, 40, 30), 255, 0, 0);
  const std::string path = WritePicture(quarters);
  struct Case {
    std::vector<int> buttons;
    bool redLeft, redTop;
  } cases[] = {
      {{}, true, true},
      {{ID_IMG_MIRROR}, false, true},
      {{ID_IMG_FLIP}, true, false},
      {{ID_IMG_MIRROR, ID_IMG_FLIP}, false, false},
  };
  for (const Case& k : cases) {
    ImageRecord record;
    wxImage picture;
    ASSERT_TRUE(Load(path, picture));
    ImageImportDialog dialog(nullptr, &record, path, picture);
    for (int id : k.buttons) ASSERT_TRUE(PressButton(&dialog, id));
    wxImage shown = dialog.GetPreview()->GetPreviewBitmap().ConvertToImage();
    // Both samples lie two pixels in from the corner: the last column is width - 1, so width - 3
    // mirrors 2. The colour there tells which corner the red quarter has moved to.
    const int x = k.redLeft ? 2 : shown.GetWidth() - 3;
    const int y = k.redTop ? 2 : shown.GetHeight() - 3;
    EXPECT_EQ(shown.GetRed(x, y), 255) << k.buttons.size();
    EXPECT_EQ(shown.GetBlue(x, y), 0) << k.buttons.size();
  }
}

TEST_F(RecordDialog, ResizeOptionsExcludeEachOther) {
  const std::string path = WritePicture(PatternPicture(40, 30));
  ImageRecord record;
  wxImage picture;
  ASSERT_TRUE(Load(path, picture));
  ImageImportDialog dialog(nullptr, &record, path, picture);
  const Controls& c = dialog.GetControls();
  // Sent with its event, because the dialog enables the options in its handler.
  Toggle(dialog, ID_IMG_RESIZE, true);
  EXPECT_TRUE(c.percent->IsEnabled());
  EXPECT_TRUE(c.byPixels->IsEnabled());
  Toggle(dialog, ID_IMG_BY_PERCENT, true);
  EXPECT_FALSE(c.byPixels->IsChecked());
  // Unticking one does not tick the other, so both can be off. Ok then goes by the pixel number.
  Toggle(dialog, ID_IMG_BY_PERCENT, false);
  EXPECT_FALSE(c.byPixels->IsChecked());
  EXPECT_FALSE(c.byPercent->IsChecked());
  Toggle(dialog, ID_IMG_BY_PIXELS, true);
  Toggle(dialog, ID_IMG_BY_PERCENT, true);
  EXPECT_FALSE(c.byPixels->IsChecked());
  Toggle(dialog, ID_IMG_RESIZE, false);
  EXPECT_FALSE(c.pixels->IsEnabled());
}

// Opens a 1600 × 1200 picture in a 400 × 300 preview, so one preview pixel stands for four picture
// pixels each way, and the expected sizes can be worked out by hand.
class Crop : public RecordDialog {
 protected:
  /// Presses at `press`, drags to `last` and releases, over a 1600×1200
  /// picture shown at a quarter of its size.
  wxSize DragOver(wxPoint press, wxPoint last, bool shift, bool ctrl) {
    SingleThumbnailViewer* preview = dialog->GetPreview();
    // Modifiers are sent with all three events, so it makes no difference at which of them the
    // preview looks. The button counts as down until the release.
    Send(preview, wxEVT_LEFT_DOWN, press, true, shift, ctrl);
    Send(preview, wxEVT_MOTION, last, true, shift, ctrl);
    Send(preview, wxEVT_LEFT_UP, last, false, shift, ctrl);
    return dialog->GetImage().GetSize();
  }

  void SetUp() override {
    RecordDialog::SetUp();
    // The file is written once. Each case loads it anew, as a crop replaces the dialog's picture.
    original = PatternPicture(1600, 1200);
    path = WritePicture(original);
  }

  void Open() {
    wxImage picture;
    ASSERT_TRUE(Load(path, picture));
    record = ImageRecord{};
    dialog = std::make_unique<ImageImportDialog>(nullptr, &record, path, picture);
    dialog->GetPreview()->SetSize(400, 300);
    // The bitmap was made for the size before, so it has to be built again before the scale is
    // right.
    dialog->GetPreview()->RebuildBitmap();
    ASSERT_DOUBLE_EQ(dialog->GetPreview()->GetScale(), 0.25);
  }

  static void Send(wxWindow* window, wxEventType type, wxPoint at, bool leftDown, bool shift, bool ctrl) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    // A motion event counts as dragging only while a button is down, so the flags are set by hand
    // along with the position.
    event.m_leftDown = leftDown;
    event.m_shiftDown = shift;
    event.m_controlDown = ctrl;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }

  wxImage original;
  std::string path;
  ImageRecord record;
  std::unique_ptr<ImageImportDialog> dialog;
};

TEST_F(Crop, DragsCropOnlyWithShiftOrCtrlAndFarEnough) {
  struct Case {
    const char* what;
    wxPoint press, last;
    bool shift, ctrl;
    wxSize size;
  } cases[] = {
      {"from the corner", {5, 8}, {200, 150}, true, false, {804, 600}},
      {"with Ctrl", {5, 8}, {200, 150}, false, true, {804, 600}},
      {"without a modifier", {5, 8}, {200, 150}, false, false, {1600, 1200}},
      {"9 px: too short", {100, 100}, {108, 150}, true, false, {1600, 1200}},
      {"10 px", {100, 100}, {109, 110}, true, false, {40, 40}},
      {"right to left", {200, 100}, {100, 150}, true, false, {1600, 1200}},
      {"past the edges", {100, 100}, {450, 330}, true, false, {1199, 799}},
  };
  // A press close to the corner starts the band at the edge: 804 is 4 × 201, the columns 0 to 200,
  // though the press was at 5. From 100 to 109 are ten columns, just enough, and give 40 pixels;
  // 100 to 108 are nine and crop nothing. A drag past the edges is held to the picture, and one
  // from right to left is ignored.
  for (const Case& k : cases) {
    Open();
    EXPECT_EQ(DragOver(k.press, k.last, k.shift, k.ctrl), k.size) << k.what;
    // The band must be gone after the release, also when nothing was cropped.
    EXPECT_FALSE(dialog->GetPreview()->GetSelection().Dragging()) << k.what;
    const wxSize size = dialog->GetImage().GetSize();
    EXPECT_EQ(dialog->GetControls().sizeLabel->GetLabel(), wxString::Format("Image size: %d w x %d h", size.x, size.y));
  }
}

TEST_F(Crop, TheCropKeepsThePixelsUnderTheBand) {
  Open();
  DragOver({100, 100}, {109, 110}, true, false);
  // Preview position 100 at a scale of 0.25 is picture pixel 400, and ten preview pixels are 40.
  // In the 400 × 300 preview the height then limits the new scale, 300 / 40 = 7.5, so small
  // pictures are enlarged.
  EXPECT_TRUE(SamePixels(dialog->GetImage(), original.GetSubImage(wxRect(400, 400, 40, 40))));
  // The cropped picture is fitted into the same preview again.
  EXPECT_DOUBLE_EQ(dialog->GetPreview()->GetScale(), 300.0 / 40);
}

// Takes records through the database and back. The helper selects a row and returns what Ok wrote
// into the record; the row itself changes only when the test calls ImageUpdate.
class RoundTrip : public RecordDialog {
 protected:
  /// Opens the edit dialog on the stored row `id`, lets `act` change it and
  /// presses Ok; the record written.
  ImageRecord EditStored(int id, const std::function<void(const Controls&)>& act = {}) {
    ImageRecord record;
    record.id = id;
    EXPECT_EQ(ImageSelect(record), 0);
    ImageImportDialog dialog(nullptr, &record);
    EXPECT_EQ(RunModal(dialog,
                       [&](ImageImportDialog& d) {
                         if (act) act(d.GetControls());
                         PressOk(d);
                       }),
              wxID_OK);
    return record;
  }
};

TEST_F(RoundTrip, HostileTextsSurviveImportCopyAndEdit) {
  const std::string enye =
      "\xC3\x91"
      "and\xC3\xBA";
  struct Field {
    // A function, not a pointer to a control, because each dialog has its own controls and the
    // same list serves the import and the later edit.
    wxTextCtrl* (*control)(const Controls&);
    std::string typed;
  };
  const std::vector<Field> fields = {
      {[](const Controls& c) -> wxTextCtrl* { return c.catalogNumbers; }, "<M 42>"},
      {[](const Controls& c) -> wxTextCtrl* { return c.name; }, "O'Brien"},
      {[](const Controls& c) -> wxTextCtrl* { return c.keywords; }, "C:\\Data " + enye},
      {[](const Controls& c) -> wxTextCtrl* { return c.exposure; }, "O'Brien\nC:\\Data\n" + enye + " <x>"},
      {[](const Controls& c) -> wxTextCtrl* { return c.notes; }, enye + "\\'"},
  };
  const std::string path = WritePicture(PatternPicture(40, 30));
  ImageRecord record;
  wxImage picture;
  ASSERT_TRUE(Load(path, picture));
  {
    ImageImportDialog dialog(nullptr, &record, path, picture);
    ASSERT_EQ(RunModal(dialog,
                       [&](ImageImportDialog& d) {
                         const Controls& c = d.GetControls();
                         Type(c.date, "2020-10-17");
                         Select(c.scope, kScope, ID_IMG_SCOPE);
                         for (const Field& f : fields) Type(f.control(c), f.typed);
                         PressOk(d);
                       }),
              wxID_OK);
  }
  EXPECT_EQ(record.scope, kScope);
  EXPECT_EQ(record.name, "O'Brien");
  // Each < and > is stored with a blank on both sides, while the field goes on showing the text as
  // typed. The remembered exposure is kept in this padded form too.
  EXPECT_EQ(record.catalogNumbers, " < M 42 > ");
  EXPECT_EQ(wxGetApp().settings.importScope, kScope);
  EXPECT_EQ(wxGetApp().settings.importExposure, record.exposure.str());
  ASSERT_EQ(ImageInsert(record), 0);
  const std::string stored = StoredImageFields(record.id);
  // Compares the row read back with the record, so a text changed by the SQL quoting is noticed.
  EXPECT_EQ(stored, ImageFields(record));

  // The next import starts from the remembered defaults, unchanged.
  {
    ImageRecord next;
    ImageImportDialog dialog(nullptr, &next, path, picture);
    EXPECT_EQ(Shown(dialog.GetControls().scope), kScope);
    EXPECT_EQ(dialog.GetControls().exposure->GetStoredValue(), record.exposure.str());
  }

  // Editing shows every text as typed, and Ok without a change stores the same row.
  ImageRecord edited = EditStored(record.id, [&](const Controls& c) {
    for (const Field& f : fields) EXPECT_EQ(Shown(f.control(c)), f.typed);
    EXPECT_EQ(Shown(c.scope), kScope);
  });
  // Also shows that the padding is taken off and put back once, and does not grow with each edit.
  EXPECT_EQ(ImageFields(edited), stored);
  ASSERT_EQ(ImageUpdate(edited), 0);
  EXPECT_EQ(StoredImageFields(record.id), stored);
}

TEST_F(RoundTrip, TheLongestAcceptedTextOfEveryFieldIsStoredWhole) {
  // Two bytes for one character, so a limit counted in bytes would cut the text at half its
  // length.
  const std::string enye = "\xC3\x91";
  struct Field {
    wxTextCtrl* (*control)(const Controls&);
    const char* what;
    int typed;          // characters the field takes as typed
    std::size_t chars;  // of them that the record stores whole
  };
  const std::vector<Field> fields = {
      {[](const Controls& c) -> wxTextCtrl* { return c.catalogNumbers; }, "catalogue", 20, 20},
      {[](const Controls& c) -> wxTextCtrl* { return c.name; }, "name", 31, 31},
      {[](const Controls& c) -> wxTextCtrl* { return c.keywords; }, "keywords", 63, 63},
      {[](const Controls& c) -> wxTextCtrl* { return c.exposure; }, "exposure", 300, 255},
      {[](const Controls& c) -> wxTextCtrl* { return c.notes; }, "notes", 300, 255},
  };
  ImageRecord record = SampleImage();
  ASSERT_EQ(ImageInsert(record), 0);
  std::vector<std::string> shown(fields.size());
  ImageRecord edited = EditStored(record.id, [&](const Controls& c) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // Exposure and notes are given 300 characters, of which 255 stay. The other fields get just
      // as many as they hold.
      Type(fields[i].control(c), Repeat(enye, fields[i].typed));
      shown[i] = Shown(fields[i].control(c));
      EXPECT_EQ(shown[i], Repeat(enye, static_cast<int>(fields[i].chars))) << fields[i].what;
      // More typing is refused, not cut off elsewhere.
      fields[i].control(c)->AppendText(wxString::FromUTF8(enye));
      Pump(20);
      EXPECT_EQ(Shown(fields[i].control(c)), shown[i]) << fields[i].what;
    }
    // Padding counts: ten '<' are stored as 30 characters and fit, the
    // eleventh does not.
    Type(c.name, Repeat("<", 11));
    EXPECT_EQ(Shown(c.name), Repeat("<", 10));
    // Puts the full name back, since Ok stores what stands in the field and shown[1] is what the
    // row is compared with.
    Type(c.name, shown[1]);
  });
  ASSERT_EQ(ImageUpdate(edited), 0);
  ImageRecord stored;
  stored.id = record.id;
  ASSERT_EQ(ImageSelect(stored), 0);
  EXPECT_EQ(stored.catalogNumbers, shown[0]);
  EXPECT_EQ(stored.name, shown[1]);
  EXPECT_EQ(stored.keywords, shown[2]);
  EXPECT_EQ(stored.exposure, shown[3]);
  EXPECT_EQ(stored.notes, shown[4]);
  EXPECT_EQ(wxGetApp().settings.importExposure, shown[3]);
  // The remembered exposure survives the next start whole as well.
  SaveSettings(wxGetApp().settings);
  // A new object, so the exposure checked below can only come from the saved settings.
  AppSettings loaded;
  LoadSavedSettings(loaded);
  EXPECT_EQ(loaded.importExposure, shown[3]);
}

TEST_F(RoundTrip, ListEntriesAreStoredWholeInAnyLanguageOrRefused) {
  const std::string greekType = Repeat("\xCE\xA9", 31);         // the record's 31 characters, 62 bytes
  const std::string longConstellation = Repeat("\xC3\xA9", 8);  // one character more than the record's 7
  for (const auto& [list, value] : {std::pair<const char*, std::string>{"type", greekType},
                                    std::pair<const char*, std::string>{"constellation", longConstellation}}) {
    // Rows in the settings table named after a list add entries to it, so they have to be there
    // before the dialog is built.
    ASSERT_EQ(DbExecute(FormatSql("insert into settings(name,value) values('%s','%s');", {list, value})), 0);
  }
  ImageRecord record = SampleImage();
  ASSERT_EQ(ImageInsert(record), 0);
  ImageImportDialog dialog(nullptr, &record);
  RunModal(dialog, [&](ImageImportDialog& d) {
    Select(d.GetControls().type, greekType);
    Select(d.GetControls().constellation, longConstellation);
    PressOkExpecting(d, "The constellation \"" + longConstellation + "\" is too long to be stored!");
  });
  // The type alone would have fitted, but the refusal comes before either text is written, so the
  // record keeps both old values.
  EXPECT_EQ(record.type, SampleImage().type);
  EXPECT_EQ(record.constellation, SampleImage().constellation);

  // The same type with a constellation that fits is accepted: the limit of 31 counts characters,
  // not the 62 bytes.
  const ImageRecord stored = EditStored(record.id, [&](const Controls& c) {
    Select(c.type, greekType);
    Select(c.constellation, "Ori");
  });
  EXPECT_EQ(stored.type, greekType);
  ASSERT_EQ(ImageUpdate(stored), 0);
  ImageRecord reread;
  reread.id = record.id;
  ASSERT_EQ(ImageSelect(reread), 0);
  EXPECT_EQ(reread.type, greekType);
}

}  // namespace
