/*
 * Stores scopes and cameras in a temporary catalogue and checks inserting, reading, updating,
 * deleting and looking up by description. Writes are mostly checked with a direct query, so that
 * an error shared by the store's writing and reading code cannot hide itself. The return value is
 * 0 for success, 1 for a failure or a row not found on reading, and kDbRowGone for an update whose
 * row has vanished. Records and output variables are often filled with marker values first, to
 * show whether a call wrote to them.
 */
#include "db/equipment_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "support/temp_catalogue.h"

namespace {

class EquipmentStore : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a connection.
  void SetUp() override { ASSERT_TRUE(catalogue.Connected()); }

  // The id is not set here; a successful insert writes the new row's id into the record.
  static ScopeRecord Scope(const char* description, int aperture, int focalLength, float fRatio) {
    ScopeRecord record;
    record.description = description;
    record.aperture = aperture;
    record.focalLength = focalLength;
    record.fRatio = fRatio;
    return record;
  }

  static CameraRecord Camera(const char* description, float pixelSize, int xRes, int yRes, float width, float height) {
    CameraRecord record;
    record.description = description;
    record.pixelSize = pixelSize;
    record.xRes = xRes;
    record.yRes = yRes;
    record.width = width;
    record.height = height;
    return record;
  }

  TempCatalogue catalogue;
};

TEST_F(EquipmentStore, ScopesAreStoredReadChangedAndDeleted) {
  ScopeRecord newton = Scope("Newton 200/1000", 200, 1000, 5.0f);
  ScopeRecord refractor = Scope("Refractor 80/480", 80, 480, 6.0f);
  ASSERT_EQ(ScopeInsert(newton), 0);
  ASSERT_EQ(ScopeInsert(refractor), 0);
  // The ids start at 1 because the catalogue is fresh, and the queries below rely on that.
  EXPECT_EQ(newton.id, 1);
  EXPECT_EQ(refractor.id, 2);
  EXPECT_EQ(QueryValue("select concat_ws('|',description,aperture,focalLength,fRatio) from scope where id=1"),
            "Newton 200/1000|200|1000|5.0");

  ScopeRecord read;
  read.id = newton.id;
  ASSERT_EQ(ScopeSelect(read), 0);
  EXPECT_EQ(read.description.str(), "Newton 200/1000");
  EXPECT_EQ(read.aperture, 200);
  EXPECT_EQ(read.focalLength, 1000);
  EXPECT_FLOAT_EQ(read.fRatio, 5.0f);

  // The row is found by its id, so even the description can change.
  newton.description = "Newton 200/800";
  newton.focalLength = 800;
  newton.fRatio = 4.0f;
  ASSERT_EQ(ScopeUpdate(newton), 0);
  EXPECT_EQ(QueryValue("select concat_ws('|',description,aperture,focalLength,fRatio) from scope where id=1"),
            "Newton 200/800|200|800|4.0");
  ASSERT_EQ(ScopeSelect(read), 0);
  EXPECT_EQ(read.description.str(), "Newton 200/800");
  EXPECT_EQ(read.aperture, 200);
  EXPECT_EQ(read.focalLength, 800);
  EXPECT_FLOAT_EQ(read.fRatio, 4.0f);

  ASSERT_EQ(ScopeDelete(newton.id), 0);
  // The values kept, 1, 2 and 3 show that a select that finds no row leaves the record alone,
  // apart from returning 1.
  ScopeRecord gone = Scope("kept", 1, 2, 3.0f);
  gone.id = newton.id;
  EXPECT_EQ(ScopeSelect(gone), 1);
  EXPECT_EQ(gone.description.str(), "kept");
  EXPECT_EQ(gone.aperture, 1);
  EXPECT_EQ(gone.focalLength, 2);
  EXPECT_FLOAT_EQ(gone.fRatio, 3.0f);
  // A row that is not there any more: the edit says so, the delete is done.
  EXPECT_EQ(ScopeUpdate(gone), kDbRowGone);
  EXPECT_EQ(ScopeDelete(gone.id), 0);
  // The count and the description show that deleting twice did not touch the other scope.
  EXPECT_EQ(QueryValue("select count(*) from scope"), "1");
  EXPECT_EQ(QueryValue("select description from scope"), "Refractor 80/480");
}

