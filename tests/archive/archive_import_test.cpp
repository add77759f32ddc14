/*
 * Takes pictures from a folder on disk to catalogue rows, PNG files and thumbnails, and checks
 * what is stored at the end. In the fixture, SetUp adds the equipment that proposals are matched
 * against, MakeArchive writes the sample files, Review proposes a record for each, and RunImport
 * stores the ticked ones; MakeArchive has to run before Review. ReadStored then compares the rows
 * with the files in the Images folder. The last test stands apart from the fixture: it kills a
 * separate import process part-way and checks the catalogue after the start-up tidy.
 */
#include "archive/archive_import.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "archive/archive_picture.h"
#include "archive/archive_review.h"
#include "archive/content_hash.h"
#include "archive/folder_walk.h"
#include "archive/object_in_name.h"
#include "archive/proposed_record.h"
#include "base/folders.h"
#include "controls/file_name_rules.h"
#include "controls/picture_rules.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "db/sql_text.h"
#include "main/image_files.h"
#include "record/capture_settings.h"
#include "sky/object_catalogue.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "support/test_fits.h"
#include "support/test_pictures.h"
#include "thumbs/thumbnail_folder.h"
#include "thumbs/thumbnail_maker.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCamera = "Canon EOS 6D";
constexpr const char* kScope = "Newton 200/1000";
constexpr const char* kRefractor = "Refractor 80/480";
// Written beside two pictures as their capture-settings file. The tests expect CaptureSettingsText
// of this same text, so its wording can change without touching them.
const char kSettings[] = "Colour Space=RGB\nGain=120\nExposure=300\n";
// The single byte E9 is not valid UTF-8 here. The hex escape ends at the "i", which is no hex
// digit.
const std::string kNotUtf8Name = "M45_Pl\xe9iades.jpg";

