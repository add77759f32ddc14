/*
 * Exercises the disk side of the image catalogue: storing a row with its picture, deleting
 * pictures, tidying the Images folder, reading ids out of picture names and creating unique files.
 * The catalogue tests share a fixture that gives them a database connection and a data folder, and
 * they check both, since a row and its file must appear and vanish together. Picture writers are
 * lambdas, so a test decides whether a write succeeds and can look at the database in the middle
 * of a store. Short texts serve as file contents, which tells a moved file from one that was
 * overwritten.
 */
#include "main/image_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/folders.h"
#include "controls/picture_rules.h"
#include "db/catalogue_db.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The folder must exist before the call: a stream creates no folders, and a failed open is not
// reported here.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A missing file reads as an empty string, so a match with a non-empty text also proves that the
// file exists.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string RowCount() { return QueryValue("select count(*) from image"); }

// Googletest builds a new fixture object for each test, and with it a new TempCatalogue.
class ImageFiles : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so the tests use the connection without checking
  // it again.
  void SetUp() override { ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText(); }
  // Only builds the path. Tests that put files there first create the folder themselves, and one
  // relies on it staying absent.
  fs::path Images() const { return fs::path(catalogue.DataFolder()) / "Images"; }

  TempCatalogue catalogue;
};

TEST_F(ImageFiles, StoresTheRowAndItsPictureTogether) {
  ImageRecord record = SampleImage();
  std::string writtenTo;
  std::string reason;
  PictureWriter writer = [&](const std::string& path, std::string&) {
    writtenTo = path;
    WriteText(path, "picture");
    return true;
  };
  ASSERT_EQ(StoreImageWithPicture(record, catalogue.DataFolder(), writer, reason), StoreOutcome::kStored) << reason;
  // Fatal, because the path and the row below are both looked up by this id.
  ASSERT_NE(record.id, 0);
  // The Images folder is made when it is missing.
  EXPECT_EQ(writtenTo, ImageFilePath(catalogue.DataFolder(), record.id));
  EXPECT_EQ(ReadText(writtenTo), "picture");
  EXPECT_EQ(StoredImageFields(record.id), ImageFields(record));
}

TEST_F(ImageFiles, AFailedPictureWriteLeavesNoRow) {
  ImageRecord record = SampleImage();
  std::string reason;
  // The writer explains a failure through its second argument, and that text must reach the
  // caller's reason unchanged.
  PictureWriter failing = [](const std::string&, std::string& why) {
    why = "disk full";
    return false;
  };
  EXPECT_EQ(StoreImageWithPicture(record, catalogue.DataFolder(), failing, reason), StoreOutcome::kFileFailed);
  EXPECT_EQ(reason, "disk full");
  // After a failure the id is 0, so the record cannot be mistaken for a stored one.
  EXPECT_EQ(record.id, 0);
  EXPECT_EQ(RowCount(), "0");

  // The next import is committed on its own, the rolled-back row is not.
  PictureWriter writer = [](const std::string& path, std::string&) {
    WriteText(path, "x");
    return true;
  };
  ImageRecord next = SampleImage();
  ASSERT_EQ(StoreImageWithPicture(next, catalogue.DataFolder(), writer, reason), StoreOutcome::kStored);
  EXPECT_EQ(RowCount(), "1");
}

TEST_F(ImageFiles, TheRowIsInvisibleUntilThePictureIsInPlace) {
  ImageRecord record = SampleImage();
  std::string reason;
  std::string inTransactionWhileWriting;
  // The variable @@in_transaction belongs to the session, so this query has to run on the
  // connection that the store itself uses.
  PictureWriter writer = [&](const std::string& path, std::string&) {
    // Still uncommitted: a crash from here on leaves no row.
    inTransactionWhileWriting = QueryValue("select @@in_transaction");
    WriteText(path, "x");
    return true;
  };
  ASSERT_EQ(StoreImageWithPicture(record, catalogue.DataFolder(), writer, reason), StoreOutcome::kStored);
  EXPECT_EQ(inTransactionWhileWriting, "1");
  EXPECT_EQ(QueryValue("select @@in_transaction"), "0");
}

