// Thumbnail files made, read and made again, the background pass over a
// folder of pictures and the cache of decoded thumbnails. Pictures only: no
// catalogue is needed, since the pass works from the picture files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/folders.h"
#include "controls/picture_tools.h"
#include "support/gui_test.h"
#include "support/temp_folder.h"
#include "support/test_pictures.h"
#include "thumbs/thumbnail_cache.h"
#include "thumbs/thumbnail_folder.h"
#include "thumbs/thumbnail_maker.h"
#include "thumbs/thumbnail_pass.h"
#include "thumbs/thumbnails.h"

namespace fs = std::filesystem;

namespace {

// Names in sorted order, since a directory iterator promises none and the tests compare whole
// lists. Subfolders are listed too. A folder that cannot be opened gives an empty list, because
// the error code overloads are used in place of the throwing ones.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    names.insert(entry->path().filename().string());
  }
  return {names.begin(), names.end()};
}

// Makes the parent folder first, so that a test can plant a thumbnail before anything else has
// created the thumbnail folder.
void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test a data folder of its own and turns picture ids into the paths of the picture and
// its thumbnail there, through the same path functions the program uses.
class ThumbnailFiles : public ::testing::Test {
 protected:
  std::string PictureOf(int id) const { return ImageFilePath(data.Path(), id); }
  std::string ThumbnailOf(int id) const { return ThumbnailFilePath(data.Path(), id); }
  void StorePicture(int id, const wxImage& picture) {
    fs::create_directories(fs::path(PictureOf(id)).parent_path());
    ASSERT_TRUE(WriteTestPicture(picture, PictureOf(id)));
  }
  // As an import writes them: the picture with its thumbnail.
  bool Store(int id, wxImage picture, std::string& reason) {
    // Only the picture's folder is made here; the thumbnail folder is left to
    // WritePictureWithThumbnail, and the tests that look for the file afterwards depend on that.
    fs::create_directories(fs::path(PictureOf(id)).parent_path());
    return WritePictureWithThumbnail(picture, PictureOf(id), ThumbnailOf(id), reason);
  }
  wxImage ReadBack(int id) const {
    wxImage image;
    // A failed read is recorded but does not end the test, so the caller may get an invalid image
    // back.
    EXPECT_EQ(ReadThumbnail(ThumbnailOf(id), image), ThumbnailRead::kRead);
    return image;
  }

  TempFolder data;
};

TEST_F(ThumbnailFiles, AThumbnailIs320OnItsLongerSideWithTransparencyOnTheGrey) {
  wxImage made = MakeThumbnail(PatternPicture(640, 480));
  EXPECT_EQ(SizeOf(made), (PixelSize{320, 240}));
  EXPECT_FALSE(made.HasAlpha());

  // Red under an alpha of 0 everywhere. Were the alpha plane merely dropped, the thumbnail would
  // come out red; laid on the grey, each channel is 80.
  wxImage clear(400, 100);
  clear.SetRGB(wxRect(0, 0, 400, 100), 255, 0, 0);
  clear.InitAlpha();
  std::fill(clear.GetAlpha(), clear.GetAlpha() + 400 * 100, 0);
  made = MakeThumbnail(clear);
  ASSERT_EQ(SizeOf(made), (PixelSize{320, 80}));
  EXPECT_EQ(wxColour(made.GetRed(10, 10), made.GetGreen(10, 10), made.GetBlue(10, 10)), wxColour(80, 80, 80));
}

TEST_F(ThumbnailFiles, APictureIsWrittenWithItsThumbnailAndNothingElse) {
  wxImage picture = StarField(1200, 800);
  std::string reason;
  ASSERT_TRUE(Store(42, picture, reason)) << reason;
  // Comparing the complete listing also shows that no temporary file is left behind by the
  // writing.
  EXPECT_EQ(FilesIn(fs::path(data.Path()) / "Images"), (std::vector<std::string>{".thumbnails", "00042.png"}));
  EXPECT_EQ(FilesIn(ThumbnailFolderPath(data.Path())), std::vector<std::string>{"00042.jpg"});
  const wxImage thumbnail = ReadBack(42);
  // 800 × 320 / 1200 = 213.3, rounded to 213.
  EXPECT_EQ(SizeOf(thumbnail), (PixelSize{320, 213}));
  // A JPEG: its first bytes say so.
  EXPECT_EQ(ReadWholeFile(ThumbnailOf(42)).substr(0, 2), "\xFF\xD8");
}