TEST_F(EquipmentStore, ScopeLookupByDescription) {
  ScopeRecord newton = Scope("Newton 200/1000", 200, 1000, 5.0f);
  ASSERT_EQ(ScopeInsert(newton), 0);
  // The other columns stay NULL, and the lookup has to turn them into 0.
  ASSERT_EQ(DbExecute("insert into scope(description) values ('Unknown optics')"), 0);

  struct Case {
    const char* description;
    int aperture;
    int focalLength;
    float fRatio;
  } cases[] = {
      {"Newton 200/1000", 200, 1000, 5.0f}, {"Unknown optics", 0, 0, 0.0f},  // NULL columns
      {"Newton 150/750", 0, 0, 0.0f},       {"", 0, 0, 0.0f},
      {"x' or '1'='1", 0, 0, 0.0f},
  };
  // The description with quotes has to be compared as plain text. Read as SQL, its condition would
  // hold for every row, and the Newton's figures would come back instead of zeros.
  for (const Case& c : cases) {
    // Starting at -1 shows that the lookup writes zeros itself when it finds nothing, rather than
    // leaving its outputs as they were.
    int aperture = -1, focalLength = -1;
    float fRatio = -1;
    ScopeLookupByDescription(c.description, aperture, focalLength, fRatio);
    EXPECT_EQ(aperture, c.aperture) << c.description;
    EXPECT_EQ(focalLength, c.focalLength) << c.description;
    EXPECT_FLOAT_EQ(fRatio, c.fRatio) << c.description;
  }
}

TEST_F(EquipmentStore, ScopeNullColumnsReadAsEmptyOrZero) {
  ASSERT_EQ(DbExecute("insert into scope(id) values (4)"), 0);
  // The stale values must be overwritten: a NULL column reads as empty or 0 and does not keep what
  // the record held.
  ScopeRecord record = Scope("stale", 1, 2, 3.0f);
  record.id = 4;
  ASSERT_EQ(ScopeSelect(record), 0);
  EXPECT_EQ(record.description.str(), "");
  EXPECT_EQ(record.aperture, 0);
  EXPECT_EQ(record.focalLength, 0);
  EXPECT_EQ(record.fRatio, 0.0f);
}

TEST_F(EquipmentStore, FocalRatioIsWrittenWithOneDecimal) {
  ScopeRecord record = Scope("Newton 200/1600", 200, 1600, 8.0f);
  ASSERT_EQ(ScopeInsert(record), 0);
  EXPECT_EQ(QueryValue("select fRatio from scope"), "8.0");
  // 7.96 rounds to 8.0 at one decimal, so the stored text is the same as before the update.
  record.fRatio = 7.96f;
  ASSERT_EQ(ScopeUpdate(record), 0);
  EXPECT_EQ(QueryValue("select fRatio from scope"), "8.0");
}

