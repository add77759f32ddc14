/*
 * Checks that image rows go into the catalogue, come back, change and disappear as asked,
 * comparing what the store functions return with what direct SQL finds. Every test has its own
 * fixture object with its own TempCatalogue and counts on an image table that starts empty. Rows
 * enter through ImageInsert, which sets the record's id, or through direct SQL when a test needs
 * columns left unset or full width. Reads go by the id placed in the record beforehand, and whole
 * records are compared as one line of fields joined by bars.
 */
#include "db/image_store.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_util.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"

namespace {

// Counts pieces, not bytes: a two-byte letter repeated 31 times gives 62 bytes but 31 characters.
std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

class ImageStore : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs its statements
  // without a connection.
  void SetUp() override { ASSERT_TRUE(catalogue.Connected()); }

  /// A record whose every field differs from what any test row holds.
  static ImageRecord Stale() {
    // The id is not set here; tests that pass this record to the store set it themselves.
    ImageRecord record;
    record.catalogNumbers = "stale";
    record.name = "stale";
    record.type = "stale";
    record.captureDate = "stale";
    record.keywords = "stale";
    record.scope = "stale";
    record.aperture = -1;
    record.focalLength = -1;
    record.fRatio = -1;
    record.camera = "stale";
    record.filter = "stale";
    record.exposure = "stale";
    record.favorite = '?';
    record.notes = "stale";
    record.phaseOfMoon = -1;
    record.constellation = "stale";
    return record;
  }

  // The text made by ImageFields holds no id, so a record with an id of its own can still match a
  // new stale one.
  static void ExpectStale(const ImageRecord& record) { EXPECT_EQ(ImageFields(record), ImageFields(Stale())); }

  TempCatalogue catalogue;
};

TEST_F(ImageStore, IdsCountFromOneAndMaxIdFollowsTheTable) {
  // An empty table gives 0, not an error.
  EXPECT_EQ(ImageMaxId(), 0);
  ImageRecord first = SampleImage();
  ASSERT_EQ(ImageInsert(first), 0);
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(ImageMaxId(), 1);
  ImageRecord second = SampleImage();
  ASSERT_EQ(ImageInsert(second), 0);
  EXPECT_EQ(second.id, 2);
  EXPECT_EQ(ImageMaxId(), 2);

  // The highest id goes first, so the maximum must fall from 2 to 1 and then to 0. It follows the
  // rows present, not the last id handed out.
  EXPECT_EQ(ImageDelete(2), 0);
  EXPECT_EQ(ImageMaxId(), 1);
  EXPECT_EQ(ImageDelete(1), 0);
  EXPECT_EQ(ImageMaxId(), 0);
}

TEST_F(ImageStore, UpdateWritesEveryFieldButTheId) {
  ImageRecord record = SampleImage();
  ASSERT_EQ(ImageInsert(record), 0);
  // A second row with the same values stands by, so an update that reached past its own id would
  // show at the end.
  ImageRecord other = SampleImage();
  ASSERT_EQ(ImageInsert(other), 0);
  EXPECT_EQ(StoredImageFields(record.id),
            "Andromeda Galaxy|2020-10-17|M 31|Galaxy|Newton 200/1000|200|1000|5.0|ASI 294|L-Pro|wide field|Y|40 x 300s|"
            "calm night|0|And");

  // Each new value differs from the sample's, so a column missing from the update would still show
  // its old content.
  record.catalogNumbers = "NGC 224";
  record.name = "M 31";
  record.type = "Galaxy Cluster";
  record.captureDate = "2021-01-02";
  record.keywords = "core";
  record.scope = "RC 8";
  record.aperture = 203;
  record.focalLength = 1624;
  record.fRatio = 8.0f;
  record.camera = "ASI 2600";
  record.filter = "L";
  record.exposure = "60 x 180s";
  record.favorite = 'N';
  record.notes = "reprocessed";
  record.phaseOfMoon = 75;
  record.constellation = "Tri";
  ASSERT_EQ(ImageUpdate(record), 0);
  EXPECT_EQ(StoredImageFields(record.id),
            "M 31|2021-01-02|NGC 224|Galaxy Cluster|RC 8|203|1624|8.0|ASI 2600|L|core|N|60 x 180s|reprocessed|75|Tri");

  // Only the id is filled in, so whatever matches below must have come from the table.
  ImageRecord read;
  read.id = record.id;
  ASSERT_EQ(ImageSelect(read), 0);
  EXPECT_EQ(ImageFields(read),
            "M 31|2021-01-02|NGC 224|Galaxy Cluster|RC 8|203|1624|8.0|ASI 2600|L|core|N|60 x 180s|reprocessed|75|Tri");

  // The other row is untouched.
  ImageRecord untouched;
  untouched.id = other.id;
  ASSERT_EQ(ImageSelect(untouched), 0);
  EXPECT_EQ(untouched.name.str(), "Andromeda Galaxy");
  EXPECT_EQ(untouched.favorite, 'Y');
}

