#include "db/row_insert.h"

#include <climits>

#include "db/catalogue_db.h"

int DbInsertRow(std::string_view sql, int& newId) {
  if (DbExecute(sql) != 0) return 1;
  my_ulonglong id = mysql_insert_id(DbHandle());
  // The tables number their rows with int columns, so a larger id cannot come back.
  newId = id > static_cast<my_ulonglong>(INT_MAX) ? INT_MAX : static_cast<int>(id);
  return 0;
}

int DbUpdateRow(std::string_view sql) {
  if (DbExecute(sql) != 0) return 1;
  // The connection counts the rows an update matched, not only those it changed.
  return mysql_affected_rows(DbHandle()) == 0 ? kDbRowGone : 0;
}