TEST_F(EquipmentStore, NonFiniteDecimalsAreNeverSent) {
  ScopeRecord stored = Scope("Newton 200/1000", 200, 1000, 5.0f);
  ASSERT_EQ(ScopeInsert(stored), 0);
  CameraRecord camera = Camera("ASI 294MC", 4.6f, 4144, 2822, 19.1f, 13.0f);
  ASSERT_EQ(CameraInsert(camera), 0);
  const std::string storedScope = "Newton 200/1000|200|1000|5.0";
  const std::string storedCamera = "ASI 294MC|4.60|4144|2822|19.10|13.00";
  // The server counts every statement it is sent, this query included.
  const std::string statementCount =
      "select variable_value from information_schema.session_status where variable_name='QUESTIONS'";

  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float value : values) {
    SCOPED_TRACE(value);
    // If the four calls below send nothing, the next reading is exactly one higher, for its own
    // query. Any other statement added between the two readings would break the sum.
    std::string before = QueryValue(statementCount);

    ScopeRecord scope = stored;
    scope.description = "changed";
    scope.fRatio = value;
    EXPECT_EQ(ScopeUpdate(scope), 1);
    // With the id at 0, a rejected insert that still wrote an id would be noticed.
    scope.id = 0;
    EXPECT_EQ(ScopeInsert(scope), 1);
    EXPECT_EQ(scope.id, 0);

    CameraRecord changed = camera;
    changed.width = value;
    EXPECT_EQ(CameraUpdate(changed), 1);
    changed.id = 0;
    EXPECT_EQ(CameraInsert(changed), 1);
    EXPECT_EQ(changed.id, 0);

    EXPECT_EQ(std::stoll(QueryValue(statementCount)), std::stoll(before) + 1);
    // group_concat joins all rows into one text, so an extra row would show up as well as a
    // changed one.
    EXPECT_EQ(QueryValue("select group_concat(concat_ws('|',description,aperture,focalLength,fRatio)) from scope"),
              storedScope);
    EXPECT_EQ(
        QueryValue("select group_concat(concat_ws('|',description,pixelSize,xRes,yRes,width,height)) from camera"),
        storedCamera);
  }
}

TEST_F(EquipmentStore, CamerasAreStoredReadChangedAndDeleted) {
  // The two figures round differently: 4.63 is stored as it is, while 19.17 is written as 19.2 and
  // read from its two-decimal column as 19.20.
  CameraRecord asi = Camera("ASI 294MC", 4.63f, 4144, 2822, 19.17f, 13.0f);
  ASSERT_EQ(CameraInsert(asi), 0);
  EXPECT_EQ(asi.id, 1);
  // The pixel size keeps its two digits, which the image scale needs; the
  // sensor's sides go in with one.
  EXPECT_EQ(QueryValue("select concat_ws('|',description,pixelSize,xRes,yRes,width,height) from camera"),
            "ASI 294MC|4.63|4144|2822|19.20|13.00");

  asi.description = "ASI 294MM";
  asi.pixelSize = 3.76f;
  asi.xRes = 8288;
  asi.yRes = 5644;
  asi.width = 23.2f;
  ASSERT_EQ(CameraUpdate(asi), 0);
  EXPECT_EQ(QueryValue("select concat_ws('|',description,pixelSize,xRes,yRes,width,height) from camera"),
            "ASI 294MM|3.76|8288|5644|23.20|13.00");
  CameraRecord read;
  read.id = asi.id;
  ASSERT_EQ(CameraSelect(read), 0);
  EXPECT_EQ(read.description.str(), "ASI 294MM");
  EXPECT_FLOAT_EQ(read.pixelSize, 3.76f);
  EXPECT_EQ(read.xRes, 8288);
  EXPECT_EQ(read.yRes, 5644);
  EXPECT_FLOAT_EQ(read.width, 23.2f);
  EXPECT_FLOAT_EQ(read.height, 13.0f);

  ASSERT_EQ(CameraDelete(asi.id), 0);
  // The record still carries the id of the deleted row, so the select finds nothing, the update
  // reports the row as gone and the delete counts as done.
  EXPECT_EQ(CameraSelect(read), 1);
  EXPECT_EQ(CameraUpdate(read), kDbRowGone);
  EXPECT_EQ(CameraDelete(read.id), 0);
  EXPECT_EQ(QueryValue("select count(*) from camera"), "0");
}

