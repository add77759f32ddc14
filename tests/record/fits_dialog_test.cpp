/*
 * Opens the image import dialog on generated FITS files and checks what it takes from the header,
 * what it takes from settings and stored equipment, and how it redraws the picture when the
 * stretch changes. The fixture prepares a temporary database with one scope and two cameras, plus
 * import defaults that differ from the header values, so each shown value reveals its source.
 * Tests write a file, open the dialog on a record and read its controls. Events are built by hand
 * and handled at once, without a real pointer or a modal loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/skyfolio_app.h"
#include "base/log.h"
#include "controls/picture_tools.h"
#include "db/catalogue_db.h"
#include "db/equipment_store.h"
#include "fits/fits_reader.h"
#include "record/image_import_dialog.h"
#include "record/single_thumbnail_viewer.h"
#include "support/gui_test.h"
#include "support/scoped_state.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "support/test_fits.h"
#include "support/test_pictures.h"

namespace {

using Controls = ImageImportDialog::Controls;

// The qualified call bypasses an override of GetValue in a derived control, so the test reads the
// text the wx control itself holds.
wxString Shown(const wxTextCtrl* field) { return field->wxTextCtrl::GetValue(); }
wxString Shown(const wxComboBox* box) { return box->wxComboBox::GetValue(); }

// The sizes are compared first because std::equal reads as many bytes from b as a has, three for
// each pixel. An invalid image equals nothing, not even another invalid one.
bool SamePixels(const wxImage& a, const wxImage& b) {
  return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

class FitsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    // The settings belong to the application object and outlive a test, so they are reset before
    // the values below are set.
    wxGetApp().settings = AppSettings{};
    const std::string objects = SKYFOLIO_OBJECT_CATALOGUE;
    // Cuts the object catalogue's path at its last slash, so the application folder is the one
    // that holds the catalogue.
    wxGetApp().settings.applicationFolder = objects.substr(0, objects.rfind('/'));
    ScopeRecord scope;
    scope.description = "RedCat 51";
    scope.aperture = 51;
    scope.focalLength = 250;
    scope.fRatio = 4.9f;
    ASSERT_EQ(ScopeInsert(scope), 0);
    CameraRecord camera;
    camera.description = "ZWO ASI2600MC Pro";
    ASSERT_EQ(CameraInsert(camera), 0);
    camera.description = "Canon EOS 6D";
    ASSERT_EQ(CameraInsert(camera), 0);
    AppSettings& settings = wxGetApp().settings;
    // This camera is in the table but is not the one named by the first test's header, so a match
    // and a fallback can be told apart.
    settings.importCamera = "Canon EOS 6D";
    settings.importFilter = "L";
    settings.importExposure = "Exp 30 sec";
  }

  // Returns the path even when writing fails, since EXPECT_TRUE only records the failure; opening
  // the dialog then fails as well.
  std::string Write(const std::string& name, const TestFits& fits) {
    const std::string path = folder.Join(name);
    std::string error;
    EXPECT_TRUE(WriteTestFits(path, fits, error)) << error;
    return path;
  }

  // Type and constellation are emptied so that what the dialog shows there comes from the import
  // and not from the record's initial values.
  static ImageRecord BlankImport() {
    ImageRecord record;
    record.type = "";
    record.constellation = "";
    return record;
  }

  // SetSelection changes the entry without sending an event, so the choice event that a user's
  // click would cause is sent separately.
  static void Choose(wxChoice* choice, int entry) {
    choice->SetSelection(entry);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(entry);
    choice->ProcessWindowEvent(chosen);
  }

  // The event goes straight to the dialog with the button as its source, so the button's own
  // enabled state plays no part.
  static void Press(ImageImportDialog& dialog, int id) {
    wxCommandEvent pressed(wxEVT_BUTTON, id);
    pressed.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(pressed);
  }

  static void SendMouse(wxWindow* window, wxEventType type, wxPoint at, bool leftDown) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    // States whether the button is held during the event: true for the press and the drag, false
    // for the release.
    event.m_leftDown = leftDown;
    event.m_shiftDown = true;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }

  TempCatalogue catalogue;
  TempFolder folder;
};

TEST_F(FitsDialog, TheHeaderFillsTheRecord) {
  // Fixes the local zone at one hour ahead of UTC in winter, so the expected night does not depend
  // on the machine.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  TestFits fits;
  fits.width = 30;
  fits.height = 20;
  fits.values = GradientValues(30, 20, 1, 1000, 3000);
  fits.texts = {{"DATE-OBS", "2024-01-11T03:30:00"},  // 04:30 local: the night of the 10th
                {"OBJECT", "M42"},
                {"FILTER", "ha"},
                {"INSTRUME", "zwo asi2600mc pro "},
                {"TELESCOP", "RedCat 51"}};
  // The total time is STACKCNT times EXPTIME: 30 * 300 = 9000 seconds, or 2 h 30 min. FOCALLEN and
  // APTDIA deliberately disagree with the stored scope's 250 and 51.
  fits.numbers = {{"EXPTIME", 300}, {"GAIN", 100}, {"STACKCNT", 30}, {"FOCALLEN", 1000}, {"APTDIA", 200}};
  const std::string path = Write("M42_master.fits", fits);
  {
    // The record is declared before the dialog that holds its address, so it is destroyed after
    // it. The inner block closes this dialog before the next one opens on the same file.
    ImageRecord record = BlankImport();
    std::unique_ptr<ImageImportDialog> dialog = OpenImportDialog(nullptr, &record, path);
    ASSERT_TRUE(dialog);
    const Controls& c = dialog->GetControls();
    EXPECT_EQ(c.date->GetValue(), "2024-01-10");
    EXPECT_EQ(Shown(c.catalogNumbers), "M 42");
    EXPECT_EQ(Shown(c.name), "Great Orion Nebula");
    EXPECT_EQ(Shown(c.constellation), "Ori");
    EXPECT_EQ(Shown(c.type), "Emission Nebula");
    EXPECT_EQ(Shown(c.exposure), "Gain 100, Exp 300.0 sec, Total time 2 h 30 min");
    EXPECT_EQ(Shown(c.filter), "Ha");
    EXPECT_EQ(Shown(c.camera), "ZWO ASI2600MC Pro");
    EXPECT_EQ(Shown(c.scope), "RedCat 51");
    // The chosen scope's optics, not the header's.
    EXPECT_EQ(Shown(c.focalLength), "250");
    ASSERT_NE(c.stretch, nullptr);
    EXPECT_TRUE(c.stretch->IsEnabled());
    EXPECT_EQ(c.stretch->GetStringSelection(), "Automatic, linked");
    EXPECT_EQ(dialog->GetImage().GetSize(), wxSize(30, 20));
  }

  // The capture-settings file beside the picture beats the header.
  std::ofstream(folder.Join("M42_master.CameraSettings.txt"), std::ios::binary) << "Gain=250\nExposure=15.5\n";
  {
    ImageRecord record = BlankImport();
    std::unique_ptr<ImageImportDialog> dialog = OpenImportDialog(nullptr, &record, path);
    ASSERT_TRUE(dialog);
    // Only the first piece is compared: 250 comes from the text file, where the header says 100.
    EXPECT_EQ(Shown(dialog->GetControls().exposure).BeforeFirst(','), "Gain 250");
  }

  // A copy of the last record keeps its own values; only the date is new.
  {
    ImageRecord copied = BlankImport();
    // A date and a name are all that set this record apart from the blank one. The header's
    // object, camera and filter must then be ignored, which leaves the catalogue numbers empty and
    // the import defaults in place.
    copied.captureDate = "2023-01-01";
    copied.name = "My nebula";
    std::unique_ptr<ImageImportDialog> dialog = OpenImportDialog(nullptr, &copied, path);
    ASSERT_TRUE(dialog);
    const Controls& c = dialog->GetControls();
    EXPECT_EQ(c.date->GetValue(), "2024-01-10");
    EXPECT_EQ(Shown(c.name), "My nebula");
    EXPECT_EQ(Shown(c.catalogNumbers), "");
    EXPECT_EQ(Shown(c.camera), "Canon EOS 6D");
    EXPECT_EQ(Shown(c.filter), "L");
  }
}

TEST_F(FitsDialog, WithoutAScopeTheHeaderGivesOpticsAndTheWcsTheConstellation) {
  TestFits fits;
  // A negative BITPIX means floating-point pixels, here 32 bits each.
  fits.bitpix = -32;
  fits.width = 21;
  fits.height = 11;
  fits.values = GradientValues(21, 11, 1, 0, 1);
  fits.texts = {
      {"OBJECT", "Sh2-155"}, {"TELESCOP", "Unknown scope"}, {"INSTRUME", "Unknown camera"}, {"FILTER", "Unlisted"}};
  // The Cave Nebula lies in Cepheus.
  fits.numbers = {{"FOCALLEN", 530}, {"APTDIA", 106}, {"CRVAL1", 344.3},  {"CRVAL2", 62.6},
                  {"CRPIX1", 11},    {"CRPIX2", 6},   {"CDELT1", -0.001}, {"CDELT2", 0.001}};
  const std::string path = Write("cave.fit", fits);
  ImageRecord record = BlankImport();
  std::unique_ptr<ImageImportDialog> dialog = OpenImportDialog(nullptr, &record, path);
  ASSERT_TRUE(dialog);
  const Controls& c = dialog->GetControls();
  EXPECT_EQ(Shown(c.name), "Sh2-155");
  // The reference pixel (11, 6) is the middle of the 21 x 11 picture, so its centre lies at right
  // ascension 344.3 and declination 62.6 degrees.
  EXPECT_EQ(Shown(c.constellation), "Cep");
  EXPECT_EQ(Shown(c.scope), "");
  EXPECT_EQ(Shown(c.aperture), "106");
  EXPECT_EQ(Shown(c.focalLength), "530");
  // No stored scope matches, so the ratio comes from the header's optics: 530 / 106 = 5.0.
  EXPECT_EQ(Shown(c.fRatio), "5.0");
  EXPECT_EQ(Shown(c.camera), "Canon EOS 6D");  // nothing matched: the import default
  EXPECT_EQ(Shown(c.filter), "L");
  // This header has no exposure keywords, so the import default stands.
  EXPECT_EQ(Shown(c.exposure), "Exp 30 sec");
}

TEST_F(FitsDialog, TheStretchChoiceRedoesTheTurnsAndCropsInOrder) {
  // A colour picture with a cast, so each stretch looks different.
  TestFits fits;
  fits.width = 160;
  fits.height = 120;
  fits.planes = 3;
  for (int plane = 0; plane < 3; ++plane) {
    for (int index = 0; index < 160 * 120; ++index) {
      // The planes start at 1000, 2000 and 3000, with a ripple of 0 to 96 on top. Every 1013th
      // pixel is 40000 brighter, which gives 19 bright pixels in each plane.
      fits.values.push_back(1000.0 * (plane + 1) + index % 97 + (index % 1013 == 0 ? 40000 : 0));
    }
  }
  const std::string path = Write("cast.fts", fits);
  FitsPicture original;
  std::string reason;
  // Reads the file a second time, apart from the dialog, to have untouched data from which to
  // build the expected pictures.
  ASSERT_TRUE(ReadFitsPicture(path, original, reason)) << reason;

  ImageRecord record = BlankImport();
  std::unique_ptr<ImageImportDialog> dialog = OpenImportDialog(nullptr, &record, path);
  ASSERT_TRUE(dialog);
  const Controls& c = dialog->GetControls();
  ASSERT_NE(c.stretch, nullptr);
  EXPECT_TRUE(SamePixels(dialog->GetImage(), StretchedFitsImage(original, FitsStretch::kLinked)));

  Press(*dialog, ID_IMG_ROTATE);  // 120 × 160 now
  SingleThumbnailViewer* preview = dialog->GetPreview();
  // The preview gets exactly the turned picture's size. At scale 1 the mouse positions below are
  // picture pixels, which the crop rectangle in expected relies on.
  preview->SetSize(120, 160);
  preview->RebuildBitmap();
  ASSERT_DOUBLE_EQ(preview->GetScale(), 1.0);
  SendMouse(preview, wxEVT_LEFT_DOWN, {10, 20}, true);
  SendMouse(preview, wxEVT_MOTION, {59, 100}, true);
  SendMouse(preview, wxEVT_LEFT_UP, {59, 100}, false);
  ASSERT_EQ(dialog->GetImage().GetSize(), wxSize(50, 80));
  Press(*dialog, ID_IMG_MIRROR);

  // Repeats the edits on a newly stretched original in the order they were made. Order matters:
  // mirroring the 120-pixel width before the crop would pick columns 60 to 109 of the turned
  // picture instead of 10 to 59.
  auto expected = [&](FitsStretch stretch) {
    return StretchedFitsImage(original, stretch).Rotate90(true).GetSubImage(wxRect(10, 20, 50, 80)).Mirror(true);
  };
  // The dialog starts on kLinked, so putting it last makes each step a real change and ends on the
  // starting stretch, with no loss from the two before.
  for (FitsStretch stretch : {FitsStretch::kPerChannel, FitsStretch::kNone, FitsStretch::kLinked}) {
    SCOPED_TRACE(static_cast<int>(stretch));
    // The enum's value doubles as the entry's position in the choice, so the two orders must stay
    // the same.
    Choose(c.stretch, static_cast<int>(stretch));
    EXPECT_TRUE(SamePixels(dialog->GetImage(), expected(stretch)));
    EXPECT_EQ(c.sizeLabel->GetLabel(), "Image size: 50 w x 80 h");
  }
  // If both stretches gave the same picture, the loop above could pass with a choice that did
  // nothing.
  EXPECT_FALSE(SamePixels(expected(FitsStretch::kPerChannel), expected(FitsStretch::kLinked)));
}

TEST_F(FitsDialog, OtherPicturesHaveNoStretchChoice) {
  const std::string path = folder.Join("m42.png");
  ASSERT_TRUE(WriteTestPicture(PatternPicture(40, 30), path));
  ImageRecord record = BlankImport();
  std::unique_ptr<ImageImportDialog> dialog = OpenImportDialog(nullptr, &record, path);
  ASSERT_TRUE(dialog);
  // The pointer is null for a PNG, so code that uses this control has to test it first.
  EXPECT_EQ(dialog->GetControls().stretch, nullptr);
}

TEST_F(FitsDialog, ABrokenFileIsRefusedWithTheLibrarysReasonInTheLog) {
  const std::string log = folder.Join("Skyfolio.log");
  ASSERT_TRUE(LogOpen(log));
  TestFits fits;
  fits.width = 100;
  fits.height = 100;
  std::string good = Write("good.fits", fits);
  // Leaves 2880 + 1000 = 3880 bytes, the number the log must quote. A 100 x 100 picture needs at
  // least 10000 bytes of pixel data alone.
  std::filesystem::resize_file(good, 2880 + 1000);
  ImageRecord record;
  std::unique_ptr<ImageImportDialog> dialog;
  // wxTEST_DIALOG answers the message box that would otherwise block the test, and the refused
  // file leaves the pointer empty.
  wxTEST_DIALOG(dialog = OpenImportDialog(nullptr, &record, good), ExpectNotice("Unable to read that image file!"));
  EXPECT_FALSE(dialog);
  std::ofstream(folder.Join("noise.fits")) << "SIMPLE  = nonsense";
  wxTEST_DIALOG(dialog = OpenImportDialog(nullptr, &record, folder.Join("noise.fits")),
                ExpectNotice("Unable to read that image file!"));
  EXPECT_FALSE(dialog);
  // The log is closed before it is read back, so its last lines are in the file.
  LogClose();
  const std::string written = ReadWholeFile(log);
  EXPECT_NE(written.find("Cannot read the FITS file '" + good + "': the file holds 3880 bytes"), std::string::npos)
      << written;
  // cfitsio's own words for a file that is not FITS.
  EXPECT_NE(written.find("Cannot read the FITS file '" + folder.Join("noise.fits") + "': "), std::string::npos);
}

}  // namespace
