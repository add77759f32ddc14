/*
 * Checks what saving a plate solution does to the database: the solution row, the rows of objects
 * in the field, and the image's own empty fields. The fixture prepares a temporary catalogue with
 * the update script and loads the object list before each test. Images are then inserted for their
 * ids, and solutions built from a known pointing are saved under these. The last two tests cover
 * the scale derived from an image's equipment and the setting for solving after import.
 */
#include "solve/solution_store.h"

#include <gtest/gtest.h>

#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "db/sql_text.h"
#include "db/update_script.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"

namespace {

class SolutionStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    ASSERT_EQ(RunUpdateScript(SKYFOLIO_SHIPPED_UPDATE_SCRIPT), 0);
    ASSERT_EQ(objects.Load(), 0) << objects.ErrorText();
  }

  int AddImage(const char* catalogNumbers, const char* constellation) {
    ImageRecord record = SampleImage();
    record.catalogNumbers = catalogNumbers;
    record.constellation = constellation;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns an int.
    EXPECT_EQ(ImageInsert(record), 0);
    return record.id;
  }

  // A solution of a 6000 × 4000 picture centred on M 42.
  PlateSolution OrionSolution() {
    const SkyObject* m42 = objects.Lookup("M 42");
    PlateSolution solution;
    solution.wcs = WcsForPointing(m42->rightAscension, m42->declination, 1.0, 30, -1, 6000, 4000);
    solution.rightAscension = m42->rightAscension;
    solution.declination = m42->declination;
    solution.arcsecPerPixel = 1.0;
    solution.orientation = 30;
    solution.parity = -1;
    // 6000 and 4000 pixels at 1 arc-second are 100' and 66.7'.
    solution.fieldWidth = 100;
    solution.fieldHeight = 66.7;
    const std::string file = WcsHeaderFile(solution.wcs);
    for (std::size_t card = 0; card < file.size(); card += 80) {
      std::string line = file.substr(card, 80);
      // On a card of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // whole line is erased.
      line.erase(line.find_last_not_of(' ') + 1);
      // What follows END is padding and is not kept.
      if (line == "END") break;
      solution.wcsHeader += line + "\n";
    }
    return solution;
  }

  TempCatalogue catalogue;
  ObjectCatalogue objects{SKYFOLIO_OBJECT_CATALOGUE};
};

}  // namespace

TEST_F(SolutionStore, KeepsTheSolutionAndFillsOnlyEmptyFields) {
  const int empty = AddImage("", "");
  const int typed = AddImage("my own", "Tau");
  const PlateSolution solution = OrionSolution();
  const std::vector<FieldObject> inField = ObjectsInField(solution.wcs, objects.Objects());
  const FieldObject* main = MainObject(solution.wcs, inField);
  ASSERT_TRUE(main);
  // The same solution goes to both images, so any difference in their fields comes from what they
  // held before.
  for (int id : {empty, typed}) ASSERT_EQ(SolutionSave(id, solution, inField, main), 0);

  EXPECT_EQ(QueryValue(FormatSql("select concat(catalogNumbers,'|',constellation) from image where id=%d", {empty})),
            "M 42, NGC 1976|Ori");
  EXPECT_EQ(QueryValue(FormatSql("select concat(catalogNumbers,'|',constellation) from image where id=%d", {typed})),
            "my own|Tau");

  PlateSolution read;
  std::string solvedAt;
  ASSERT_EQ(SolutionSelect(empty, read, &solvedAt), 0);
  // 1e-6 degrees is about 0.004 arc-seconds.
  EXPECT_NEAR(read.rightAscension, solution.rightAscension, 1e-6);
  EXPECT_NEAR(read.declination, solution.declination, 1e-6);
  EXPECT_DOUBLE_EQ(read.orientation, 30);
  EXPECT_EQ(read.parity, -1);
  EXPECT_DOUBLE_EQ(read.fieldHeight, 66.7);
  EXPECT_EQ(read.wcsHeader, solution.wcsHeader);
  // Exact equality: the matrix must come back from the database without any rounding.
  EXPECT_EQ(read.wcs.cd12, solution.wcs.cd12);
  // A date and time such as YYYY-MM-DD HH:MM:SS has 19 characters.
  EXPECT_EQ(solvedAt.size(), 19u) << solvedAt;
  const std::vector<std::string> designations = FieldObjectDesignations(empty);
  EXPECT_EQ(designations.size(), inField.size());
  EXPECT_NE(std::find(designations.begin(), designations.end(), "NGC1982"), designations.end());

  // Solved again: the new answer replaces the old one.
  PlateSolution again = solution;
  again.orientation = 31;
  // Saving replaces the object rows too, so an empty list leaves none of the earlier ones.
  ASSERT_EQ(SolutionSave(empty, again, {}, nullptr), 0);
  ASSERT_EQ(SolutionSelect(empty, read), 0);
  EXPECT_DOUBLE_EQ(read.orientation, 31);
  EXPECT_TRUE(FieldObjectDesignations(empty).empty());
  EXPECT_EQ(QueryValue(FormatSql("select count(*) from plate_solution where imageId=%d", {empty})), "1");
}

