/*
 * Follows a picture from its database record through the background solver to the status line, the
 * filled record and the edit dialog. The first test checks the status texts alone; the second
 * renders real stars to a file, queues the record and lets the window's loop run until the solved
 * callback arrives. The last one stores a hand-made solution, so it needs no solver. The database
 * tests run the update script before they insert images or save solutions.
 */
#include "solve/picture_solving.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>

#include "base/folders.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "db/sql_text.h"
#include "db/update_script.h"
#include "record/image_import_dialog.h"
#include "solve/sky_index_stars.h"
#include "solve/solution_store.h"
#include "support/gui_test.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"
#include "support/test_pictures.h"

TEST(SolvingProgress, TheStatusLineSaysWhatIsLeft) {
  EXPECT_EQ(SolvingProgressText(0, 0), "");
  EXPECT_EQ(SolvingProgressText(0, 1), "1 picture to solve");
  EXPECT_EQ(SolvingProgressText(0, 3), "3 pictures to solve");
  // The second number includes the picture being solved, so 4 leaves 3 waiting. A first number of
  // 0 means that none is being solved yet.
  EXPECT_EQ(SolvingProgressText(42, 1), "Solving picture 42");
  EXPECT_EQ(SolvingProgressText(42, 4), "Solving picture 42 (3 more waiting)");
}

// A picture of M 42 solved in the background: the window's loop runs on
// meanwhile, the status line follows the queue, and the record gains the
// numbers and constellation it lacked.
TEST(PictureSolving, SolvesInTheBackgroundAndFillsTheRecord) {
  if (!SolverAndIndexInstalled()) GTEST_SKIP() << "astrometry.net is not installed";
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  ASSERT_EQ(RunUpdateScript(SKYFOLIO_SHIPPED_UPDATE_SCRIPT), 0);
  ObjectCatalogue objects(SKYFOLIO_OBJECT_CATALOGUE);
  ASSERT_EQ(objects.Load(), 0);
  const SkyObject* m42 = objects.Lookup("M 42");
  ASSERT_TRUE(m42);

  ImageRecord record = SampleImage();
  record.catalogNumbers = "";
  record.constellation = "";
  // The insert comes before the picture is written, because the file's path is built from the
  // record's id.
  ASSERT_EQ(ImageInsert(record), 0);
  // At 8 arc-seconds per pixel the picture covers 400' × 267', wide enough to hold M 43 beside M
  // 42.
  const TanWcs wcs = WcsForPointing(m42->rightAscension, m42->declination, 8.0, 20, -1, 3000, 2000);
  wxImage picture = RenderedSky(3000, 2000, StarsOnPicture(wcs));
  std::filesystem::create_directories(
      std::filesystem::path(ImageFilePath(catalogue.DataFolder(), record.id)).parent_path());
  ASSERT_TRUE(WriteTestPicture(picture, ImageFilePath(catalogue.DataFolder(), record.id)));

  auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
  std::vector<wxString> progress;
  int solvedImage = 0;
  {
    // The inner block ends the solving object's life before its owner frame is destroyed. The
    // callbacks write to progress and solvedImage by reference, so both are declared outside it.
    PictureSolving solving(
        frame, catalogue.DataFolder(), objects,
        [&](const wxString& text) {
          // Repeated reports of the same text are kept once, so the list holds only the changes.
          if (progress.empty() || progress.back() != text) progress.push_back(text);
        },
        [&](int id) { solvedImage = id; });
    ASSERT_TRUE(solving.Installed());
    EXPECT_TRUE(solving.FieldsKept());
    EXPECT_EQ(solving.MenuLabel(), "Solve picture");
    solving.Solve(record.id);
    EXPECT_TRUE(solving.Busy());
    // The loop keeps turning while the solver works.
    long turns = 0;
    // The predicate runs once per turn of the wait. If solving blocked the window's thread, few
    // turns would be counted before the callback set solvedImage.
    ASSERT_TRUE(WaitFor(
        [&] {
          ++turns;
          return solvedImage != 0;
        },
        120'000));
    EXPECT_GT(turns, 50);
    EXPECT_FALSE(solving.Busy());
  }
  frame->Destroy();
  EXPECT_EQ(solvedImage, record.id);
  ASSERT_FALSE(progress.empty());
  EXPECT_NE(std::find(progress.begin(), progress.end(), wxString::Format("Solving picture %d", record.id)),
            progress.end());
  // With the queue empty again the last text is the empty one, as SolvingProgressText(0, 0) gives.
  EXPECT_EQ(progress.back(), "");
  EXPECT_EQ(
      QueryValue(FormatSql("select concat(catalogNumbers,'|',constellation) from image where id=%d", {record.id})),
      "M 42, NGC 1976|Ori");
  PlateSolution stored;
  ASSERT_EQ(SolutionSelect(record.id, stored), 0);
  EXPECT_NEAR(stored.arcsecPerPixel, 8.0, 0.08);
  const std::vector<std::string> inField = FieldObjectDesignations(record.id);
  // Stored designations have no space, unlike the displayed "NGC 1982".
  EXPECT_NE(std::find(inField.begin(), inField.end(), "NGC1982"), inField.end());
}

// In edit mode the record dialog shows where a solved picture points, for
// reading only; a picture without a solution shows nothing of the kind.
TEST(PictureSolving, TheRecordDialogShowsTheSolution) {
  TempCatalogue catalogue;
  ASSERT_TRUE(catalogue.Connected());
  ASSERT_EQ(RunUpdateScript(SKYFOLIO_SHIPPED_UPDATE_SCRIPT), 0);
  ImageRecord record = SampleImage();
  ASSERT_EQ(ImageInsert(record), 0);
  ImageRecord unsolved = SampleImage();
  ASSERT_EQ(ImageInsert(unsolved), 0);
  PlateSolution solution;
  solution.wcs = WcsForPointing(83.8221, -5.3911, 2.0, 30, -1, 6000, 4000);
  solution.rightAscension = 83.8221;
  solution.declination = -5.3911;
  solution.arcsecPerPixel = 2.0;
  // 200.04 and 133.36 are shown below with one decimal, as 200.0 and 133.4. The right ascension
  // 83.8221 / 15 is 5.58814 hours, which is 5h 35m 17.3s.
  solution.fieldWidth = 200.04;
  solution.fieldHeight = 133.36;
  const std::string file = WcsHeaderFile(solution.wcs);
  // The header file is one run of 80-character cards without line breaks; the solution keeps one
  // card per line.
  for (std::size_t card = 0; card < file.size(); card += 80) solution.wcsHeader += file.substr(card, 80) + "\n";
  ASSERT_EQ(SolutionSave(record.id, solution, {}, nullptr), 0);
  EXPECT_EQ(SolutionSummary(solution),
            "RA 5h 35m 17.3s, Dec -5\u00b0 23\u2032 28\u2033, field 200.0\u2032 \u00d7 133.4\u2032");

  {
    // The record was not changed by SolutionSave, so the dialog has to find the solution through
    // the record's id.
    ImageImportDialog dialog(nullptr, &record);
    // The cast gives null both when no window has this name and when it is not a text control.
    auto* shown = dynamic_cast<wxTextCtrl*>(dialog.FindWindow("solution"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetValue().utf8_string(), SolutionSummary(solution));
    EXPECT_FALSE(shown->IsEditable());
  }
  {
    ImageImportDialog dialog(nullptr, &unsolved);
    // The control is left out altogether, not shown empty.
    EXPECT_EQ(dialog.FindWindow("solution"), nullptr);
  }
}