// Sets a file's access and modification times to a local wall-clock time.
void SetFileTime(const std::string& path, int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900, local.tm_mon = month - 1, local.tm_mday = day;
  // A negative tm_isdst lets mktime decide whether summer time applied on that date, so 02:30 in
  // August means 02:30 on the local clock.
  local.tm_hour = hour, local.tm_min = minute, local.tm_isdst = -1;
  const std::time_t moment = std::mktime(&local);
  struct timespec times[2] = {{moment, 0}, {moment, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Makes the parent folders first, because a stream does not create them. The stream is a
// temporary, so the file is complete and closed before the function returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The rows' ids, and the final picture names in the Images folder; any
// other file there (a temporary) is listed under "other".
struct Stored {
  // When `rows` equals `pictures`, no row lacks its picture and no picture lacks its row.
  std::set<int> rows;
  std::set<int> pictures;
  std::vector<std::string> other;
};
// Needs an open catalogue connection, and reads the database and the folder one after the other,
// so it is meant for when no import is running.
Stored ReadStored(const std::string& dataFolder) {
  Stored stored;
  ResultSet result = DbQuery("select id from image;");
  while (result.Next()) stored.rows.insert(result.Int(0));
  // With the error code given, a missing Images folder yields an empty listing instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fs::path(dataFolder) / "Images", error)) {
    if (entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    // An id of 0 stands for a name that is not a final picture name, so such a file goes to
    // `other`.
    if (int id = IdOfPictureName(name)) {
      stored.pictures.insert(id);
    } else {
      stored.other.push_back(name);
    }
  }
  return stored;
}

// Gives each test its own catalogue and source folder. The toolkit is declared first and so is
// destroyed last, after the members that follow it.
class ArchiveImportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wxInitAllImageHandlers(); }

  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on the
    // catalogue, the object list and the equipment rows.
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    ASSERT_EQ(catalogueOfObjects.Load(), 0) << catalogueOfObjects.ErrorText();
    // The camera and scopes must be in the lists before Review reads its choices. Proposals are
    // expected to carry these exact spellings, even where a file writes the name differently.
    ASSERT_EQ(DbExecute(FormatSql("insert into camera (description) values ('%s');", {kCamera})), 0);
    ASSERT_EQ(DbExecute(FormatSql(
                  "insert into scope (description,aperture,focalLength,fRatio) values ('%s',200,1000,5.0);", {kScope})),
              0);
    ASSERT_EQ(
        DbExecute(FormatSql("insert into scope (description,aperture,focalLength,fRatio) values ('%s',80,480,6.0);",
                            {kRefractor})),
        0);
    root = fs::path(source.Join("Archive"));
  }

  // The archive of the tests: each picture a case.
  void MakeArchive() {
    for (const char* folder : {"2024/Orion", "2024/copies", "C2023 A3"}) fs::create_directories(root / folder);
    const wxImage sky = StarField(320, 240, 7);
    // The camera name has other case and stray blanks, and the time lies after midnight: one
    // picture covers both the equipment match and the night's rule.
    ASSERT_TRUE(WriteTestPictureWithExif(sky, (root / "2024/Orion/M42_final.jpg").string(),
                                         {"2024:04:09 01:15:42", 30, 1, 1600, "  canon eos 6d "}));
    // A byte-for-byte copy has the same hash, so the import must store one of the two and count
    // the other as already there.
    fs::copy_file(root / "2024/Orion/M42_final.jpg", root / "2024/copies/M42_final_copy.jpg");
    ASSERT_TRUE(WriteTestPicture(StarField(300, 200, 8), (root / "NGC7000_HOO.png").string()));
    WriteBytes(root / "NGC7000_HOO.CameraSettings.txt", kSettings);
    // Set after the picture is written, since writing gives the file the current time. This
    // picture is written without EXIF, so its date has to come from here.
    SetFileTime((root / "NGC7000_HOO.png").string(), 2023, 8, 12, 2, 30);
    ASSERT_TRUE(WriteTestPicture(StarField(200, 150, 9), (root / "horsehead_ha.jpg").string()));
    SetFileTime((root / "horsehead_ha.jpg").string(), 2022, 1, 5, 21, 0);
    for (const char* name : {"IMG_0042.jpg", "DSC_1001.jpg", "C2023 A3/stack.jpg"}) {
      ASSERT_TRUE(WriteTestPicture(StarField(160, 120, 10), (root / name).string()));
    }
    // The length 25 covers the 4 leading bytes and the 21 characters of text. The name still
    // yields a proposal, so the failure shows only when the import tries to read the picture.
    WriteBytes(root / "M31_broken.jpg", std::string("\xff\xd8\xff\xe0 not really a picture", 25));
    // The toolkit takes only UTF-8 names: the file gets its other name after.
    ASSERT_TRUE(WriteTestPicture(StarField(180, 120, 11), (root / "pleiades.jpg").string()));
    fs::rename(root / "pleiades.jpg", root / kNotUtf8Name);
    ASSERT_TRUE(WriteTestPicture(StarField(170, 120, 12), (root / "M81_before.jpg").string()));
    // Points back at the root. A walk that followed it would find the same pictures again, and the
    // count of 12 rows would not hold.
    fs::create_directory_symlink(root, root / "2024" / "loop");
    // FITS files: the header's values beat the names on the path.
    TestFits flame;
    flame.width = 64;
    flame.height = 48;
    flame.values = GradientValues(64, 48, 1, 0, 65535);
    // 18:00 UTC is the evening of the 15th from UTC-12 to UTC+11.
    flame.texts = {{"DATE-OBS", "2024-01-15T18:00:00"},
                   {"OBJECT", "NGC 2024"},
                   {"FILTER", "oiii"},
                   {"INSTRUME", "canon eos 6d"},
                   {"TELESCOP", "refractor 80/480"}};
    // Thirty frames of 120 seconds make 3600 seconds, which the expected text gives as a total
    // time of 1 h.
    flame.numbers = {{"EXPTIME", 120}, {"GAIN", 100}, {"STACKCNT", 30}};
    std::string error;
    ASSERT_TRUE(WriteTestFits((root / "2024/Orion/M42_stack.fits").string(), flame, error)) << error;
    TestFits field;
    field.width = 40;
    field.height = 30;
    field.values = GradientValues(40, 30, 1, 0, 65535);
    // The position is right ascension 10 degrees, declination +60, in Cassiopeia. The file name
    // says M33, so the test can tell the header's object from the name on the path.
    field.texts = {{"DATE-OBS", "2023-10-20"}, {"OBJECT", "Comet field"}, {"RA", "00 40 00"}, {"DEC", "+60 00 00"}};
    field.numbers = {{"EXPTIME", 60}};
    ASSERT_TRUE(WriteTestFits((root / "M33_field.fit").string(), field, error)) << error;
    WriteBytes(root / "M33_field.CameraSettings.txt", kSettings);
    // M81_before.jpg went in through an earlier import.
    std::string reason;
    // The hash is what marks a file as imported before. The row gets the hash but no picture file,
    // which is why later checks leave this row out.
    beforeHash = FileSha256((root / "M81_before.jpg").string(), reason);
    ASSERT_EQ(DbExecute(FormatSql("insert into image (name,captureDate,sourceHash) values ('M 81','2020-01-01','%s');",
                                  {beforeHash})),
              0);
  }

  // The review as the window builds it: walk, propose, hashes.
  ArchiveReview Review() {
    const FolderWalk walk =
        WalkPictureFolder(root.string(), [](std::string_view name) { return IsImageFileName(name); });
    // Neither the looping link nor the name that is not UTF-8 may be reported as a problem.
    EXPECT_TRUE(walk.problems.empty());
    // The defaults are a scope, no camera, the filter Ha and the exposure ISO 400; the tests look
    // for them where a file says nothing of its own.
    const ImportChoices choices = ReadImportChoices(kScope, "", "Ha", "ISO 400");
    const CommonNameIndex names(catalogueOfObjects.Objects());
    std::vector<ProposedPicture> proposed;
    for (const FoundPicture& file : walk.pictures) {
      proposed.push_back(
          ProposeRecord(file, "Archive", ReadPictureMetadata(file.path), choices, catalogueOfObjects, names));
    }
    ArchiveReview review(std::move(proposed), choices);
    std::unordered_set<std::string> known;
    EXPECT_EQ(ImageReadSourceHashes(known), 0);
    // SetSourceHash takes the index of a proposal while Row takes a table row, so RowOfIndex
    // translates between them. `before` has to be worked out before the hash is moved away.
    for (std::size_t index = 0; index < review.RowCount(); ++index) {
      std::string reason;
      std::string hash = FileSha256(review.Row(review.RowOfIndex(index)).file.path, reason);
      const bool before = known.count(hash) > 0;
      review.SetSourceHash(index, std::move(hash), before);
    }
    return review;
  }

  // Finds rows by shown path, so the tests do not depend on the table's order. A missing name
  // records a failure and returns row 0, so checks that follow it then concern another row.
  std::size_t RowNamed(const ArchiveReview& review, const std::string& shownPath) {
    for (std::size_t row = 0; row < review.RowCount(); ++row)
      if (review.Row(row).file.shownPath == shownPath) return row;
    ADD_FAILURE() << "no row for " << shownPath;
    return 0;
  }

  // Takes the items by value because the import consumes them; the caller's list stays usable for
  // a second run. The known hashes are read afresh each time, so a second run sees what the first
  // one stored.
  ArchiveImportSummary RunImport(std::vector<ArchiveItem> items) {
    std::unordered_set<std::string> known;
    EXPECT_EQ(ImageReadSourceHashes(known), 0);
    ArchiveImport import(std::move(items), catalogue.DataFolder(), std::move(known), PrepareArchivePicture, 2);
    // The loop needs no body: calling StoreNext until it returns false carries the import to its
    // end.
    while (import.StoreNext(std::chrono::milliseconds(50))) {
    }
    return import.Summary();
  }

  wxInitializer toolkit;
  TempCatalogue catalogue;
  TempFolder source;
  fs::path root;
  ObjectCatalogue catalogueOfObjects{SKYFOLIO_OBJECT_CATALOGUE};
  std::string beforeHash;
};

