#pragma once
/// Shared by the record stores: an insert that hands back the new row's id.

#include <string_view>

/// Runs an insert; when the server takes it, `newId` becomes the id it gave
/// the new row, otherwise `newId` is left as it was. 0 or 1.
int DbInsertRow(std::string_view sql, int& newId);