TEST_F(ThumbnailFiles, APictureThatCannotBeWrittenLeavesNoThumbnail) {
  wxImage picture = PatternPicture(64, 48);
  std::string reason;
  // Stands in for the PNG writer, so that a full disk can be played without filling one. Its
  // reason must reach the caller unchanged.
  PngSaver failing = [](wxImage&, const std::string&, std::string& why) {
    why = "disk full";
    return false;
  };
  EXPECT_FALSE(WritePictureWithThumbnail(picture, PictureOf(7), ThumbnailOf(7), reason, failing));
  EXPECT_EQ(reason, "disk full");
  EXPECT_FALSE(fs::exists(ThumbnailOf(7)));
}

TEST_F(ThumbnailFiles, ABrokenThumbnailIsToldApartFromAMissingOne) {
  wxImage picture = PatternPicture(300, 200);
  std::string reason;
  ASSERT_TRUE(Store(1, picture, reason));
  // The bytes of a thumbnail known to be readable; the first case proves that copying them keeps
  // them so, which makes the failure of the half-length copy meaningful.
  const std::string whole = ReadWholeFile(ThumbnailOf(1));
  const struct {
    const char* what;
    std::string bytes;
    ThumbnailRead read;
  } cases[] = {
      {"whole", whole, ThumbnailRead::kRead},
      {"cut short", whole.substr(0, whole.size() / 2), ThumbnailRead::kBroken},
      {"empty", "", ThumbnailRead::kBroken},
      {"not a JPEG", "GIF89a and so on", ThumbnailRead::kBroken},
      // Both markers, nothing sensible between them.
      {"markers only", std::string("\xFF\xD8garbage\xFF\xD9", 11), ThumbnailRead::kBroken},
  };
  for (const auto& c : cases) {
    // The same file is overwritten each time, and opening it for output empties it first, so no
    // bytes of a longer case remain behind a shorter one.
    WriteBytes(ThumbnailOf(2), c.bytes);
    wxImage image;
    EXPECT_EQ(ReadThumbnail(ThumbnailOf(2), image), c.read) << c.what;
    // A broken file must leave the image invalid, so that no caller can draw a half-decoded
    // picture.
    EXPECT_EQ(image.IsOk(), c.read == ThumbnailRead::kRead) << c.what;
  }
  // Nothing was ever written for id 3, which must be told as missing and not as broken.
  wxImage image;
  EXPECT_EQ(ReadThumbnail(ThumbnailOf(3), image), ThumbnailRead::kMissing);
}

TEST_F(ThumbnailFiles, ThumbnailsWithoutAPictureAndUnfinishedOnesAreRemoved) {
  StorePicture(1, PatternPicture(10, 10));
  // Only the first has a picture. The second is an orphan and the third an unfinished write, which
  // makes the two removals; the last does not have a thumbnail's name and is left alone.
  for (const char* name : {"00001.jpg", "00002.jpg", ".00003.jpg.partial-abcdef", "notes.txt"}) {
    WriteBytes(fs::path(ThumbnailFolderPath(data.Path())) / name, "x");
  }
  EXPECT_EQ(RemoveThumbnailsWithoutPicture(data.Path(), PictureIdsIn(data.Path())), 2);
  EXPECT_EQ(FilesIn(ThumbnailFolderPath(data.Path())), (std::vector<std::string>{"00001.jpg", "notes.txt"}));
}

// What a pass told the window's thread.
struct PassReport {
  std::vector<long> progress;
  std::vector<int> made;
  // The pass reports how many are left, so a last report of 0 means finished. No report yet does
  // not count as done, or a wait would end before the pass had begun.
  bool Done() const { return !progress.empty() && progress.back() == 0; }
};

// Called before Start, so that the first count, which the tests check, is not missed.
void Listen(ThumbnailPass& pass, PassReport& report) {
  pass.SetProgressHandler([&report](long left) { report.progress.push_back(left); });
  pass.SetMadeHandler([&report](int id) { report.made.push_back(id); });
}