TEST_F(ImageStore, MissingIdsFailToReadAndUpdateButDeleteSucceeds) {
  ImageRecord record = SampleImage();
  ASSERT_EQ(ImageInsert(record), 0);

  ImageRecord missing = Stale();
  // The table holds a single row, so the next id is certain to be free.
  missing.id = record.id + 1;
  EXPECT_EQ(ImageSelect(missing), 1);
  ExpectStale(missing);

  // An edit of a row deleted meanwhile must not pass for a stored one.
  EXPECT_EQ(ImageUpdate(missing), kDbRowGone);
  // Deleting an absent row counts as success, because the wanted state already holds; the count
  // below shows that the real row stayed.
  EXPECT_EQ(ImageDelete(missing.id), 0);
  EXPECT_EQ(QueryValue("select count(*) from image"), "1");
  EXPECT_EQ(QueryValue("select name from image"), "Andromeda Galaxy");

  // Storing the same values again changes no row, yet the row is there.
  EXPECT_EQ(ImageUpdate(record), 0);
  EXPECT_EQ(ImageUpdate(record), 0);
}

TEST_F(ImageStore, NullColumnsReadAsEmptyOrZeroAndNoFavourite) {
  ASSERT_EQ(DbExecute("insert into image(id) values (7)"), 0);
  // Starting from stale values proves that a null overwrites the field instead of leaving the
  // earlier content in place.
  ImageRecord record = Stale();
  record.id = 7;
  ASSERT_EQ(ImageSelect(record), 0);
  EXPECT_EQ(record.id, 7);
  EXPECT_EQ(ImageFields(record), "|||||0|0|0.0||||N|||0|");

  // Written back, an unmarked row becomes a plain "not a favourite", never a NUL.
  record.captureDate = "2020-01-01";  // the one column the server insists on
  ASSERT_EQ(ImageUpdate(record), 0);
  EXPECT_EQ(QueryValue("select favorite from image where id=7"), "N");
}

TEST_F(ImageStore, TextsAtTheColumnWidthComeBackWholeInAnyLanguage) {
  // The columns and the record fields both count characters.
  const std::string omegas = Repeat("\xCE\xA9", 31);
  const std::string emoji = Repeat("\xF0\x9F\x8C\x8C", 255);
  ASSERT_EQ(DbExecute(FormatSql("insert into image(id,name,notes,constellation) values (3,'%s','%s','%s')",
                                {omegas, emoji, Repeat("\xCE\xA9", 7)})),
            0);
  ImageRecord record;
  record.id = 3;
  ASSERT_EQ(ImageSelect(record), 0);
  EXPECT_EQ(record.name.str(), omegas);
  EXPECT_EQ(record.notes.str(), emoji);
  EXPECT_EQ(record.constellation.str(), Repeat("\xCE\xA9", 7));
}

