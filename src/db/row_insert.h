#pragma once
/// Shared by the record stores: an insert that hands back the new row's id,
/// and an update that tells a row deleted meanwhile from a stored one.

#include <string_view>

#include "db/catalogue_db.h"

/// Runs an insert; when the server takes it, `newId` becomes the id it gave
/// the new row, otherwise `newId` is left as it was. 0 or 1.
int DbInsertRow(std::string_view sql, int& newId);

/// Runs an update of one row by id: 0 when the row was there (changed or
/// already holding these values), kDbRowGone when no row has the id any
/// more (another program deleted it), 1 when the statement failed.
int DbUpdateRow(std::string_view sql);