TEST_F(ThumbnailFiles, ThePassMakesTheMissingThumbnailsNewestFirstAndMarksAnUnreadablePictureOnce) {
  // An older catalogue: pictures 3, 5 and 9 without thumbnails, 6 with one,
  // 8 an unreadable file; rows without a picture have no file at all.
  for (int id : {3, 5, 6, 9}) StorePicture(id, StarField(400, 300, static_cast<unsigned>(id)));
  WriteBytes(PictureOf(8), "not a picture");
  // Not a JPEG at all: the pass goes by whether the file is there and does not look inside, or
  // this text would be replaced.
  WriteBytes(ThumbnailOf(6), "kept as it is");
  {
    ThumbnailPass pass(data.Path());
    PassReport report;
    Listen(pass, report);
    pass.Start();
    ASSERT_TRUE(WaitFor([&] { return report.Done(); }, 20000));
    // Pictures 3, 5, 8 and 9 are waiting. The unreadable 8 is counted, since nobody knows yet that
    // it cannot be read.
    EXPECT_EQ(report.progress.front(), 4);
    // Picture 8 has its turn between 9 and 5 but yields no thumbnail, so it is not reported as
    // made.
    EXPECT_EQ(report.made, (std::vector<int>{9, 5, 3}));
  }
  for (int id : {3, 5, 9}) EXPECT_EQ(SizeOf(ReadBack(id)), (PixelSize{320, 240})) << id;
  EXPECT_EQ(ReadWholeFile(ThumbnailOf(6)), "kept as it is");
  EXPECT_FALSE(fs::exists(ThumbnailOf(8)));
  EXPECT_EQ(ReadWholeFile(UnreadablePicturesPath(data.Path())), "8\n");

  // The next start finds nothing to do: the unreadable one is not tried again.
  const auto marked = fs::last_write_time(UnreadablePicturesPath(data.Path()));
  // A new object on the same folder knows only what is on disk, as after a restart of the program.
  ThumbnailPass again(data.Path());
  PassReport report;
  Listen(again, report);
  again.Start();
  // Waits for any report, not for a final 0, so that a wrong first count shows up in the check
  // below.
  ASSERT_TRUE(WaitFor([&] { return !report.progress.empty(); }, 20000));
  EXPECT_EQ(report.progress, std::vector<long>{0});
  EXPECT_TRUE(report.made.empty());
  // An unchanged time shows that the list of unreadable pictures was not written again.
  EXPECT_EQ(fs::last_write_time(UnreadablePicturesPath(data.Path())), marked);
}

TEST_F(ThumbnailFiles, ThePassStopsWhenItsOwnerGoes) {
  // Twenty large pictures are meant to outlast the 50 milliseconds allowed below, so that the pass
  // is destroyed in the middle of its work.
  for (int id = 1; id <= 20; ++id) StorePicture(id, PatternPicture(1000, 800));
  {
    ThumbnailPass pass(data.Path());
    pass.Start();
    Pump(50);
  }
  // Gone at once, without finishing the rest.
  EXPECT_LT(ThumbnailIdsIn(data.Path()).size(), 20u);
}

TEST_F(ThumbnailFiles, TheCacheDecodesOnItsThreadAndTellsTheWindow) {
  wxImage picture = PatternPicture(640, 320);
  std::string reason;
  ASSERT_TRUE(Store(4, picture, reason));
  ThumbnailCache cache(data.Path());
  std::vector<int> ready;
  cache.SetReadyHandler([&](int id) { ready.push_back(id); });
  std::vector<int> alsoReady;
  const int token = cache.AddReadyHandler([&](int id) { alsoReady.push_back(id); });
  // A thumbnail not yet in memory gives null at once and is queued for decoding; the caller is
  // told through the ready handlers when to ask again.
  EXPECT_EQ(cache.Find(4), nullptr);
  EXPECT_EQ(cache.Find(4), nullptr);  // asked once only
  EXPECT_EQ(cache.Find(5), nullptr);  // no thumbnail file
  ASSERT_TRUE(WaitFor([&] { return cache.Pending() == 0; }));
  // One call for id 4 despite two requests, and none for id 5, which has no file to show.
  EXPECT_EQ(ready, std::vector<int>{4});
  EXPECT_EQ(alsoReady, std::vector<int>{4});
  const wxImage* found = cache.Find(4);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SizeOf(*found), (PixelSize{320, 160}));
  // Three bytes a pixel, so 320 × 160 × 3 = 153600.
  EXPECT_EQ(cache.BytesHeld(), 320u * 160u * 3u);
  // That a file is missing is remembered, so the next Find(5) queues no work and Pending stays at
  // 0.
  EXPECT_TRUE(cache.KnownMissing(5));
  EXPECT_EQ(cache.Find(5), nullptr);
  EXPECT_EQ(cache.Pending(), 0u);

  // Removed before Forget, so that the notice Forget sends reaches the main handler alone: one
  // list grows to two entries and the other keeps its one.
  cache.RemoveReadyHandler(token);
  cache.Forget(4);
  EXPECT_EQ(cache.BytesHeld(), 0u);
  EXPECT_EQ(ready, (std::vector<int>{4, 4}));  // told it changed
  EXPECT_EQ(alsoReady, std::vector<int>{4});
}