TEST_F(ImageStore, FocalRatioIsWrittenWithOneDecimal) {
  // 5.96 goes up to 6.0 and 4.04 down to 4.0. The value 2.25 is exact in binary, hence a true tie,
  // and goes to the even digit, 2.2.
  struct Case {
    float fRatio;
    const char* stored;
  } cases[] = {
      {8.0f, "8.0"},  {6.3f, "6.3"},  {5.96f, "6.0"},
      {4.04f, "4.0"}, {2.25f, "2.2"},  // exactly halfway: rounded as printf rounds, not as the server would
      {0.0f, "0.0"},
  };
  for (const Case& c : cases) {
    ImageRecord record = SampleImage();
    record.fRatio = c.fRatio;
    ASSERT_EQ(ImageInsert(record), 0);
    EXPECT_EQ(QueryValue(FormatSql("select fRatio from image where id=%d", {record.id})), c.stored) << c.fRatio;
    ImageRecord read;
    read.id = record.id;
    ASSERT_EQ(ImageSelect(read), 0);
    // The record read back holds the rounded value, not the one inserted: 5.96 returns as 6.0.
    EXPECT_FLOAT_EQ(read.fRatio, std::stof(c.stored));
  }
}

TEST_F(ImageStore, LookupByCatalogNumbers) {
  ImageRecord m31 = SampleImage();
  ASSERT_EQ(ImageInsert(m31), 0);
  // This row has no name and the next one no constellation, so each output is seen empty while the
  // other is filled.
  ASSERT_EQ(DbExecute("insert into image(catalogNumbers,constellation) values ('IC 1805','Cas')"), 0);
  ASSERT_EQ(DbExecute(FormatSql("insert into image(catalogNumbers,name) values ('NGC 7000','%s')",
                                {Repeat("\xF0\x9F\x8C\x8C", 31)})),
            0);

  struct Case {
    const char* catalogNumbers;
    std::string name;
    std::string constellation;
  } cases[] = {
      {"M 31", "Andromeda Galaxy", "And"},
      {"IC 1805", "", "Cas"},  // a NULL name stays empty
      {"NGC 7000", Repeat("\xF0\x9F\x8C\x8C", 31), ""},
      {"M 42", "", ""},
      {"M 31' or '1'='1", "", ""},
  };
  for (const Case& c : cases) {
    // Both texts start stale, so a lookup that finds nothing must clear them to pass.
    std::string name = "stale", constellation = "stale";
    // The result is 0 for a miss too, as with M 42; only the empty texts tell the caller. The
    // entry with quotes would match every row if it were not escaped.
    EXPECT_EQ(ImageLookupByCatalogNumbers(c.catalogNumbers, name, constellation), 0);
    EXPECT_EQ(name, c.name) << c.catalogNumbers;
    EXPECT_EQ(constellation, c.constellation) << c.catalogNumbers;
  }
}

TEST_F(ImageStore, FailedStatementsReportOneAndLeaveTheRecord) {
  ImageRecord stored = SampleImage();
  ASSERT_EQ(ImageInsert(stored), 0);
  // Without the table each later image statement fails while the connection itself still works.
  ASSERT_EQ(DbExecute("drop table image"), 0);

  ImageRecord record = Stale();
  record.id = 41;
  EXPECT_EQ(ImageInsert(record), 1);
  // A failed insert must not replace the id the caller already had.
  EXPECT_EQ(record.id, 41);
  EXPECT_EQ(ImageSelect(record), 1);
  ExpectStale(record);
  EXPECT_EQ(ImageUpdate(record), 1);
  EXPECT_EQ(ImageDelete(record.id), 1);
  // A failed query gives 0 here, the same as an empty table, so callers cannot tell the two apart
  // by this value. The lookup below likewise reports 0 with empty texts.
  EXPECT_EQ(ImageMaxId(), 0);
  std::string name = "stale", constellation = "stale";
  EXPECT_EQ(ImageLookupByCatalogNumbers("M 31", name, constellation), 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(constellation, "");
}

}  // namespace
