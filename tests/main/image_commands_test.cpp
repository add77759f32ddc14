/*
 * Drives the main window's image commands (add, paste, drop, view, edit, delete, sort) against a
 * temporary catalogue, then compares the database rows, the files under Images and the list on
 * screen. The fixture resets the application's shared settings and the simulated SHIFT key before
 * a test opens its frame. A command that opens modal dialogs runs inside wxTEST_DIALOG, whose
 * listed expectations answer them in order. AnswerRecordDialog plays the user in the record dialog
 * and lets a test look at it, or change the surroundings, before Ok is pressed. ClipboardPaste
 * adds a private temporary folder and clipboard clean-up to the same fixture.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "archive/content_hash.h"
#include "base/folders.h"
#include "base/ini_file.h"
#include "base/version.h"
#include "controls/escaped_text_ctrl.h"
#include "controls/picture_tools.h"
#include "db/app_settings.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "main/main_frame.h"
#include "main/main_window_probe.h"
#include "record/image_import_dialog.h"
#include "support/gui_test.h"
#include "support/image_rows.h"
#include "support/scoped_state.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "support/test_fits.h"
#include "support/test_pictures.h"
#include "support/thread_refusal.h"
#include "thumbs/thumbnail_maker.h"
#include "viewer/image_viewer_dialog.h"

namespace fs = std::filesystem;

namespace {

// The shift reader is a plain function and carries no state of its own, so the flag it reports
// lives at namespace scope. SetUp clears it, or a SHIFT held in one test would carry into the
// next.
bool shiftHeld = false;
bool ReadHeldShift() { return shiftHeld; }

/// Answers the record dialog with `answer` after checking it with `check`.
/// Ok goes through the dialog's own Ok button, which copies the fields into
/// the record; a date and a name are typed first when the dialog has none.
class AnswerRecordDialog : public wxExpectModalBase<ImageImportDialog, AnswerRecordDialog> {
 public:
  // An empty `check` is allowed and is skipped when the dialog opens.
  explicit AnswerRecordDialog(int answer, std::function<void(ImageImportDialog*)> check = {})
      : answer(answer), check(std::move(check)) {}

 protected:
  // Called by the test hook in place of showing the dialog; the value returned is what the program
  // gets back from ShowModal. For an answer other than wxID_OK the fields are left as the program
  // filled them.
  int OnInvoked(ImageImportDialog* dialog) const override {
    // Runs before anything is typed, so the check sees the dialog as the program opened it, and
    // whatever it changes is in force when Ok is pressed.
    if (check) check(dialog);
    if (answer == wxID_OK) {
      const ImageImportDialog::Controls& c = dialog->GetControls();
      // The qualified call reaches the base class's SetValue, whatever the control's own class
      // declares under that name.
      if (c.date->GetValue().empty()) c.date->wxTextCtrl::SetValue("2023-02-03");
      // Either a name or a catalogue number is enough. A picture whose header supplied "NGC 7000"
      // therefore keeps its empty name, and only a dialog with both fields empty gets "Test
      // image".
      if (c.name->GetValue().empty() && c.catalogNumbers->GetValue().empty()) {
        c.name->wxTextCtrl::SetValue("Test image");
      }
      // The test hook stands in for the modal loop, so the dialog's ending
      // of it has no loop to end: that complaint is expected here.
      wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
      PressButton(dialog, wxID_OK);
      // Put back straight after the press, so that asserts raised anywhere else are still
      // reported.
      wxSetAssertHandler(previous);
    }
    return answer;
  }

 private:
  int answer;
  std::function<void(ImageImportDialog*)> check;
};

// Lists the names directly in `folder`, subfolders included but not entered. The error-code
// overloads make a folder that does not exist give an empty list instead of an exception, which
// the tests that expect no Images folder rely on. The order is whatever the file system gives, so
// a caller expecting several names must sort or search them.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  return names;
}

// The frame is held by a raw pointer because wxWidgets windows are ended through Destroy, not
// delete. TearDown does this while the catalogue and the folders still exist, since members are
// destroyed only after it has run.
class ImageCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    // The application object outlives a single test, so its settings are replaced as a whole;
    // otherwise a last import folder from an earlier test would decide where the next file dialog
    // opens.
    wxGetApp().settings = AppSettings();
    wxGetApp().settings.dataFolder = catalogue.DataFolder();
    wxGetApp().settings.applicationFolder = applicationFolder.Path();
    shiftHeld = false;
    SetShiftReader(ReadHeldShift);
    ASSERT_TRUE(WriteTestPicture(PatternPicture(64, 48), Picture()));
  }
  // Runs even when SetUp stopped at a failed assertion, so the frame may still be null here.
  void TearDown() override {
    for (ImageViewerDialog* viewer : OpenViewers()) viewer->Destroy();
    if (frame) frame->Destroy();
    // Destroy on a top-level window only queues the deletion. The events are pumped so that the
    // windows are really gone before the shift reader is reset and the fixture's members go.
    Pump(50);
    SetShiftReader(nullptr);
  }

  // The space and the non-ASCII letter in the name make the tests cover UTF-8 paths as well.
  std::string Picture() const { return pictures.Join("Orion näbula.png"); }
  std::string PictureOf(int id) const { return ImageFilePath(catalogue.DataFolder(), id); }
  fs::path Images() const { return fs::path(catalogue.DataFolder()) / "Images"; }

  // Tests that need rows in the list from the start insert them before calling this. TearDown
  // destroys the frame.
  void OpenFrame() { frame = new MainFrame(); }

  // The leading :: is needed because this member hides the free function of the same name.
  std::vector<int> ListedIds() const { return ::ListedIds(frame); }
  std::string Status() const { return StatusText(frame); }

  // Sends the event a header click would cause, straight to the list's handlers. A column of -1
  // stands for a click outside the columns.
  void ClickColumn(int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, MainFrame::ID_IMAGE_LIST);
    click.m_col = column;
    click.SetEventObject(frame->ImageList());
    frame->ImageList()->GetEventHandler()->ProcessEvent(click);
  }
  void Select(long row) { frame->ImageList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); }
  // Activates the first selected row. With nothing selected GetNextItem gives -1, and the event is
  // sent with that index all the same.
  void Activate() {
    wxListEvent activation(wxEVT_LIST_ITEM_ACTIVATED, MainFrame::ID_IMAGE_LIST);
    activation.m_itemIndex = frame->ImageList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    activation.SetEventObject(frame->ImageList());
    frame->ImageList()->GetEventHandler()->ProcessEvent(activation);
  }
  // Sends all paths in one event. ProcessEvent runs the handlers before it returns, but an import
  // started by a drop comes later, so callers must pump or wait for events afterwards.
  void Drop(wxWindow* target, const std::vector<std::string>& paths) {
    // The event owns the array.
    auto* files = new wxString[paths.size()];
    for (std::size_t n = 0; n < paths.size(); ++n) files[n] = wxString::FromUTF8(paths[n]);
    wxDropFilesEvent drop(wxEVT_DROP_FILES, static_cast<int>(paths.size()), files);
    drop.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(drop);
  }
  // Stores a row together with a file at its picture path. The file holds plain text, not a
  // picture, which is enough for tests that only ask whether it still exists.
  void InsertPictureRow(const ListRow& row) {
    ASSERT_EQ(InsertListRow(row), 0);
    const int id = row.id;
    fs::create_directories(Images());
    std::ofstream(PictureOf(id)) << "picture " << id;
  }

  TempCatalogue catalogue;
  TempFolder applicationFolder;
  TempFolder pictures;
  // The program's working folder, where it keeps its INI file.
  TempFolder working;
  // Declared after `working` because it is built from that folder's path; for the same reason it
  // is destroyed first.
  WorkingFolder inWorking{working.Path()};
  MainFrame* frame = nullptr;
};

/// Answers the file dialog with `path` and notes the folder it opened in.
class ChooseFile : public wxExpectModalBase<wxFileDialog, ChooseFile> {
 public:
  // OnInvoked is const, so the folder is handed out through a pointer. The string must outlive the
  // wxTEST_DIALOG call.
  ChooseFile(std::string* openedIn, std::string path) : openedIn(openedIn), path(std::move(path)) {}

 protected:
  int OnInvoked(wxFileDialog* dialog) const override {
    *openedIn = dialog->GetDirectory().utf8_string();
    dialog->SetPath(wxString::FromUTF8(path));
    return wxID_OK;
  }

 private:
  std::string* openedIn;
  std::string path;
};

TEST_F(ImageCommands, AddStoresTheRowAndItsPictureAndShowsIt) {
  OpenFrame();
  // The expectations are used up in order, the file dialog first and the record dialog second. An
  // expected dialog that does not appear fails the test.
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), wxExpectModal<wxFileDialog>(wxString::FromUTF8(Picture())),
                AnswerRecordDialog(wxID_OK, [](ImageImportDialog* dialog) { EXPECT_TRUE(dialog->IsImportMode()); }));
  // Asserted rather than expected, because the next line reads element 0.
  ASSERT_EQ(ListedIds().size(), 1u);
  const int id = ListedIds()[0];
  EXPECT_EQ(Status(), "1 images in database");
  wxImage stored;
  std::string reason;
  ASSERT_TRUE(LoadPictureQuietly(PictureOf(id), stored, reason)) << reason;
  EXPECT_EQ(stored.GetWidth(), 64);
  EXPECT_EQ(stored.GetHeight(), 48);
  // No temporary file left beside it; the thumbnail has a folder of its own.
  std::vector<std::string> files = FilesIn(Images());
  // Directory order is not fixed. After sorting, ".thumbnails" comes first because '.' sorts
  // before the digits that image names begin with.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".thumbnails", ImageFileName(id)}));
  // The source file is known again by its bytes, for a later folder import.
  EXPECT_EQ(QueryValue("select sourceHash from image where id=" + std::to_string(id)), FileSha256(Picture(), reason));
}

TEST_F(ImageCommands, AnImportMakesTheThumbnailAndADeleteRemovesIt) {
  OpenFrame();
  bool imported = false;
  // wxTEST_DIALOG yields no value, so the result of the import is assigned inside its first
  // argument.
  wxTEST_DIALOG(imported = frame->ImportImageFile(Picture(), false), AnswerRecordDialog(wxID_OK));
  ASSERT_TRUE(imported);
  ASSERT_EQ(ListedIds().size(), 1u);
  const int id = ListedIds()[0];
  const std::string thumbnail = ThumbnailFilePath(catalogue.DataFolder(), id);
  wxImage read;
  ASSERT_EQ(ReadThumbnail(thumbnail, read), ThumbnailRead::kRead);
  EXPECT_EQ(SizeOf(read), (PixelSize{64, 48}));  // smaller than 320: kept as it is
  EXPECT_EQ(FilesIn(Images() / ".thumbnails"), std::vector<std::string>{ThumbnailFileName(id)});

  // The delete command works on the selected row, so a selection has to be made first.
  Select(0);
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_DELETE_IMAGE),
                ExpectQuestion("Are you sure you want to delete this image?", wxID_YES));
  EXPECT_FALSE(fs::exists(PictureOf(id)));
  EXPECT_FALSE(fs::exists(thumbnail));
}

TEST_F(ImageCommands, ALargePictureIsSavedOffTheWindowThreadAndStoredWhole) {
  // Large enough for the save to run beside a progress dialog.
  const std::string large = pictures.Join("large.png");
  ASSERT_TRUE(WriteTestPicture(PatternPicture(4000, 2000), large));
  OpenFrame();
  bool imported = false;
  wxTEST_DIALOG(imported = frame->ImportImageFile(large, false), AnswerRecordDialog(wxID_OK));
  ASSERT_TRUE(imported);
  ASSERT_EQ(ListedIds().size(), 1u);
  wxImage stored;
  std::string reason;
  ASSERT_TRUE(LoadPictureQuietly(PictureOf(ListedIds()[0]), stored, reason)) << reason;
  EXPECT_EQ(stored.GetWidth(), 4000);
  EXPECT_EQ(stored.GetHeight(), 2000);
  // The last pixel of the last row is compared with a freshly made copy of the pattern. A file cut
  // short or filled only in part would differ here even with the right dimensions.
  EXPECT_EQ(stored.GetRed(3999, 1999), PatternPicture(4000, 2000).GetRed(3999, 1999));
}

TEST_F(ImageCommands, ALargePictureIsStoredWholeWhenNoThreadCanBeHad) {
  const std::string large = pictures.Join("large.png");
  ASSERT_TRUE(WriteTestPicture(PatternPicture(4000, 2000), large));
  OpenFrame();
  // Held by pointer so that the refusal can begin inside the dialog's check and last beyond it,
  // through the save that follows Ok.
  std::unique_ptr<RefuseNewThreads> refused;
  bool imported = false;
  // From the Ok press on, as when the system runs out of threads while the
  // user types the record.
  wxTEST_DIALOG(imported = frame->ImportImageFile(large, false), AnswerRecordDialog(wxID_OK, [&](ImageImportDialog*) {
                  refused = std::make_unique<RefuseNewThreads>();
                }));
  // Lifted before the result is examined, so that reading the picture back does not run under the
  // refusal.
  refused.reset();
  ASSERT_TRUE(imported);
  ASSERT_EQ(ListedIds().size(), 1u);
  wxImage stored;
  std::string reason;
  ASSERT_TRUE(LoadPictureQuietly(PictureOf(ListedIds()[0]), stored, reason)) << reason;
  EXPECT_EQ(SizeOf(stored), (PixelSize{4000, 2000}));
}

// Not among the catalogue's own files in the working folder: the dialog
// opens in the last import's folder, else the pictures folder.
TEST_F(ImageCommands, TheFileDialogOpensInTheFolderOfTheLastImport) {
  TempFolder home;
  const std::string homePictures = home.Join("Pictures");
  fs::create_directories(homePictures);
  ScopedVariable homeVariable("HOME", home.Path().c_str());
  ScopedVariable picturesVariable("XDG_PICTURES_DIR", homePictures.c_str());
  // The relative name lands in the temporary working folder. The unnamed stream closes at the end
  // of the statement, so the file is complete before the frame opens. The DataFolder entry is
  // there to show later that saving the import folder keeps other entries.
  std::ofstream(kIniFileName) << "[GENERAL]\nDataFolder=" << catalogue.DataFolder() << "\n";
  OpenFrame();
  std::string openedIn;
  // The record dialog is cancelled throughout this test: choosing a file is enough for its folder
  // to be remembered, whether or not the import goes through.
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), ChooseFile(&openedIn, Picture()),
                AnswerRecordDialog(wxID_CANCEL));
  EXPECT_EQ(openedIn, homePictures);

  // The chosen file's folder is the next start's, kept in the INI file
  // beside what was there.
  EXPECT_EQ(wxGetApp().settings.lastImportFolder, pictures.Path());
  IniFile ini(kIniFileName);
  std::string kept;
  ini.GetValue("GENERAL", kLastImportFolderKey, "", kept);
  EXPECT_EQ(kept, pictures.Path());
  // Confirms that writing the new key left the existing one in the same section alone.
  ini.GetValue("GENERAL", "DataFolder", "", kept);
  EXPECT_EQ(kept, catalogue.DataFolder());

  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), ChooseFile(&openedIn, Picture()),
                AnswerRecordDialog(wxID_CANCEL));
  EXPECT_EQ(openedIn, pictures.Path());

  // A dropped file's folder counts as well.
  TempFolder elsewhere;
  const std::string dropped = elsewhere.Join("dropped.png");
  ASSERT_TRUE(WriteTestPicture(PatternPicture(8, 8), dropped));
  // The import runs only after the drop has returned, so events are pumped inside the tested
  // expression, where the expected record dialog can still be answered.
  auto drop = [&] {
    Drop(frame, {dropped});
    Pump(200);
  };
  wxTEST_DIALOG(drop(), AnswerRecordDialog(wxID_CANCEL));
  EXPECT_EQ(wxGetApp().settings.lastImportFolder, elsewhere.Path());

  // A folder since removed is passed over.
  wxGetApp().settings.lastImportFolder = home.Join("gone");
  // The "gone" folder was never created, which looks the same to the program as one removed since,
  // so the pictures folder is used again.
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), ChooseFile(&openedIn, Picture()),
                AnswerRecordDialog(wxID_CANCEL));
  EXPECT_EQ(openedIn, homePictures);
}

/// Answers the file dialog with `path` and notes its choice of files.
class ChooseFileNotingWildcard : public wxExpectModalBase<wxFileDialog, ChooseFileNotingWildcard> {
 public:
  ChooseFileNotingWildcard(std::string* wildcard, std::string path) : wildcard(wildcard), path(std::move(path)) {}

 protected:
  int OnInvoked(wxFileDialog* dialog) const override {
    *wildcard = dialog->GetWildcard().utf8_string();
    dialog->SetPath(wxString::FromUTF8(path));
    return wxID_OK;
  }

 private:
  std::string* wildcard;
  std::string path;
};

TEST_F(ImageCommands, AFitsPictureIsChosenOrDroppedAndStoredAsAStretchedPng) {
  TestFits fits;
  fits.width = 48;
  fits.height = 32;
  fits.values = GradientValues(48, 32, 1, 500, 900);
  fits.texts = {{"OBJECT", "NGC 7000"}, {"DATE-OBS", "2024-08-01T22:00:00"}};
  fits.numbers = {{"EXPTIME", 120}};
  // The spaces and square brackets belong to the file name, so the path must be taken literally on
  // its way to the FITS reader.
  const std::string path = pictures.Join("North America [Ha].fits");
  std::string error;
  ASSERT_TRUE(WriteTestFits(path, fits, error)) << error;
  OpenFrame();

  std::string wildcard;
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), ChooseFileNotingWildcard(&wildcard, path),
                AnswerRecordDialog(wxID_OK));
  // wxWidgets reads the wildcard as pairs of description and patterns separated by bars, so these
  // are two choices: the supported pictures, and all files.
  EXPECT_EQ(wildcard,
            "Pictures (*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff;*.fits;*.fit;*.fts;*.fz)"
            "|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff;*.fits;*.fit;*.fts;*.fz|All files (*.*)|*.*");
  ASSERT_EQ(ListedIds().size(), 1u);

  auto drop = [&] {
    Drop(frame, {path});
    Pump(200);
  };
  wxTEST_DIALOG(drop(), AnswerRecordDialog(wxID_OK));
  ASSERT_EQ(ListedIds().size(), 2u);
  // One row came from the file dialog and one from a drop, and both routes must store the same
  // kind of picture.
  for (int id : ListedIds()) {
    wxImage stored;
    std::string reason;
    ASSERT_TRUE(LoadPictureQuietly(PictureOf(id), stored, reason)) << reason;
    EXPECT_EQ(stored.GetSize(), wxSize(48, 32));
    // Stretched: the linear values would be all but black.
    EXPECT_GT(stored.GetRed(24, 16), 40);
    // A PNG file begins with one non-text byte followed by the letters PNG, so the three
    // characters from offset 1 show that the FITS data was converted and not copied.
    EXPECT_EQ(ReadWholeFile(PictureOf(id)).substr(1, 3), "PNG");
  }
  // The lowest id is the first import. Its catalogue number comes from OBJECT, and the EXPTIME of
  // 120 becomes "Exp 120.0 sec".
  EXPECT_EQ(QueryValue("select catalogNumbers from image order by id limit 1"), "NGC 7000");
  EXPECT_EQ(QueryValue("select exposure from image order by id limit 1"), "Exp 120.0 sec");

  // SHIFT copies the last record; the header gives only the date then.
  ASSERT_EQ(DbExecute("update image set name = 'My America', catalogNumbers = ''"), 0);
  shiftHeld = true;
  wxTEST_DIALOG(drop(), AnswerRecordDialog(wxID_OK, [](ImageImportDialog* dialog) {
                  EXPECT_EQ(dialog->GetControls().name->wxTextCtrl::GetValue(), "My America");
                  EXPECT_EQ(dialog->GetControls().catalogNumbers->wxTextCtrl::GetValue(), "");
                }));
  EXPECT_EQ(ListedIds().size(), 3u);
}

TEST_F(ImageCommands, ABrokenFitsFileIsRefusedAndNothingIsStored) {
  const std::string cut = pictures.Join("cut.fits");
  TestFits fits;
  fits.width = 100;
  fits.height = 100;
  std::string error;
  ASSERT_TRUE(WriteTestFits(cut, fits, error)) << error;
  // 100 x 100 values take 10,000 bytes even at one byte each, so at 4000 bytes the picture data
  // cannot be complete.
  fs::resize_file(cut, 4000);
  const std::string noise = pictures.Join("noise.fz");
  std::ofstream(noise) << std::string(3000, 'x');
  OpenFrame();
  for (const std::string& path : {cut, noise}) {
    // Starts as true so that the false checked below can only have come from the call.
    bool imported = true;
    wxTEST_DIALOG(imported = frame->ImportImageFile(path, false), ExpectNotice("Unable to read that image file!"));
    EXPECT_FALSE(imported) << path;
  }
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
  // Holds whether the Images folder is empty or was never created, since FilesIn gives an empty
  // list for both.
  EXPECT_TRUE(FilesIn(Images()).empty());
}

TEST_F(ImageCommands, APictureWithAPathPast255BytesIsImported) {
  // As every pasted picture has when $TMPDIR is long.
  std::string folder = pictures.Path();
  while (folder.size() < 300) folder += "/" + std::string(60, 'd');
  fs::create_directories(folder);
  // Each pass above added 61 characters, so the whole path exceeds 255 bytes while no single
  // folder name does. The literal is split after \xA4 because the following "b" would otherwise be
  // read as another hexadecimal digit of the escape.
  const std::string path = folder +
                           "/Orion n\xC3\xA4"
                           "bula.png";
  ASSERT_TRUE(WriteTestPicture(PatternPicture(64, 48), path));
  OpenFrame();
  bool imported = false;
  wxTEST_DIALOG(imported = frame->ImportImageFile(path, false), AnswerRecordDialog(wxID_OK));
  EXPECT_TRUE(imported);
  ASSERT_EQ(ListedIds().size(), 1u);
  EXPECT_TRUE(fs::exists(PictureOf(ListedIds()[0])));
}

TEST_F(ImageCommands, CancellingTheFileOrRecordDialogStoresNothing) {
  OpenFrame();
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
  // Here a file has already been chosen when the user backs out, so the chosen picture must not
  // have been copied yet or must be gone again.
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), wxExpectModal<wxFileDialog>(wxString::FromUTF8(Picture())),
                AnswerRecordDialog(wxID_CANCEL));
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
  EXPECT_TRUE(FilesIn(Images()).empty());
}

// With no earlier record to copy from, SHIFT must still lead to an ordinary import whose fields
// are empty.
TEST_F(ImageCommands, ShiftAddOnAnEmptyCatalogueOpensAnEmptyImport) {
  OpenFrame();
  shiftHeld = true;
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), wxExpectModal<wxFileDialog>(wxString::FromUTF8(Picture())),
                AnswerRecordDialog(wxID_CANCEL, [](ImageImportDialog* dialog) {
                  EXPECT_TRUE(dialog->IsImportMode());
                  EXPECT_EQ(dialog->GetControls().type->GetStoredValue(), "");
                  EXPECT_EQ(dialog->GetControls().keywords->GetStoredValue(), "");
                }));
}

TEST_F(ImageCommands, ShiftAddCopiesTheLastRecordIntoANewRow) {
  ASSERT_EQ(InsertListRow({3, "2020-01-01", "Open Cluster", "M 45", "Pleiades", "Tau", "old", 'N'}), 0);
  // Has the higher id but the earlier date, so finding its values in the dialog shows that the
  // last record is picked by id and not by date.
  ASSERT_EQ(InsertListRow({8, "2019-05-05", "Galaxy", "M 31", "Andromeda Galaxy", "And", "wide field", 'Y'}), 0);
  OpenFrame();
  shiftHeld = true;
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_ADD_IMAGE), wxExpectModal<wxFileDialog>(wxString::FromUTF8(Picture())),
                AnswerRecordDialog(wxID_OK, [](ImageImportDialog* dialog) {
                  EXPECT_TRUE(dialog->IsImportMode());
                  EXPECT_EQ(dialog->GetControls().type->GetStoredValue(), "Galaxy");
                  EXPECT_EQ(dialog->GetControls().keywords->GetStoredValue(), "wide field");
                }));
  // The copy gets an id of its own, one above the highest so far, and record 8 remains as the
  // source.
  EXPECT_EQ(QueryValue("select max(id) from image"), "9");
  EXPECT_EQ(QueryValue("select concat(type,'|',name,'|',keywords) from image where id=9"),
            "Galaxy|Andromeda Galaxy|wide field");
  EXPECT_TRUE(fs::exists(PictureOf(9)));
}

TEST_F(ImageCommands, RefusedImportsShowTheirMessageAndStoreNothing) {
  const std::string corrupt = pictures.Join("broken.jpg");
  std::ofstream(corrupt) << "not a picture";
  const std::string text = pictures.Join("notes.txt");
  std::ofstream(text) << "text";
  // The two refusals differ in cause: ".txt" is not a supported ending, while ".jpg" is accepted
  // as a type and fails when the content is read.
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {text, "That is not a supported image file type!"},
      {corrupt, "Unable to read that image file!"},
  };
  OpenFrame();
  for (const auto& c : cases) {
    bool imported = true;
    wxTEST_DIALOG(imported = frame->ImportImageFile(c.path, false), ExpectNotice(c.message));
    EXPECT_FALSE(imported) << c.path;
  }
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
}

TEST_F(ImageCommands, APictureThatCannotBeSavedLeavesNoRowAndNoFile) {
  // A file where the Images folder should be: no picture can go in.
  std::ofstream(Images().string()) << "in the way";
  OpenFrame();
  // The user has already pressed Ok when the save fails, so the notice comes second and no part of
  // the new record may remain.
  wxTEST_DIALOG(frame->ImportImageFile(Picture(), false), AnswerRecordDialog(wxID_OK),
                ExpectNotice("Unable to save image file!"));
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
  EXPECT_EQ(Status(), "0 images in database");
  EXPECT_TRUE(FilesIn(catalogue.DataFolder()).size() > 0);
  // The file in the way must still be a file; the failed save may not replace it with a folder.
  EXPECT_FALSE(fs::is_directory(Images()));
}

TEST_F(ImageCommands, DropsReturnBeforeTheirImportAndTakeOneFileOnly) {
  OpenFrame();
  // The file manager waits for the drop to return: no dialog may open
  // before it has.
  bool dropReturned = false;
  bool dialogShown = false;
  auto drop = [&](wxWindow* target, const std::vector<std::string>& paths) {
    dropReturned = false;
    dialogShown = false;
    Drop(target, paths);
    dropReturned = true;
    // Waits inside the tested expression, because the dialog opens from a later event and the
    // expectations apply only while that expression runs.
    EXPECT_TRUE(WaitFor([&] { return dialogShown; }));
  };
  // Runs while the record dialog is open. A dialog opened from within the drop handler would find
  // dropReturned still false.
  auto answer = [&](ImageImportDialog*) {
    EXPECT_TRUE(dropReturned);
    dialogShown = true;
  };

  ShownBox box;
  // The refusal of two files has to wait as well: right after the drop no box may have been shown,
  // and it appears only once events are processed.
  auto dropTwo = [&] {
    dropReturned = false;
    Drop(frame, {Picture(), Picture()});
    dropReturned = true;
    EXPECT_FALSE(box.shown);
    EXPECT_TRUE(WaitFor([&] { return box.shown; }));
  };
  wxTEST_DIALOG(dropTwo(), RecordMessageBox(&box));
  EXPECT_EQ(box.message, "Please drag and drop one file at a time!");
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");

  // The list and the frame itself are separate drop targets, and both must start an import.
  wxTEST_DIALOG(drop(frame->ImageList(), {Picture()}), AnswerRecordDialog(wxID_OK, answer));
  EXPECT_EQ(ListedIds().size(), 1u);
  wxTEST_DIALOG(drop(frame, {Picture()}), AnswerRecordDialog(wxID_OK, answer));
  EXPECT_EQ(ListedIds().size(), 2u);
}

class ClipboardPaste : public ImageCommands {
 protected:
  void SetUp() override {
    ImageCommands::SetUp();
    // The pasted picture passes through the user's temporary folder.
    const char* previous = getenv("TMPDIR");
    // Copied at once because the following setenv may invalidate the pointer from getenv. `hadTmp`
    // keeps an unset variable apart from an empty one, so TearDown can restore either state
    // exactly.
    savedTmp = previous ? previous : "";
    hadTmp = previous != nullptr;
    setenv("TMPDIR", temporary.Path().c_str(), 1);
  }
  void TearDown() override {
    if (hadTmp) {
      setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    // Empties the clipboard so that a picture put there by one test is not found by the next. It
    // has to be open before it can be cleared.
    if (wxTheClipboard->Open()) {
      wxTheClipboard->Clear();
      wxTheClipboard->Close();
    }
    ImageCommands::TearDown();
  }
  static void PutOnClipboard(const wxImage& image) {
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
    wxTheClipboard->Close();
  }

  TempFolder temporary;
  std::string savedTmp;
  bool hadTmp = false;
};

TEST_F(ClipboardPaste, ThePictureGoesThroughAUniqueFileThatIsRemovedAfterwards) {
  // A planted file of the old fixed name is neither read nor touched.
  std::ofstream(temporary.Join("temp.png")) << "planted";
  PutOnClipboard(PatternPicture(40, 30));
  OpenFrame();
  // Cancel comes first and Ok second, so exactly one row is expected after the loop, while the
  // temporary file must vanish both times.
  for (int answer : {wxID_CANCEL, wxID_OK}) {
    std::vector<std::string> during;
    // The folder is listed while the record dialog is open, the moment at which the pasted file
    // must exist.
    wxTEST_DIALOG(PressButton(frame, MainFrame::ID_PASTE_IMAGE),
                  AnswerRecordDialog(answer, [&](ImageImportDialog*) { during = FilesIn(temporary.Path()); }));
    ASSERT_EQ(during.size(), 2u);
    // The listing has no fixed order, so the pasted file is whichever of the two is not the
    // planted one.
    const std::string pasted = during[0] == "temp.png" ? during[1] : during[0];
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the name has this prefix.
    EXPECT_EQ(pasted.rfind("skyfolio-paste-", 0), 0u) << pasted;
    EXPECT_EQ(fs::path(pasted).extension(), ".png");
    EXPECT_EQ(FilesIn(temporary.Path()), std::vector<std::string>{"temp.png"});
  }
  ASSERT_EQ(ListedIds().size(), 1u);
  wxImage stored;
  std::string reason;
  ASSERT_TRUE(LoadPictureQuietly(PictureOf(ListedIds()[0]), stored, reason)) << reason;
  EXPECT_EQ(stored.GetWidth(), 40);
  // A pasted picture has no source file to be recognised by.
  EXPECT_EQ(QueryValue("select ifnull(sourceHash, 'none') from image"), "none");
  std::ifstream planted(temporary.Join("temp.png"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "planted");
}

TEST_F(ClipboardPaste, ThePastedPictureIsReadableByItsOwnerOnly) {
  PutOnClipboard(PatternPicture(40, 30));
  OpenFrame();
  fs::perms during = fs::perms::unknown;
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_PASTE_IMAGE), AnswerRecordDialog(wxID_CANCEL, [&](ImageImportDialog*) {
                  const std::vector<std::string> files = FilesIn(temporary.Path());
                  // A failed assertion here leaves only the lambda. `during` then keeps its
                  // unknown value and the comparison below fails too.
                  ASSERT_EQ(files.size(), 1u);
                  during = fs::status(temporary.Join(files[0])).permissions();
                }));
  EXPECT_EQ(during, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ClipboardPaste, NothingToPasteOrNowhereToWriteIsReported) {
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("M 42"));  // text, no picture
  wxTheClipboard->Close();
  OpenFrame();
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_PASTE_IMAGE), ExpectNotice("No image data in clipboard!"));

  PutOnClipboard(PatternPicture(10, 10));
  // Set with the frame already open, so the folder must be looked up at the time of the paste.
  // TearDown still restores the user's value, which was saved in SetUp.
  setenv("TMPDIR", temporary.Join("missing").c_str(), 1);
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_PASTE_IMAGE), ExpectNotice("Unable to save image file!"));
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
}

TEST_F(ImageCommands, ActivationViewsTheRowAndShiftEditsIt) {
  ASSERT_EQ(InsertListRow({5, "2021-01-01", "Galaxy", "", "Whirlpool", "CVn", "", 'N'}), 0);
  ASSERT_EQ(InsertListRow({6, "2022-01-01", "Nebula", "", "Lagoon", "Sgr", "", 'N'}), 0);
  OpenFrame();
  Activate();  // nothing selected: nothing happens
  // Rows are listed in date order, so row 1 is the 2022 record with id 6.
  Select(1);
  Activate();
  const std::vector<ImageViewerDialog*> viewers = OpenViewers();
  ImageViewerDialog* viewer = viewers.empty() ? nullptr : viewers.back();
  ASSERT_NE(viewer, nullptr);
  // Activating a row views that record alone, unlike the slideshow, which takes in the whole list.
  ASSERT_EQ(viewer->Ids().Count(), 1);
  EXPECT_EQ(viewer->Ids().IdAt(0), 6);
  viewer->Destroy();
  Pump(50);

  shiftHeld = true;
  wxTEST_DIALOG(Activate(), AnswerRecordDialog(wxID_OK, [](ImageImportDialog* dialog) {
                  EXPECT_FALSE(dialog->IsImportMode());
                  EXPECT_EQ(dialog->GetControls().name->GetValue().utf8_string(), "Lagoon");
                }));
  EXPECT_EQ(frame->SelectedImageId(), 6);  // the edited row stays selected
  EXPECT_FALSE(fs::exists(Images()));      // an edit writes no picture

  // The list still shows the row and keeps it selected, so the activation asks for a record that
  // can no longer be read.
  ASSERT_EQ(ImageDelete(6), 0);  // gone behind the list's back
  wxTEST_DIALOG(Activate(), ExpectNotice("Unable to read image record!"));
}

// Another workstation may delete the row while it is being edited here.
TEST_F(ImageCommands, AnEditOfARowDeletedMeanwhileSaysSoAndStoresNothing) {
  ASSERT_EQ(InsertListRow({6, "2022-01-01", "Nebula", "", "Lagoon", "Sgr", "", 'N'}), 0);
  OpenFrame();
  Select(0);
  shiftHeld = true;
  // The deletion takes place in the check, after the dialog was filled from the record and before
  // Ok tries to store it.
  wxTEST_DIALOG(Activate(), AnswerRecordDialog(wxID_OK, [](ImageImportDialog*) { ASSERT_EQ(ImageDelete(6), 0); }),
                ExpectNotice(kRecordGoneNotice));
  // A count of zero shows that storing the edit did not bring the deleted row back.
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 0);
}

TEST_F(ImageCommands, DeleteAsksAndRemovesTheRowThenItsPicture) {
  InsertPictureRow({7, "2021-01-01", "Galaxy", "", "M 33", "Tri", "", 'N'});
  OpenFrame();
  // Without a selection the command only shows a notice and asks no question.
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_DELETE_IMAGE), ExpectNotice("Please select an image to delete."));
  Select(0);
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_DELETE_IMAGE),
                ExpectQuestion("Are you sure you want to delete this image?", wxID_NO));
  EXPECT_TRUE(fs::exists(PictureOf(7)));
  EXPECT_EQ(ListedIds(), std::vector<int>{7});

  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_DELETE_IMAGE),
                ExpectQuestion("Are you sure you want to delete this image?", wxID_YES));
  EXPECT_FALSE(fs::exists(PictureOf(7)));
  EXPECT_EQ(QueryValue("select count(*) from image"), "0");
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 0);
  EXPECT_EQ(Status(), "0 images in database");
}

TEST_F(ImageCommands, AFailedRowDeleteKeepsThePicture) {
  InsertPictureRow({123456, "2021-01-01", "Galaxy", "", "M 101", "UMa", "", 'N'});
  // The trigger raises an error for every row about to be deleted, so the database refuses the
  // delete although the user has confirmed it.
  ASSERT_EQ(DbExecute("create trigger keep_rows before delete on image for each row "
                      "signal sqlstate '45000' set message_text='kept';"),
            0);
  OpenFrame();
  Select(0);
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_DELETE_IMAGE),
                ExpectQuestion("Are you sure you want to delete this image?", wxID_YES));
  EXPECT_EQ(ListedIds(), std::vector<int>{123456});
  EXPECT_TRUE(fs::exists(Images() / "123456.png"));
}

TEST_F(ImageCommands, AnImportHiddenByTheFilterIsStoredWithoutScrolling) {
  OpenFrame();
  // The filter matches no record, so the imported row cannot appear in the list and there is no
  // row to scroll to.
  frame->NameFilter()->SetStoredValue("no such name");
  frame->RefreshImageList(false);
  bool imported = false;
  wxTEST_DIALOG(imported = frame->ImportImageFile(Picture(), false), AnswerRecordDialog(wxID_OK));
  EXPECT_TRUE(imported);
  EXPECT_EQ(frame->ImageList()->GetItemCount(), 0);
  EXPECT_EQ(QueryValue("select count(*) from image"), "1");
}

TEST_F(ImageCommands, SortThenDeleteRemovesTheSelectedRecordAndItsPicture) {
  InsertPictureRow({1, "2020-01-01", "Galaxy", "", "Sombrero", "Vir", "", 'N'});
  InsertPictureRow({2, "2021-01-01", "Galaxy", "", "Andromeda", "And", "", 'N'});
  InsertPictureRow({3, "2022-01-01", "Galaxy", "", "Messier 81", "UMa", "", 'N'});
  OpenFrame();
  Select(0);  // Sombrero, id 1
  ClickColumn(ImageListModel::kColumnName);
  // By name the order is Andromeda, Messier 81, Sombrero. Row 0 now holds id 2, so a delete that
  // went by the old row number would remove Andromeda instead of the selected Sombrero.
  EXPECT_EQ(ListedIds(), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(frame->SelectedImageId(), 1);  // the selection follows its record
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_DELETE_IMAGE),
                ExpectQuestion("Are you sure you want to delete this image?", wxID_YES));
  EXPECT_EQ(QueryValue("select group_concat(id order by id) from image"), "2,3");
  EXPECT_FALSE(fs::exists(PictureOf(1)));
  EXPECT_TRUE(fs::exists(PictureOf(2)));
  EXPECT_TRUE(fs::exists(PictureOf(3)));
}

TEST_F(ImageCommands, ColumnClicksToggleAndTheStateSurvivesRefreshes) {
  ASSERT_EQ(InsertListRow({9999, "2020-01-01", "Galaxy", "", "Bode", "UMa", "", 'N'}), 0);
  ASSERT_EQ(InsertListRow({10000, "2021-01-01", "Nebula", "", "Crab", "Tau", "", 'N'}), 0);
  ASSERT_EQ(InsertListRow({42, "2019-01-01", "Cluster", "", "Double", "Per", "", 'N'}), 0);
  OpenFrame();
  ClickColumn(-1);  // no column: nothing changes
  EXPECT_EQ(ListedIds(), (std::vector<int>{42, 9999, 10000}));

  // The clicks run in sequence, each starting from the state the one before left: the same column
  // again reverses the direction, and a new column starts ascending. As text "10000" comes before
  // "9999" because '1' sorts before '9', which gives 42, 10000, 9999 for ascending ids.
  const struct {
    int column;
    bool ascending;
    std::vector<int> order;
  } clicks[] = {
      // The state starts as Id ascending, so the first click on Id descends;
      // ids sort as the text shown ("0042", "9999", "10000").
      {ImageListModel::kColumnId, false, {9999, 10000, 42}},  {ImageListModel::kColumnId, true, {42, 10000, 9999}},
      {ImageListModel::kColumnName, true, {9999, 10000, 42}}, {ImageListModel::kColumnName, false, {42, 10000, 9999}},
      {ImageListModel::kColumnDate, true, {42, 9999, 10000}},
  };
  for (const auto& click : clicks) {
    ClickColumn(click.column);
    EXPECT_EQ(frame->SortColumn(), click.column);
    EXPECT_EQ(frame->SortAscending(), click.ascending);
    EXPECT_EQ(ListedIds(), click.order) << "column " << click.column;
  }

  ClickColumn(ImageListModel::kColumnName);
  ClickColumn(ImageListModel::kColumnName);  // Name descending
  // A refresh reloads the rows in date order but keeps the remembered column and direction. Until
  // the next click the order shown and the sort state therefore disagree.
  frame->RefreshImageList(false);
  EXPECT_EQ(ListedIds(), (std::vector<int>{42, 9999, 10000}));  // back in date order
  EXPECT_EQ(frame->SortColumn(), ImageListModel::kColumnName);
  EXPECT_FALSE(frame->SortAscending());
  // The remembered state was Name descending, so this click turns to ascending: Bode, Crab,
  // Double.
  ClickColumn(ImageListModel::kColumnName);  // continues the toggle
  EXPECT_TRUE(frame->SortAscending());
  EXPECT_EQ(ListedIds(), (std::vector<int>{9999, 10000, 42}));

  // The slideshow follows the order shown.
  PressButton(frame, MainFrame::ID_SLIDESHOW);
  const std::vector<ImageViewerDialog*> viewers = OpenViewers();
  ImageViewerDialog* viewer = viewers.empty() ? nullptr : viewers.back();
  ASSERT_NE(viewer, nullptr);
  std::vector<int> shown;
  for (int n = 0; n < viewer->Ids().Count(); ++n) shown.push_back(viewer->Ids().IdAt(n));
  // This is the name order of the list, not the date order that a fresh load would give (42, 9999,
  // 10000).
  EXPECT_EQ(shown, (std::vector<int>{9999, 10000, 42}));
}

}  // namespace