TEST_F(ThumbnailFiles, TheCacheHoldsNoMoreThanItsBudget) {
  for (int id = 1; id <= 6; ++id) {
    wxImage picture = PatternPicture(320, 200);
    std::string reason;
    ASSERT_TRUE(Store(id, picture, reason));
  }
  // The size of one decoded thumbnail, 192000 bytes; pictures of 320 × 200 are already within the
  // limit and keep their size.
  const std::size_t one = 320u * 200u * 3u;
  ThumbnailCache cache(data.Path(), 3 * one);
  for (int id = 1; id <= 6; ++id) {
    // Waiting after each request fixes the order of arrival, and with it the order of removal:
    // with room for three, 4 pushes out 1, 5 pushes out 2 and 6 pushes out 3.
    cache.Find(id);
    ASSERT_TRUE(WaitFor([&] { return cache.Pending() == 0; }));
    EXPECT_LE(cache.BytesHeld(), 3 * one);
  }
  EXPECT_EQ(cache.BytesHeld(), 3 * one);
  // The least recently used went first.
  EXPECT_NE(cache.Find(6), nullptr);
  EXPECT_NE(cache.Find(4), nullptr);
  // Asked last, because a miss queues another decode, which could push out one of the thumbnails
  // checked above.
  EXPECT_EQ(cache.Find(1), nullptr);
}

TEST_F(ThumbnailFiles, ABrokenThumbnailIsNeverShownAndIsMadeAgain) {
  StorePicture(12, PatternPicture(800, 400));
  // Begins as a JPEG does and then breaks off, so it takes an attempt at decoding, not a look at
  // the first bytes, to find it broken.
  WriteBytes(ThumbnailOf(12), std::string("\xFF\xD8\xFF\xE0 cut", 8));
  // The test starts no pass itself: asking the cache for the thumbnail has to be enough to set the
  // repair going.
  CatalogueThumbnails thumbnails(data.Path());
  ThumbnailCache& cache = thumbnails.Cache();
  // Keeps each answer Find gave, so that an image handed out too early is caught even if a later
  // answer is right.
  std::vector<const wxImage*> shown;
  bool ready = false;
  cache.SetReadyHandler([&](int id) {
    if (id == 12) ready = true;
  });
  shown.push_back(cache.Find(12));
  // Read, found broken, deleted, made again from the picture, read again.
  ASSERT_TRUE(WaitFor(
      [&] {
        // Asks again only after the cache has announced id 12, as a window would.
        if (!ready) return false;
        const wxImage* found = cache.Find(12);
        shown.push_back(found);
        return found != nullptr;
      },
      20000));
  // Every answer but the last must be null. The last is the remade thumbnail, 800 × 400 shrunk to
  // 320 × 160.
  for (std::size_t n = 0; n + 1 < shown.size(); ++n) EXPECT_EQ(shown[n], nullptr);
  EXPECT_EQ(SizeOf(*shown.back()), (PixelSize{320, 160}));
  // The file on disk is sound again too, not just the copy in memory.
  EXPECT_EQ(SizeOf(ReadBack(12)), (PixelSize{320, 160}));
}

}  // namespace