TEST_F(ArchiveImportTest, ProposedRecordsFieldByField) {
  MakeArchive();
  ArchiveReview review = Review();
  // Two FITS files and ten other pictures; the capture-settings files and the link add no rows.
  ASSERT_EQ(review.RowCount(), 12u);

  const ImageRecord& m42 = review.Row(RowNamed(review, "2024/Orion/M42_final.jpg")).record;
  const SkyObject* orion = catalogueOfObjects.Lookup("M 42");
  ASSERT_NE(orion, nullptr);
  EXPECT_EQ(m42.captureDate, "2024-04-08");  // 01:15 belongs to the night before
  EXPECT_EQ(m42.catalogNumbers, "M 42");
  EXPECT_EQ(m42.name, "Great Orion Nebula");
  // The first check ties the type to the object list, the second pins the list's own wording.
  EXPECT_EQ(m42.type, orion->type);
  EXPECT_EQ(m42.type, "Emission Nebula");
  EXPECT_EQ(m42.constellation, "Ori");
  EXPECT_EQ(m42.camera, kCamera);  // the model matched ignoring case and blanks
  EXPECT_EQ(m42.scope, kScope);
  EXPECT_EQ(m42.aperture, 200);
  EXPECT_EQ(m42.focalLength, 1000);
  EXPECT_FLOAT_EQ(m42.fRatio, 5.0f);
  EXPECT_EQ(m42.filter, "Ha");
  EXPECT_EQ(m42.exposure, "ISO 1600, Exp 30.0 sec");
  EXPECT_EQ(m42.phaseOfMoon, 1);  // new moon on 8 April 2024
  EXPECT_EQ(m42.favorite, 'N');
  EXPECT_TRUE(review.Row(RowNamed(review, "2024/Orion/M42_final.jpg")).ticked);

  const ImageRecord& ngc = review.Row(RowNamed(review, "NGC7000_HOO.png")).record;
  EXPECT_EQ(ngc.captureDate, "2023-08-11");  // file time 02:30, the night's rule
  EXPECT_EQ(ngc.catalogNumbers, "NGC 7000");
  EXPECT_EQ(ngc.name, "North America Nebula");
  EXPECT_EQ(ngc.constellation, "Cyg");
  EXPECT_EQ(ngc.exposure, CaptureSettingsText(kSettings, 255));
  EXPECT_EQ(ngc.camera, "");  // no default, nothing in the file

  const ImageRecord& horsehead = review.Row(RowNamed(review, "horsehead_ha.jpg")).record;
  EXPECT_EQ(horsehead.captureDate, "2022-01-05");
  // The file name holds no catalogue number, so the common name "horsehead" has to lead to the
  // entry.
  EXPECT_EQ(horsehead.catalogNumbers, "IC 434");
  EXPECT_EQ(horsehead.name, "Horsehead Nebula");
  EXPECT_EQ(horsehead.exposure, "ISO 400");  // the default
  EXPECT_EQ(horsehead.phaseOfMoon, 2);       // a crescent three days after new moon: nearer 25 % than 0

  // The FITS header: DATE-OBS (UTC) by the night's rule, OBJECT with the
  // catalogue's name, type and constellation, the exposure, and the
  // equipment matched to the lists.
  const ProposedPicture& flame = review.Row(RowNamed(review, "2024/Orion/M42_stack.fits"));
  const SkyObject* ngc2024 = catalogueOfObjects.Lookup("NGC 2024");
  ASSERT_NE(ngc2024, nullptr);
  EXPECT_EQ(flame.record.captureDate, "2024-01-15");
  EXPECT_EQ(flame.record.catalogNumbers, "NGC 2024");
  EXPECT_EQ(flame.record.name, ngc2024->name);
  EXPECT_EQ(flame.record.type, ngc2024->type);
  EXPECT_EQ(flame.record.constellation, "Ori");
  EXPECT_EQ(flame.record.exposure, "Gain 100, Exp 120.0 sec, Total time 1 h");
  EXPECT_EQ(flame.record.filter, "OIII");
  EXPECT_EQ(flame.record.camera, kCamera);
  // The header's telescope replaces the default scope, and the aperture, focal length and ratio
  // must come from that same row of the list.
  EXPECT_EQ(flame.record.scope, kRefractor);
  EXPECT_EQ(flame.record.aperture, 80);
  EXPECT_EQ(flame.record.focalLength, 480);
  EXPECT_FLOAT_EQ(flame.record.fRatio, 6.0f);
  EXPECT_EQ(flame.record.phaseOfMoon, 2);  // four days after new moon
  EXPECT_TRUE(flame.ticked);
  // A header object the catalogue does not know is the name, the
  // constellation from where the picture points; a date without a time of
  // day is the date; the capture-settings file beats the header's exposure;
  // no equipment in the header leaves the defaults.
  const ProposedPicture& field = review.Row(RowNamed(review, "M33_field.fit"));
  EXPECT_EQ(field.record.captureDate, "2023-10-20");
  EXPECT_EQ(field.record.catalogNumbers, "");
  EXPECT_EQ(field.record.name, "Comet field");
  EXPECT_EQ(field.record.type, "");
  EXPECT_EQ(field.record.constellation, "Cas");
  EXPECT_EQ(field.record.exposure, CaptureSettingsText(kSettings, 255));
  EXPECT_EQ(field.record.filter, "Ha");
  EXPECT_EQ(field.record.camera, "");
  EXPECT_EQ(field.record.scope, kScope);
  EXPECT_EQ(field.record.aperture, 200);
  EXPECT_EQ(field.record.phaseOfMoon, 2);  // a crescent two days before first quarter, at the day's end
  EXPECT_TRUE(field.ticked);

  // The shown path has the letter as the two bytes C3 A9, while the path used for opening must
  // keep the single byte E9 or the file would not be found.
  const ProposedPicture& pleiades = review.Row(RowNamed(review, "M45_Pl\xc3\xa9iades.jpg"));
  EXPECT_EQ(pleiades.file.path, (root / kNotUtf8Name).string());
  EXPECT_EQ(pleiades.record.catalogNumbers, "M 45");
  EXPECT_TRUE(pleiades.ticked);

  // Digits in camera file names, or in a comet's designation on the folder, must not be taken for
  // catalogue numbers. With neither number nor name the row stays unticked and says why.
  for (const char* none : {"IMG_0042.jpg", "DSC_1001.jpg", "C2023 A3/stack.jpg"}) {
    const std::size_t row = RowNamed(review, none);
    EXPECT_EQ(review.Row(row).record.catalogNumbers, "") << none;
    EXPECT_EQ(review.Row(row).record.name, "") << none;
    EXPECT_FALSE(review.Row(row).ticked) << none;
    EXPECT_EQ(review.Problem(row), "Please provide either a name or a catalog number!") << none;
  }

  const std::size_t before = RowNamed(review, "M81_before.jpg");
  EXPECT_TRUE(review.Row(before).importedBefore);
  EXPECT_FALSE(review.Row(before).ticked);
  EXPECT_EQ(review.Problem(before), "Already in the catalogue");
  // An imported picture cannot be ticked by hand either, so it never reaches TickedItems.
  EXPECT_FALSE(review.SetTicked(before, true));
}