// A picture name is the id padded with zeros to five digits plus a lower-case ".png". So 7 is only
// "00007.png", neither "007.png" nor "000007.png", while 123456 needs no padding. The result 0
// means "not a picture name", which is also why "00000.png" gives 0. Ten nines do not fit a 32-bit
// int and count as no name.
TEST(PictureNames, IdOfPictureName) {
  const struct {
    const char* name;
    int id;
  } cases[] = {
      {"00007.png", 7},      {"123456.png", 123456}, {"99999.png", 99999}, {"007.png", 0},
      {"000007.png", 0},     {"00000.png", 0},       {"00007.PNG", 0},     {"00007.png.bak", 0},
      {".png", 0},           {"abcde.png", 0},       {"0000a.png", 0},     {".00007.png.partial-abcdef", 0},
      {"9999999999.png", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IdOfPictureName(c.name), c.id) << c.name;
}

TEST_F(ImageFiles, TidyingRemovesUnfinishedWritesAndSetsRowlessPicturesAside) {
  ImageRecord kept = SampleImage();
  ASSERT_EQ(InsertImageWithId(kept, 7), 0);
  fs::create_directories(Images() / kOrphanFolderName);
  WriteText(Images() / "00007.png", "row 7");
  WriteText(Images() / "00042.png", "no row");
  WriteText(Images() / "00043.png", "no row either");
  // Occupies the name that the orphan 00042.png would get, which forces the tidy to choose another
  // one.
  WriteText(Images() / kOrphanFolderName / "00042.png", "an earlier orphan");
  std::string partial = TemporaryPictureTemplate("00008.png");
  // Fixed characters replace the variable end of the template, giving the name that an interrupted
  // write would leave behind.
  partial.replace(partial.size() - 6, 6, "a1B2c3");
  WriteText(Images() / partial, "half");
  WriteText(Images() / "my notes.txt", "user's");
  // Three digits do not form a picture name, so this file must stay although no row has the id 42.
  WriteText(Images() / "042.png", "user's own name");

  TidyReport report = TidyImageFolder(catalogue.DataFolder());
  EXPECT_EQ(report.temporariesRemoved, 1);
  EXPECT_EQ(report.orphansMoved, 2);
  EXPECT_EQ(report.failures, 0);

  EXPECT_FALSE(fs::exists(Images() / partial));
  EXPECT_EQ(ReadText(Images() / "00007.png"), "row 7");
  EXPECT_FALSE(fs::exists(Images() / "00042.png"));
  EXPECT_EQ(ReadText(Images() / kOrphanFolderName / "00042.png"), "an earlier orphan");
  // The newcomer gets the suffix "-2", and the earlier orphan keeps its name and content.
  EXPECT_EQ(ReadText(Images() / kOrphanFolderName / "00042-2.png"), "no row");
  EXPECT_EQ(ReadText(Images() / kOrphanFolderName / "00043.png"), "no row either");
  EXPECT_EQ(ReadText(Images() / "my notes.txt"), "user's");
  EXPECT_EQ(ReadText(Images() / "042.png"), "user's own name");

  // A second run finds nothing more to do.
  TidyReport again = TidyImageFolder(catalogue.DataFolder());
  EXPECT_EQ(again.temporariesRemoved + again.orphansMoved + again.failures, 0);
}

// The tidy runs at every start: it looks up the pictures it finds, never
// the whole table, so a large catalogue costs no more than a small one.
TEST_F(ImageFiles, TidyingReadsTheRowsOfThePicturesOnly) {
  // MariaDB's sequence table seq_1_to_20000 supplies the ids, so picture 7 has a row and picture
  // 99999 has none.
  ASSERT_EQ(DbExecute("insert into image(id, name) select seq, 'many' from seq_1_to_20000"), 0);
  fs::create_directories(Images());
  WriteText(Images() / "00007.png", "row 7");
  WriteText(Images() / "99999.png", "no row");
  // Sums the session's counters of row reads, so it sees the tidy's work only if both use the same
  // connection.
  auto rowsRead = [] {
    return std::stoll(
        QueryValue("select sum(variable_value) from information_schema.session_status where "
                   "variable_name in ('Handler_read_next', 'Handler_read_rnd_next', "
                   "'Handler_read_first', 'Handler_read_key')"));
  };
  // Reading the counters counts too: take that off.
  const long long first = rowsRead();
  const long long own = rowsRead() - first;
  const long long before = rowsRead();
  TidyReport report = TidyImageFolder(catalogue.DataFolder());
  // If successive readings give 10 and 14, one reading costs 4 and the next gives 18. A tidy that
  // reads 6 rows then leads to 28, and 28 - 18 - 4 = 6.
  const long long read = rowsRead() - before - own;
  EXPECT_EQ(report.orphansMoved, 1);
  EXPECT_EQ(ReadText(Images() / "00007.png"), "row 7");
  // A scan of the table would read at least 20000 rows, so the limit leaves room for lookups by id
  // but not for that.
  EXPECT_LT(read, 100);
}

TEST_F(ImageFiles, TidyingRemovesThumbnailsWithoutAPicture) {
  ImageRecord kept = SampleImage();
  ASSERT_EQ(InsertImageWithId(kept, 7), 0);
  const fs::path thumbnails = Images() / ".thumbnails";
  fs::create_directories(thumbnails);
  WriteText(Images() / "00007.png", "row 7");
  WriteText(Images() / "00042.png", "no row: set aside, and its thumbnail goes");
  for (const char* name : {"00007.jpg", "00042.jpg", "00099.jpg", ".00007.jpg.partial-a1B2c3"}) {
    WriteText(thumbnails / name, "thumbnail");
  }

  TidyReport report = TidyImageFolder(catalogue.DataFolder());
  EXPECT_EQ(report.orphansMoved, 1);
  // The three are 00042.jpg, whose picture is set aside in this same run, 00099.jpg, which never
  // had one, and the unfinished write, which goes even though picture 7 exists.
  EXPECT_EQ(report.thumbnailsRemoved, 3);
  EXPECT_TRUE(fs::exists(thumbnails / "00007.jpg"));
  for (const char* name : {"00042.jpg", "00099.jpg", ".00007.jpg.partial-a1B2c3"}) {
    EXPECT_FALSE(fs::exists(thumbnails / name)) << name;
  }
}

// No row is inserted: the deletion works from the data folder and the id alone.
TEST_F(ImageFiles, DeletingAPictureTakesItsThumbnailAlong) {
  fs::create_directories(Images() / ".thumbnails");
  WriteText(Images() / "00007.png", "picture");
  WriteText(Images() / ".thumbnails" / "00007.jpg", "thumbnail");
  std::string reason;
  EXPECT_TRUE(DeletePictureFiles(catalogue.DataFolder(), 7, reason)) << reason;
  EXPECT_FALSE(fs::exists(Images() / "00007.png"));
  EXPECT_FALSE(fs::exists(Images() / ".thumbnails" / "00007.jpg"));
  // Nothing there to delete is no failure.
  EXPECT_TRUE(DeletePictureFiles(catalogue.DataFolder(), 7, reason)) << reason;
}

TEST_F(ImageFiles, AStoreThatFailsLeavesNoThumbnail) {
  ImageRecord record = SampleImage();
  std::string reason;
  PictureWriter failing = [&](const std::string& path, std::string& why) {
    // The thumbnail was made before the picture failed.
    fs::create_directories(Images() / ".thumbnails");
    // The thumbnail shares the picture's stem, so 00007.png goes with .thumbnails/00007.jpg.
    WriteText(fs::path(path).parent_path() / ".thumbnails" / (fs::path(path).stem().string() + ".jpg"), "made");
    why = "disk full";
    return false;
  };
  EXPECT_EQ(StoreImageWithPicture(record, catalogue.DataFolder(), failing, reason), StoreOutcome::kFileFailed);
  // The folder itself must remain, since is_empty throws when the path does not exist.
  EXPECT_TRUE(fs::is_empty(Images() / ".thumbnails"));
}

TEST_F(ImageFiles, TidyingWithoutAnImagesFolderDoesNothing) {
  TidyReport report = TidyImageFolder(catalogue.DataFolder());
  EXPECT_EQ(report.temporariesRemoved + report.orphansMoved + report.failures, 0);
  EXPECT_FALSE(fs::exists(Images()));
}

TEST(UniqueFiles, EachCallCreatesANewPrivateFile) {
  TempFolder folder;
  std::string reason;
  const std::string first = CreateUniqueFile(folder.Path(), "paste-", ".png", reason);
  const std::string second = CreateUniqueFile(folder.Path(), "paste-", ".png", reason);
  ASSERT_FALSE(first.empty()) << reason;
  ASSERT_FALSE(second.empty()) << reason;
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    const std::string name = fs::path(path).filename().string();
    EXPECT_EQ(name.rfind("paste-", 0), 0u) << name;
    // Six varying characters stand between prefix and suffix, so the length is 6 + 6 + 4 = 16.
    EXPECT_EQ(name.size(), std::string("paste-XXXXXX.png").size()) << name;
    EXPECT_EQ(fs::path(path).extension(), ".png");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder.Path()));
    struct stat info {};
    // Unlike stat, lstat does not follow a symbolic link, so the checks below hold for the entry
    // itself.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
  }
}

TEST(UniqueFiles, AMissingFolderIsReported) {
  TempFolder folder;
  std::string reason;
  EXPECT_EQ(CreateUniqueFile(folder.Join("missing"), "paste-", ".png", reason), "");
  // The reason must name the folder that could not be used.
  EXPECT_NE(reason.find("missing"), std::string::npos) << reason;
}

}  // namespace
