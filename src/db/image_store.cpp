/*
 * Maps ImageRecord to the columns of table image and back, with a few narrower queries beside it
 * for the highest id, a lookup by catalogue numbers and the source hashes. Insert, select and
 * update each list the columns in an order of their own, so a new field has to be added to every
 * statement and to its matching arguments or indexes. The column sourceHash stays outside
 * ImageRecord and is handled by two functions of its own.
 */
#include "db/image_store.h"

#include "base/text_util.h"
#include "db/catalogue_db.h"
#include "db/row_insert.h"
#include "db/sql_text.h"

namespace {

// Widths of the lookup's outputs in characters, terminator excluded.
constexpr std::size_t kLookupNameMaxChars = 63;
constexpr std::size_t kLookupConstellationMaxChars = 31;

}  // namespace

// sourceHash is not among the columns, so it can be set only afterwards, by passing the id stored
// here to ImageSetSourceHash.
int ImageInsert(ImageRecord& record) {
  return DbInsertRow(
      FormatSql("insert into image(name,captureDate,catalogNumbers,type,scope,aperture,focalLength,fRatio,camera,"
                "filter,keywords,favorite,exposure,notes,phaseOfMoon,constellation) values "
                "('%s','%s','%s','%s','%s',%d,%d,%.1f,'%s','%s','%s','%c','%s','%s',%d,'%s');",
                {record.name, record.captureDate, record.catalogNumbers, record.type, record.scope, record.aperture,
                 record.focalLength, record.fRatio, record.camera, record.filter, record.keywords, record.favorite,
                 record.exposure, record.notes, record.phaseOfMoon, record.constellation}),
      record.id);
}

int ImageSelect(ImageRecord& record) {
  ResultSet result =
      DbQuery(FormatSql("select captureDate,catalogNumbers,name,type,keywords,scope,aperture,focalLength,fRatio,camera,"
                        "filter,exposure,favorite,notes,phaseOfMoon,constellation from image where id=%d;",
                        {record.id}));
  if (!result.Next()) return 1;
  record.captureDate = result.Text(0);
  record.catalogNumbers = result.Text(1);
  record.name = result.Text(2);
  record.type = result.Text(3);
  record.keywords = result.Text(4);
  record.scope = result.Text(5);
  record.aperture = result.Int(6);
  record.focalLength = result.Int(7);
  record.fRatio = static_cast<float>(result.Decimal(8));
  record.camera = result.Text(9);
  record.filter = result.Text(10);
  record.exposure = result.Text(11);
  std::string_view favorite = result.Text(12);
  // A row without a mark is not a favourite; a NUL here would be written
  // back into the row by the next update.
  record.favorite = favorite.empty() ? 'N' : favorite.front();
  record.notes = result.Text(13);
  record.phaseOfMoon = result.Int(14);
  record.constellation = result.Text(15);
  return 0;
}

// sourceHash is left out of the set list, so editing a record keeps the hash it was given.
int ImageUpdate(const ImageRecord& record) {
  return DbUpdateRow(FormatSql(
      "update image set name='%s',captureDate='%s',catalogNumbers='%s',type='%s',scope='%s',aperture=%d,"
      "focalLength=%d,fRatio=%.1f,camera='%s',filter='%s',keywords='%s',favorite='%c',exposure='%s',notes='%s',"
      "phaseOfMoon=%d,constellation='%s' where id=%d;",
      {record.name, record.captureDate, record.catalogNumbers, record.type, record.scope, record.aperture,
       record.focalLength, record.fRatio, record.camera, record.filter, record.keywords, record.favorite,
       record.exposure, record.notes, record.phaseOfMoon, record.constellation, record.id}));
}

int ImageDelete(int id) { return DbExecute(FormatSql("delete from image where id=%d;", {id})); }

int ImageMaxId() {
  ResultSet result = DbQuery("select max(id) from image;");
  // max(id) over an empty table still yields one row, holding NULL, so Next alone would not catch
  // that case.
  if (!result.Next() || result.IsNull(0)) return 0;
  return result.Int(0);
}

// Clearing both outputs first covers the path without a row. As the result is 0 either way, a
// caller cannot tell a missing row from one whose name and constellation are empty.
int ImageLookupByCatalogNumbers(std::string_view catalogNumbers, std::string& nameOut, std::string& constellationOut) {
  nameOut.clear();
  constellationOut.clear();
  ResultSet result =
      DbQuery(FormatSql("select name,constellation from image where catalogNumbers='%s';", {catalogNumbers}));
  if (!result.Next()) return 0;
  // The cut counts characters, not bytes, so a name with accented letters may take more than 63
  // bytes.
  nameOut.assign(Utf8FirstChars(result.Text(0), kLookupNameMaxChars));
  constellationOut.assign(Utf8FirstChars(result.Text(1), kLookupConstellationMaxChars));
  return 0;
}

// This goes through DbExecute rather than DbUpdateRow, so the result does not tell when no row has
// the id.
int ImageSetSourceHash(int id, std::string_view sourceHash) {
  return DbExecute(FormatSql("update image set sourceHash='%s' where id=%d;", {sourceHash, id}));
}

int ImageReadSourceHashes(std::unordered_set<std::string>& hashes) {
  hashes.clear();
  ResultSet result = DbQuery("select distinct sourceHash from image where sourceHash is not null;");
  // Next is false for a failed statement as well as for no rows, so failure has to be tested
  // before the loop. Otherwise an unreadable table would look like one without hashes.
  if (!result) return 1;
  while (result.Next()) hashes.emplace(result.Text(0));
  return 0;
}