TEST_F(ArchiveImportTest, FailingRowIsNotImportableUntilMended) {
  MakeArchive();
  ArchiveReview review = Review();
  const std::size_t row = RowNamed(review, "IMG_0042.jpg");
  EXPECT_FALSE(review.SetTicked(row, true));
  EXPECT_FALSE(review.Row(row).ticked);
  // The name is stored without its outer blanks. Mending the last problem also ticks the row:
  // nothing here calls SetTicked between this edit and the check below.
  ASSERT_TRUE(review.SetCell(row, ReviewColumn::kName, "  Moon and Venus "));
  EXPECT_EQ(review.Row(row).record.name, "Moon and Venus");
  EXPECT_EQ(review.Problem(row), "");
  EXPECT_TRUE(review.Row(row).ticked);
  // A date that is none breaks it again.
  ASSERT_TRUE(review.SetCell(row, ReviewColumn::kDate, "2024-13-45"));
  // An impossible date is accepted into the cell and reported as the row's problem, unlike the
  // type and the overlong name below, which SetCell refuses outright.
  EXPECT_EQ(review.Problem(row), "You must enter a valid date!");
  EXPECT_FALSE(review.Row(row).ticked);
  EXPECT_FALSE(review.SetTicked(row, true));
  // The record dialog's lists and limits hold in the table too.
  EXPECT_FALSE(review.SetCell(row, ReviewColumn::kType, "Spaceship"));
  // A name of 32 letters is one the limit must turn away.
  EXPECT_FALSE(review.SetCell(row, ReviewColumn::kName, std::string(32, 'n')));
  // Case is ignored when matching the list, and the list's own spelling is what gets stored.
  EXPECT_TRUE(review.SetCell(row, ReviewColumn::kType, "galaxy"));
  EXPECT_EQ(review.Row(row).record.type, "Galaxy");
}

