/*
 * Moves plate solutions between the catalogue's tables and PlateSolution, and looks up what
 * solving needs from elsewhere in the catalogue: the scale the equipment gives and the
 * solve-after-import setting. A save replaces the image's earlier rows inside one transaction,
 * which its destructor rolls back unless the commit was reached. A load rebuilds the projection
 * from the stored FITS header, so a row is only usable while that header parses.
 */
#include "solve/solution_store.h"

#include "db/catalogue_db.h"
#include "db/settings_store.h"
#include "db/sql_text.h"
#include "sky/constellation.h"
#include "solve/solve_field.h"

namespace {

// Rolls back unless committed: a failed statement leaves nothing half stored.
class Transaction {
 public:
  // When the start fails, open_ is false and the destructor sends nothing, so the caller has to
  // ask IsOpen before it writes.
  Transaction() : open_(DbExecute("start transaction;") == 0) {}
  ~Transaction() {
    if (open_) DbExecute("rollback;");
  }
  // A copy would send a second rollback for the same transaction.
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool IsOpen() const { return open_; }
  int Commit() {
    // Cleared first, so the destructor sends no rollback after the commit.
    open_ = false;
    return DbExecute("commit;");
  }

 private:
  bool open_;
};

// Fits the image table's columns (catalogNumbers 31, constellation 7).
constexpr std::size_t kCatalogNumbersMaxChars = 31;

}  // namespace

int SolutionSave(int imageId, const PlateSolution& solution, const std::vector<FieldObject>& inField,
                 const FieldObject* main) {
  Transaction transaction;
  if (!transaction.IsOpen()) return 1;
  // The old rows go first, so a second solve replaces the first. Every failure from here on
  // returns through the destructor, whose rollback also undoes these deletes.
  if (DbExecute(FormatSql("delete from plate_solution where imageId=%d;", {imageId})) != 0) return 1;
  if (DbExecute(FormatSql("delete from field_object where imageId=%d;", {imageId})) != 0) return 1;
  // The figures are rounded to six decimals, while the header is kept as text: SolutionSelect
  // derives the projection from the header, not from these figures.
  if (DbExecute(FormatSql(
          "insert into plate_solution (imageId,rightAscension,declination,arcsecPerPixel,orientation,"
          "parity,fieldWidth,fieldHeight,wcsHeader,solvedAt) values "
          "(%d,%.6f,%.6f,%.6f,%.6f,%d,%.6f,%.6f,'%s',now());",
          {imageId, solution.rightAscension, solution.declination, solution.arcsecPerPixel, solution.orientation,
           solution.parity, solution.fieldWidth, solution.fieldHeight, solution.wcsHeader})) != 0) {
    return 1;
  }
  for (const FieldObject& field : inField) {
    if (DbExecute(FormatSql("insert into field_object (imageId,designation,x,y) values (%d,'%s',%.2f,%.2f);",
                            {imageId, FieldObjectDesignation(*field.object), field.x, field.y})) != 0) {
      return 1;
    }
  }
  // An empty constellation writes nothing, and the where clause keeps a value the image already
  // has, whether the user or an earlier solve put it there.
  const std::string constellation = ConstellationAt(solution.rightAscension, solution.declination);
  if (!constellation.empty() && DbExecute(FormatSql("update image set constellation='%s' where id=%d and "
                                                    "(constellation is null or constellation='');",
                                                    {constellation, imageId})) != 0) {
    return 1;
  }
  // Without a main object the catalogue numbers stay as they are; with one, they too are only
  // filled in where null or empty.
  if (main) {
    const std::string numbers = CatalogueNumbersText(*main->object, kCatalogNumbersMaxChars);
    if (!numbers.empty() && DbExecute(FormatSql("update image set catalogNumbers='%s' where id=%d and "
                                                "(catalogNumbers is null or catalogNumbers='');",
                                                {numbers, imageId})) != 0) {
      return 1;
    }
  }
  return transaction.Commit();
}

int SolutionSelect(int imageId, PlateSolution& solution, std::string* solvedAt) {
  ResultSet result = DbQuery(FormatSql(
      "select rightAscension,declination,arcsecPerPixel,orientation,parity,fieldWidth,fieldHeight,wcsHeader,solvedAt "
      "from plate_solution where imageId=%d;",
      {imageId}));
  if (!result.Next()) return 1;
  // Filled apart from the caller's object, so `solution` and `solvedAt` are untouched whenever 1
  // is returned.
  PlateSolution read;
  read.rightAscension = result.Decimal(0);
  read.declination = result.Decimal(1);
  read.arcsecPerPixel = result.Decimal(2);
  read.orientation = result.Decimal(3);
  read.parity = result.Int(4);
  read.fieldWidth = result.Decimal(5);
  read.fieldHeight = result.Decimal(6);
  read.wcsHeader = std::string(result.Text(7));
  const std::optional<TanWcs> wcs = ParseWcsHeader(read.wcsHeader);
  // A row whose header no longer parses counts as no solution, since its projection cannot be
  // rebuilt.
  if (!wcs) return 1;
  read.wcs = *wcs;
  if (solvedAt) *solvedAt = std::string(result.Text(8));
  solution = std::move(read);
  return 0;
}

bool FieldObjectsKept() {
  ResultSet result = DbQuery(
      "select count(*) from information_schema.tables where table_schema=database() and "
      "table_name in ('plate_solution','field_object');");
  // Both tables must be there: a count of 1 gives false.
  return result.Next() && result.Int(0) == 2;
}

std::string FieldObjectDesignation(const SkyObject& object) {
  // An object without designations gives an empty text rather than reading the front of an empty
  // list.
  return object.designations.empty() ? std::string() : CompactDesignation(object.designations.front());
}

std::vector<std::string> FieldObjectDesignations(int imageId) {
  std::vector<std::string> designations;
  ResultSet result =
      DbQuery(FormatSql("select designation from field_object where imageId=%d order by id;", {imageId}));
  while (result.Next()) designations.emplace_back(result.Text(0));
  return designations;
}

std::optional<double> EquipmentArcsecPerPixel(const ImageRecord& record, int pictureWidth) {
  // Without a focal length or a camera name there is no scale to work out, so the query is spared.
  if (record.focalLength <= 0 || record.camera.str().empty()) return std::nullopt;
  // Several cameras may share a description; the one with the lowest id is taken. A pixel size or
  // width that is not positive is turned into no answer by ExpectedArcsecPerPixel.
  ResultSet result = DbQuery(
      FormatSql("select pixelSize,xRes from camera where description='%s' order by id limit 1;", {record.camera}));
  if (!result.Next()) return std::nullopt;
  return ExpectedArcsecPerPixel(result.Decimal(0), record.focalLength, result.Int(1), pictureWidth);
}

bool ReadSolveAfterImport() {
  // Off unless SettingGetBool writes something else here.
  bool solve = false;
  SettingGetBool(kSolveAfterImportSetting, solve);
  return solve;
}

int WriteSolveAfterImport(bool solve) {
  const char* value = solve ? "true" : "false";
  // An import from an older export replaces the settings rows: the row may be gone.
  if (DbExecute(FormatSql("insert into settings(name,value) select '%s','%s' from dual where not exists "
                          "(select 1 from settings where name='%s');",
                          {kSolveAfterImportSetting, value, kSolveAfterImportSetting})) != 0) {
    return 1;
  }
  // The insert above adds a row only when none has this name, so an existing row gets its new
  // value here.
  return SettingSetString(kSolveAfterImportSetting, value);
}