TEST_F(SolutionStore, DeletingTheImageDeletesItsRows) {
  const int id = AddImage("", "");
  const int other = AddImage("", "");
  const PlateSolution solution = OrionSolution();
  const std::vector<FieldObject> inField = ObjectsInField(solution.wcs, objects.Objects());
  ASSERT_EQ(SolutionSave(id, solution, inField, nullptr), 0);
  ASSERT_EQ(SolutionSave(other, solution, inField, nullptr), 0);
  ASSERT_EQ(ImageDelete(id), 0);
  EXPECT_EQ(QueryValue(FormatSql("select count(*) from plate_solution where imageId=%d", {id})), "0");
  EXPECT_EQ(QueryValue(FormatSql("select count(*) from field_object where imageId=%d", {id})), "0");
  PlateSolution read;
  // 1 means that the image has no solution; 0 means that one was read.
  EXPECT_EQ(SolutionSelect(id, read), 1);
  // The other image's rows stay.
  EXPECT_EQ(SolutionSelect(other, read), 0);
  EXPECT_EQ(FieldObjectDesignations(other).size(), inField.size());
  // A solution for an image that is gone is refused, and nothing of it stays.
  EXPECT_NE(SolutionSave(id, solution, inField, nullptr), 0);
  // The list passed to the refused save was not empty, so a save that fails part way must not
  // leave its object rows.
  EXPECT_EQ(QueryValue(FormatSql("select count(*) from field_object where imageId=%d", {id})), "0");
}

TEST_F(SolutionStore, ScaleFromTheImagesEquipment) {
  ASSERT_EQ(DbExecute("insert into camera (description,pixelSize,xRes,yRes,width,height) values "
                      "('ASI2600MC',3.76,6248,4176,23.5,15.7);"),
            0);
  ImageRecord record;
  record.focalLength = 530;
  record.camera = "ASI2600MC";
  // The camera is found by its description; the record itself need not be stored. 206.265 × 3.76 /
  // 530 is 1.4633 arc-seconds per sensor pixel, and a picture 3124 wide made from 6248 columns
  // doubles it to 2.9266.
  ASSERT_TRUE(EquipmentArcsecPerPixel(record, 3124));
  EXPECT_NEAR(*EquipmentArcsecPerPixel(record, 3124), 2.9266, 1e-4);
  record.camera = "Unknown camera";
  // An unknown camera or a focal length of 0 gives no value, not a scale of 0.
  EXPECT_FALSE(EquipmentArcsecPerPixel(record, 3124));
  record.camera = "ASI2600MC";
  record.focalLength = 0;
  EXPECT_FALSE(EquipmentArcsecPerPixel(record, 3124));
}

TEST_F(SolutionStore, TheSolveAfterImportSetting) {
  // A missing row reads as off, as shown below, so the prepared catalogue must already hold one
  // that says on.
  EXPECT_TRUE(ReadSolveAfterImport());
  ASSERT_EQ(WriteSolveAfterImport(false), 0);
  EXPECT_FALSE(ReadSolveAfterImport());
  // A catalogue whose settings came from an older export has no row at all.
  ASSERT_EQ(DbExecute(FormatSql("delete from settings where name='%s'", {kSolveAfterImportSetting})), 0);
  EXPECT_FALSE(ReadSolveAfterImport());
  // The row was deleted above, so writing has to insert it again, and the count below shows that
  // it did so once.
  ASSERT_EQ(WriteSolveAfterImport(true), 0);
  EXPECT_TRUE(ReadSolveAfterImport());
  EXPECT_EQ(QueryValue(FormatSql("select count(*) from settings where name='%s'", {kSolveAfterImportSetting})), "1");
}