TEST_F(ArchiveImportTest, TableEditsAreStoredWithEachPictureWhole) {
  MakeArchive();
  ArchiveReview review = Review();
  const std::size_t m42 = RowNamed(review, "2024/Orion/M42_final.jpg");
  ASSERT_TRUE(review.SetCell(m42, ReviewColumn::kKeywords, "widefield, test"));
  // Fill down the filter over three rows.
  const std::size_t ngc = RowNamed(review, "NGC7000_HOO.png");
  const std::size_t horsehead = RowNamed(review, "horsehead_ha.jpg");
  ASSERT_TRUE(review.SetCell(m42, ReviewColumn::kFilter, "OIII"));
  // The first row supplies the value and is not counted, so three rows give 2.
  EXPECT_EQ(review.FillDown(ReviewColumn::kFilter, {m42, ngc, horsehead}), 2);
  ASSERT_TRUE(review.SetCell(RowNamed(review, "M31_broken.jpg"), ReviewColumn::kName, "Broken"));

  const std::vector<ArchiveItem> items = review.TickedItems();
  // M42 and its copy, NGC 7000, the Horsehead, the Pleiades, the broken
  // one, the two FITS files.
  ASSERT_EQ(items.size(), 8u);
  const ArchiveImportSummary summary = RunImport(items);
  // The three counts account for the 8 items: 6 stored, 1 copy, 1 unreadable.
  EXPECT_EQ(summary.imported, 6);
  EXPECT_EQ(summary.alreadyThere, 1);  // the copy of M42
  EXPECT_EQ(summary.failed, 1);
  ASSERT_EQ(summary.failures.size(), 1u);
  EXPECT_EQ(summary.failures[0].shownPath, "M31_broken.jpg");
  EXPECT_NE(summary.failures[0].reason.find("Cannot read the picture"), std::string::npos)
      << summary.failures[0].reason;
  EXPECT_FALSE(summary.cancelled);

  std::map<std::string, std::string> filters;
  // Leaves out row 1, the M 81 row that MakeArchive inserted itself.
  ResultSet rows = DbQuery("select id,name,keywords,filter,sourceHash,captureDate from image where id>1 order by id;");
  std::vector<int> ids;
  while (rows.Next()) {
    ids.push_back(rows.Int(0));
    filters[std::string(rows.Text(1))] = std::string(rows.Text(3));
    if (rows.Text(1) == "Great Orion Nebula") {
      // The keywords were set on the original and not on its copy, so this also shows which of the
      // two was stored.
      EXPECT_EQ(rows.Text(2), "widefield, test");
      std::string reason;
      EXPECT_EQ(rows.Text(4), FileSha256((root / "2024/Orion/M42_final.jpg").string(), reason));
      EXPECT_EQ(rows.Text(5), "2024-04-08");
    }
  }
  // Rows are numbered in the order in which they were stored, so the sorted ids match the
  // summary's list.
  EXPECT_EQ(ids, summary.storedIds);
  EXPECT_EQ(filters["Great Orion Nebula"], "OIII");
  EXPECT_EQ(filters["North America Nebula"], "OIII");
  EXPECT_EQ(filters["Horsehead Nebula"], "OIII");
  EXPECT_EQ(filters["Pleiades"], "Ha");
  EXPECT_EQ(filters["Comet field"], "Ha");
  // Each stored row has its whole picture, and nothing else was left.
  const Stored stored = ReadStored(catalogue.DataFolder());
  // Compared with the new ids rather than with stored.rows, since row 1 has no picture file.
  EXPECT_EQ(stored.pictures, std::set<int>(ids.begin(), ids.end()));
  EXPECT_EQ(stored.other, std::vector<std::string>{});
  std::set<int> sizes;
  for (int id : ids) {
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(wxString::FromUTF8(ImageFilePath(catalogue.DataFolder(), id)), wxBITMAP_TYPE_PNG))
        << id;
    sizes.insert(picture.GetWidth());
    // Each row has its thumbnail from the first, made from the same pixels.
    wxImage thumbnail;
    ASSERT_EQ(ReadThumbnail(ThumbnailFilePath(catalogue.DataFolder(), id), thumbnail), ThumbnailRead::kRead) << id;
    // The thumbnail must keep the picture's proportions to within one pixel: for a 320 by 240
    // picture, a thumbnail 160 wide may be 119 to 121 high.
    EXPECT_NEAR(thumbnail.GetWidth() * picture.GetHeight() / picture.GetWidth(), thumbnail.GetHeight(), 1) << id;
  }
  // The FITS files' pictures were read by the FITS reader.
  EXPECT_EQ(sizes.count(64), 1u);
  EXPECT_EQ(sizes.count(40), 1u);
  const std::vector<int> thumbnails = ThumbnailIdsIn(catalogue.DataFolder());
  EXPECT_EQ(std::set<int>(thumbnails.begin(), thumbnails.end()), std::set<int>(ids.begin(), ids.end()));
  // A second run finds them all there.
  const ArchiveImportSummary again = RunImport(items);
  EXPECT_EQ(again.imported, 0);
  // The 6 stored before and the copy. The broken file never got a row, so its hash is unknown and
  // it fails again.
  EXPECT_EQ(again.alreadyThere, 7);
  EXPECT_EQ(again.failed, 1);
}

