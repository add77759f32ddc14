/*
 * Checks loading, turning, scaling and saving of real picture files in temporary folders. Loading
 * runs both directly and through PendingPicture, and must give the same results without a word in
 * the toolkit's log. Turned pictures are compared with the same steps done one by one. Saving is
 * judged by what is in the folder afterwards: one whole file with the right permissions after
 * success, and nothing after failure.
 */
#include "controls/picture_tools.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <wx/log.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/gui_test.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"

namespace fs = std::filesystem;

namespace {

/// Counts what reaches the toolkit's log, where a pop-up would come from.
class CountingLog : public wxLog {
 public:
  int messages = 0;

 protected:
  // Replaces the output as well as counting it, so no message gets any further.
  void DoLogTextAtLevel(wxLogLevel, const wxString&) override { ++messages; }
};

bool SamePixels(const wxImage& a, const wxImage& b) {
  // The sizes must agree before the data is compared, as the comparison reads as many bytes from
  // the second picture as the first one has. Three bytes make a pixel; transparency is not
  // compared.
  if (SizeOf(a) != SizeOf(b)) return false;
  return std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A folder is listed in no particular order, so the names are sorted to be comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PictureTools, UnreadablePicturesFailQuietlyWithAReason) {
  TempFolder folder;
  ASSERT_TRUE(WriteTestPicture(PatternPicture(8, 6), folder.Join("good.png")));
  {
    std::ifstream in(folder.Join("good.png"), std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half of a valid file still starts like a picture, so loading fails only part-way through.
    std::ofstream(folder.Join("truncated.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  std::ofstream(folder.Join("text.png")) << "not a picture\n";
  // Opening the stream is enough to create a file of zero bytes.
  std::ofstream(folder.Join("empty.jpg"));

  // Read here, and on a worker while this thread goes on: the same results,
  // and the worker's complaints are its own, never flushed to this thread's
  // log later.
  using Loader = std::function<bool(const std::string&, wxImage&, std::string&)>;
  const std::vector<std::pair<const char*, Loader>> loaders = {
      {"here", LoadPictureQuietly},
      {"on a worker",
       [](const std::string& path, wxImage& image, std::string& reason) {
         PendingPicture pending(path);
         return pending.Take(image, reason);
       }},
  };
  CountingLog log;
  // The log lives on this test's stack, so the previous target has to be put back before the test
  // ends.
  wxLog* previous = wxLog::SetActiveTarget(&log);
  std::vector<std::string> reasons;
  for (const auto& [where, load] : loaders) {
    for (const char* name : {"truncated.png", "text.png", "empty.jpg", "missing.png"}) {
      wxImage image;
      std::string reason;
      EXPECT_FALSE(load(folder.Join(name), image, reason)) << name << " " << where;
      EXPECT_FALSE(image.IsOk()) << name << " " << where;
      EXPECT_NE(reason.find(name), std::string::npos) << reason;
      reasons.push_back(reason);
    }
    wxImage image;
    std::string reason;
    EXPECT_TRUE(load(folder.Join("good.png"), image, reason)) << reason;
    EXPECT_TRUE(SamePixels(image, PatternPicture(8, 6))) << where;
  }
  // The toolkit may hold messages back, so they are flushed to the counting log before it is
  // detached; otherwise the count could miss them.
  wxLog::FlushActive();
  wxLog::SetActiveTarget(previous);

  EXPECT_EQ(log.messages, 0);
  // Each loader adds one reason for each of the four bad files: the first four were read here, the
  // rest on the worker. The number has to follow the list of names above.
  const std::vector<std::string> here(reasons.begin(), reasons.begin() + 4);
  EXPECT_EQ(std::vector<std::string>(reasons.begin() + 4, reasons.end()), here);
}

TEST(PictureTools, APendingPictureIsTakenOnce) {
  TempFolder folder;
  ASSERT_TRUE(WriteTestPicture(PatternPicture(8, 6), folder.Join("good.png")));
  PendingPicture pending(folder.Join("good.png"));
  wxImage image;
  std::string reason;
  ASSERT_TRUE(pending.Take(image, reason)) << reason;
  EXPECT_FALSE(pending.Take(image, reason));
  // The image was valid after the first call, so this shows that a failed one clears it.
  EXPECT_FALSE(image.IsOk());
}

TEST(PictureTools, OrientationMatchesTheOperationsInOrder) {
  // Unequal sides make a missing or surplus quarter turn show in the size.
  const wxImage source = PatternPicture(5, 3);
  for (const std::string steps : {"R", "M", "F", "MR", "RM", "RF", "FRM", "RRR", "MFR"}) {
    Orientation orientation;
    wxImage stepped = source;
    for (char step : steps) {
      // The comma keeps both actions under the one condition, so the orientation and the pixels
      // always take the same step.
      if (step == 'R') orientation.RotateClockwise(), stepped = RotateQuarter(stepped);
      if (step == 'M') orientation.Mirror(), stepped = MirrorPicture(stepped);
      if (step == 'F') orientation.Flip(), stepped = FlipPicture(stepped);
    }
    wxImage composed = ApplyOrientation(source, orientation);
    EXPECT_TRUE(SamePixels(composed, stepped)) << steps;
    EXPECT_EQ(SizeOf(composed), orientation.Apply(SizeOf(source))) << steps;
  }
  // A quarter turn clockwise puts the bottom-left corner at the top left.
  wxImage turned = RotateQuarter(source);
  // The source is 3 rows high, so its bottom-left pixel is at (0, 2).
  EXPECT_EQ(wxColour(turned.GetRed(0, 0), turned.GetGreen(0, 0), turned.GetBlue(0, 0)), PatternPixel(0, 2));
}

TEST(PictureTools, ScaleToFitKeepsProportions) {
  // The ratios are 0.5 and 0.75; the smaller one gives 30 x 20.
  wxImage scaled = ScaleToFit(PatternPicture(60, 40), {30, 30});
  EXPECT_EQ(SizeOf(scaled), (PixelSize{30, 20}));
  EXPECT_FALSE(ScaleToFit(wxImage(), {30, 30}).IsOk());
  EXPECT_FALSE(ScaleToFit(PatternPicture(6, 4), {0, 30}).IsOk());
}

TEST(PictureTools, SavedPictureAppearsWholeUnderItsNameOnly) {
  TempFolder folder;
  const std::string path = folder.Join("00042.png");
  wxImage picture = PatternPicture(64, 48);
  std::string reason;
  ASSERT_TRUE(SavePngAtomically(picture, path, reason)) << reason;
  // Listing the whole folder also catches a temporary file left next to the picture.
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"00042.png"});
  wxImage back;
  ASSERT_TRUE(LoadPictureQuietly(path, back, reason)) << reason;
  EXPECT_TRUE(SamePixels(back, PatternPicture(64, 48)));

  // Replacing an existing picture leaves one complete file.
  wxImage other = PatternPicture(10, 10);
  ASSERT_TRUE(SavePngAtomically(other, path, reason)) << reason;
  ASSERT_TRUE(LoadPictureQuietly(path, back, reason)) << reason;
  EXPECT_EQ(SizeOf(back), (PixelSize{10, 10}));
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"00042.png"});
  // No permission was passed in, so this checks the default: others may read the picture.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(PictureTools, TheSavedFileHasThePermissionAskedForNotTheReplacedOnes) {
  const struct {
    unsigned replaced;
    unsigned asked;
    fs::perms expected;
  } cases[] = {
      // A pasted picture's file, made owner-only, must stay so when the
      // picture is written over it.
      {kOwnerOnlyMode, kOwnerOnlyMode, fs::perms::owner_read | fs::perms::owner_write},
      {kSharedPictureMode, kOwnerOnlyMode, fs::perms::owner_read | fs::perms::owner_write},
      {kOwnerOnlyMode, kSharedPictureMode,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string path = folder.Join("picture.png");
    std::ofstream(path) << "old";
    // Set explicitly, because the permissions of a new file depend on the process's mask.
    fs::permissions(path, static_cast<fs::perms>(c.replaced));
    wxImage picture = PatternPicture(8, 8);
    std::string reason;
    ASSERT_TRUE(SavePngAtomically(picture, path, reason, c.asked)) << reason;
    EXPECT_EQ(fs::status(path).permissions(), c.expected) << std::oct << c.replaced << " " << c.asked;
  }
}

TEST(PictureTools, FailedSaveLeavesNothingBehind) {
  TempFolder folder;
  // The picture must take more than 1024 bytes as a PNG, or the save under the limit below would
  // succeed.
  wxImage picture = StarField(300, 200);
  std::string reason;
  EXPECT_FALSE(SavePngAtomically(picture, folder.Join("missing folder/00001.png"), reason));
  EXPECT_NE(reason.find("00001.png"), std::string::npos) << reason;

  // A disk that fills up part-way through the write: files may not grow
  // past 1 kB for a moment.
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Writing past the size limit raises this signal, which ends the process by default. Once it is
  // ignored, the write fails with an error that the save can report.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = previous;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be restored without
  // special rights.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = SavePngAtomically(picture, folder.Join("00002.png"), reason);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  // Checked only after the limit and the signal handler are restored, so that a failure report is
  // not cut off by them.
  EXPECT_FALSE(saved);
  EXPECT_NE(reason.find("00002.png"), std::string::npos) << reason;
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

}  // namespace