// An id other than 0 decides which row is read; with id 0 the description does. Whichever of the
// two was missing is filled in from the row.
TEST_F(EquipmentStore, CameraSelectByIdOrByDescription) {
  CameraRecord canon = Camera("Canon 600D", 4.3f, 5184, 3456, 22.3f, 14.9f);
  CameraRecord asi = Camera("ASI 533MC", 3.8f, 3008, 3008, 11.3f, 11.3f);
  ASSERT_EQ(CameraInsert(canon), 0);
  ASSERT_EQ(CameraInsert(asi), 0);
  // This row has no figures, and its id of 9 does not follow from the two inserts, so it can only
  // come from the table.
  ASSERT_EQ(DbExecute("insert into camera(id,description) values (9,'Webcam')"), 0);

  struct Case {
    const char* label;
    int id;
    const char* description;
    int result;
    int idAfter;
    const char* descriptionAfter;
    int xResAfter;
    float pixelSizeAfter;
  } cases[] = {
      {"by description: the id is filled in", 0, "ASI 533MC", 0, asi.id, "ASI 533MC", 3008, 3.8f},
      {"by id: the description is filled in", canon.id, "", 0, canon.id, "Canon 600D", 5184, 4.3f},
      {"by id: a given description is kept", canon.id, "My DSLR", 0, canon.id, "My DSLR", 5184, 4.3f},
      {"NULL figures read as 0", 0, "Webcam", 0, 9, "Webcam", 0, 0.0f},
      {"unknown description", 0, "ASI 2600MC", 1, 0, "ASI 2600MC", -1, -1.0f},
      {"unknown id", 77, "", 1, 77, "", -1, -1.0f},
  };
  for (const Case& c : cases) {
    CameraRecord record;
    record.id = c.id;
    record.description = c.description;
    // The -1 values remain when no row is found and become 0 for NULL columns, which keeps the two
    // outcomes apart.
    record.xRes = -1;
    record.pixelSize = -1;
    EXPECT_EQ(CameraSelect(record), c.result) << c.label;
    EXPECT_EQ(record.id, c.idAfter) << c.label;
    EXPECT_EQ(record.description.str(), c.descriptionAfter) << c.label;
    EXPECT_EQ(record.xRes, c.xResAfter) << c.label;
    EXPECT_FLOAT_EQ(record.pixelSize, c.pixelSizeAfter) << c.label;
  }
}

TEST_F(EquipmentStore, FailedStatementsReportOneAndLeaveTheRecord) {
  // With the tables gone the server rejects every statement on them, which brings out the error
  // paths of all the calls below.
  ASSERT_EQ(DbExecute("drop table scope"), 0);
  ASSERT_EQ(DbExecute("drop table camera"), 0);

  ScopeRecord scope = Scope("Newton", 200, 1000, 5.0f);
  // A failed insert must leave this id at 12, since there is no new row whose id could replace it.
  scope.id = 12;
  EXPECT_EQ(ScopeInsert(scope), 1);
  EXPECT_EQ(scope.id, 12);
  EXPECT_EQ(ScopeSelect(scope), 1);
  EXPECT_EQ(scope.description.str(), "Newton");
  EXPECT_EQ(scope.aperture, 200);
  EXPECT_EQ(ScopeUpdate(scope), 1);
  // A missing row counts as deleted and gives 0, but a rejected statement gives 1.
  EXPECT_EQ(ScopeDelete(scope.id), 1);
  int aperture = -1, focalLength = -1;
  float fRatio = -1;
  // The lookup returns no status, so a failed query looks the same as an unknown description: all
  // three outputs become 0.
  ScopeLookupByDescription("Newton", aperture, focalLength, fRatio);
  EXPECT_EQ(aperture, 0);
  EXPECT_EQ(focalLength, 0);
  EXPECT_EQ(fRatio, 0.0f);

  CameraRecord camera = Camera("ASI", 3.8f, 100, 200, 1.0f, 2.0f);
  camera.id = 13;
  EXPECT_EQ(CameraInsert(camera), 1);
  EXPECT_EQ(camera.id, 13);
  EXPECT_EQ(CameraSelect(camera), 1);
  EXPECT_EQ(camera.xRes, 100);
  EXPECT_EQ(CameraUpdate(camera), 1);
  EXPECT_EQ(CameraDelete(camera.id), 1);
}

}  // namespace