TEST_F(ArchiveImportTest, CancelPartWayKeepsWholeRowsOnly) {
  std::vector<ArchiveItem> items;
  for (int n = 1; n <= 16; ++n) {
    const std::string path = source.Join("M" + std::to_string(n) + ".jpg");
    // A different seed for each file gives different pictures; equal ones would have the same hash
    // and be counted as already there instead of stored.
    ASSERT_TRUE(WriteTestPicture(StarField(900, 600, static_cast<unsigned>(n)), path));
    ArchiveItem item;
    item.sourcePath = path;
    item.shownPath = fs::path(path).filename().string();
    item.record.captureDate = "2024-03-09";
    item.record.name = item.shownPath;
    items.push_back(std::move(item));
  }
  int storedBeforeCancel = 0;
  {
    // The import lives in this block so that it is destroyed before the folder is inspected, when
    // its workers and unfinished pictures must be gone.
    std::unordered_set<std::string> known;
    ArchiveImport import(std::move(items), catalogue.DataFolder(), std::move(known), PrepareArchivePicture, 2);
    while (import.StoreNext(std::chrono::milliseconds(50))) {
      // Cancel does not end the loop by itself: StoreNext is still called until it returns false.
      if (import.Summary().imported == 3) import.Cancel();
    }
    EXPECT_TRUE(import.Summary().cancelled);
    storedBeforeCancel = import.Summary().imported;
    // Three handled and three stored: no item was skipped or failed on the way.
    EXPECT_EQ(import.Handled(), 3u);
  }
  EXPECT_EQ(storedBeforeCancel, 3);
  const Stored stored = ReadStored(catalogue.DataFolder());
  EXPECT_EQ(stored.rows.size(), 3u);
  EXPECT_EQ(stored.rows, stored.pictures);
  // The pictures prepared for rows that were never stored are gone too,
  // and none of them left a thumbnail.
  EXPECT_EQ(stored.other, std::vector<std::string>{});
  const std::vector<int> thumbnails = ThumbnailIdsIn(catalogue.DataFolder());
  EXPECT_EQ(std::set<int>(thumbnails.begin(), thumbnails.end()), stored.rows);
}

}  // namespace

