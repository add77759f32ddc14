/*
 * Runs one SQL statement per call against tables scope and camera and copies columns to and from
 * the records by position. Inserts and updates go through DbInsertRow and DbUpdateRow, which add
 * the new id or the row-gone result, while deletes return what DbExecute gives. Each select list,
 * its result indexes and each argument list must be changed together.
 */
#include "db/equipment_store.h"

#include "db/catalogue_db.h"
#include "db/row_insert.h"
#include "db/sql_text.h"

// The statement rounds fRatio to one decimal but the record keeps its own figure: 5.66 is stored
// as 5.7, which shows only after the next ScopeSelect.
int ScopeInsert(ScopeRecord& record) {
  return DbInsertRow(FormatSql("insert into scope(description,aperture,focalLength,fRatio) values ('%s',%d,%d,%.1f);",
                               {record.description, record.aperture, record.focalLength, record.fRatio}),
                     record.id);
}

int ScopeSelect(ScopeRecord& record) {
  ResultSet result =
      DbQuery(FormatSql("select description,aperture,focalLength,fRatio from scope where id=%d;", {record.id}));
  if (!result.Next()) return 1;
  // Aperture comes before focalLength here, the reverse of their order in ScopeRecord; both are
  // int, so a swap would compile unnoticed.
  record.description = result.Text(0);
  record.aperture = result.Int(1);
  record.focalLength = result.Int(2);
  record.fRatio = static_cast<float>(result.Decimal(3));
  return 0;
}

int ScopeUpdate(const ScopeRecord& record) {
  return DbUpdateRow(FormatSql("update scope set description='%s',aperture=%d,focalLength=%d,fRatio=%.1f where id=%d;",
                             {record.description, record.aperture, record.focalLength, record.fRatio, record.id}));
}

int ScopeDelete(int id) { return DbExecute(FormatSql("delete from scope where id=%d;", {id})); }

// The outputs are zeroed before the query so that the early return cannot leave the caller's old
// figures. The query has no order by, so among telescopes sharing a description the server decides
// which comes first.
void ScopeLookupByDescription(std::string_view description, int& aperture, int& focalLength, float& fRatio) {
  aperture = 0;
  focalLength = 0;
  fRatio = 0;
  ResultSet result =
      DbQuery(FormatSql("select aperture,focalLength,fRatio from scope where description='%s';", {description}));
  if (!result.Next()) return;
  aperture = result.Int(0);
  focalLength = result.Int(1);
  fRatio = static_cast<float>(result.Decimal(2));
}

int CameraInsert(CameraRecord& record) {
  return DbInsertRow(
      FormatSql("insert into camera(description,pixelSize,xRes,yRes,width,height) values ('%s',%.2f,%d,%d,%.1f,%.1f);",
                {record.description, record.pixelSize, record.xRes, record.yRes, record.width, record.height}),
      record.id);
}

int CameraSelect(CameraRecord& record) {
  ResultSet result = DbQuery(
      record.id != 0
          ? FormatSql("select id,description,pixelSize,xRes,yRes,width,height from camera where id=%d;", {record.id})
          : FormatSql("select id,description,pixelSize,xRes,yRes,width,height from camera where "
                      "description='%s';",
                      {record.description}));
  if (!result.Next()) return 1;
  if (record.id == 0) record.id = result.Int(0);
  // A description the caller filled in survives even a lookup by id. To see the stored text, pass
  // the id with an empty description.
  if (record.description.empty()) record.description = result.Text(1);
  record.pixelSize = static_cast<float>(result.Decimal(2));
  record.xRes = result.Int(3);
  record.yRes = result.Int(4);
  record.width = static_cast<float>(result.Decimal(5));
  record.height = static_cast<float>(result.Decimal(6));
  return 0;
}

int CameraUpdate(const CameraRecord& record) {
  return DbUpdateRow(FormatSql(
      "update camera set description='%s',pixelSize=%.2f,xRes=%d,yRes=%d,width=%.1f,height=%.1f where id=%d;",
      {record.description, record.pixelSize, record.xRes, record.yRes, record.width, record.height, record.id}));
}

int CameraDelete(int id) { return DbExecute(FormatSql("delete from camera where id=%d;", {id})); }