// Run without the shared catalogue: the driver owns the catalogue while it
// runs, and this process opens it only after the kill.
TEST(ArchiveImportKilled, StartUpTidyLeavesWholeRowsOnly) {
  wxInitializer toolkit;
  wxInitAllImageHandlers();
  TempFolder data;
  TempFolder source;
  // The driver opens an existing catalogue, so the data folder needs one before the process
  // starts.
  CopyTemplateCatalogue(data.Path());
  // Forty fairly large pictures, so that the import is still running when the fourth id arrives.
  for (int n = 1; n <= 40; ++n) {
    ASSERT_TRUE(WriteTestPicture(StarField(1200, 900, static_cast<unsigned>(n)),
                                 source.Join("NGC" + std::to_string(1000 + n) + ".jpg")));
  }
  // The driver writes its ids into output[1] and this process reads them from output[0]. The
  // parent closes its own copy of the write end; otherwise read would never report the end if the
  // driver stopped early.
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child only connects its standard output to the pipe and becomes the driver. _exit is
  // reached if execl fails, and leaves without running the test program's own exit handlers.
  if (child == 0) {
    ::dup2(output[1], 1);
    ::close(output[0]);
    ::close(output[1]);
    ::execl(SKYFOLIO_IMPORT_DRIVER, SKYFOLIO_IMPORT_DRIVER, data.Path().c_str(), source.Path().c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  // Killed once a few rows are stored: the next are then half-way through
  // their preparation or their storing.
  std::string lines;
  char buffer[256];
  int acknowledged = 0;
  // One read may bring part of a line or several lines, so the newlines are counted over
  // everything received so far. A result of 0 or less means the driver has closed its output or
  // the read failed.
  while (acknowledged < 4) {
    const ssize_t got = ::read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;
    lines.append(buffer, static_cast<std::size_t>(got));
    acknowledged = static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  }
  ::kill(child, SIGKILL);
  // Waiting for the child makes sure it is gone before this process opens the same catalogue.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(output[0]);
  // Checked after the kill and the wait, so a failure here leaves no driver running.
  ASSERT_GE(acknowledged, 4) << "the driver ended early: " << lines;

  std::string errorText;
  ASSERT_EQ(DbConnect(data.Path(), errorText), 0) << errorText;
  TidyImageFolder(data.Path());
  const Stored stored = ReadStored(data.Path());
  // More rows than ids read is fine, because the driver may store another before the signal
  // arrives. Fewer would mean that an acknowledged row was lost.
  EXPECT_GE(stored.rows.size(), static_cast<std::size_t>(acknowledged));
  // Proves that the kill came part-way; a finished import would show nothing about the tidy.
  EXPECT_LT(stored.rows.size(), 40u);
  EXPECT_EQ(stored.rows, stored.pictures);
  for (const std::string& name : stored.other) ADD_FAILURE() << "left in Images: " << name;
  for (int id : stored.rows) {
    wxImage picture;
    EXPECT_TRUE(picture.LoadFile(wxString::FromUTF8(ImageFilePath(data.Path(), id)), wxBITMAP_TYPE_PNG)) << id;
    // A picture that loads at its full width of 1200 was written completely.
    EXPECT_EQ(picture.GetWidth(), 1200) << id;
  }
  DbClose();
}
