#pragma once
/// Moves image records between table `image` and ImageRecord. 0 for
/// success, 1 for failure unless said otherwise; nothing is shown.

#include <string>
#include <string_view>
#include <unordered_set>

#include "db/catalogue_db.h"
#include "db/image_record.h"

/// Inserts every field but the id; on success stores the new id in `record.id`.
int ImageInsert(ImageRecord& record);

/// Reads the row `record.id` into the other fields; 1 (fields untouched)
/// when the statement fails or there is no such row.
int ImageSelect(ImageRecord& record);

/// Writes every field but the id to row `record.id`; kDbRowGone (the caller
/// shows kRecordGoneNotice) when no row has it any more.
int ImageUpdate(const ImageRecord& record);

/// Deletes row `id`; 0 also when there is none.
int ImageDelete(int id);

/// The highest id in use; 0 for an empty table or a failed statement.
int ImageMaxId();

/// Name (at most 63 characters) and constellation (at most 31) of the first
/// row with these catalogue numbers (plain text); both empty when none has
/// them. Always returns 0.
int ImageLookupByCatalogNumbers(std::string_view catalogNumbers, std::string& nameOut, std::string& constellationOut);

/// Keeps the SHA-256 of the file row `id` was imported from (64 hex digits).
int ImageSetSourceHash(int id, std::string_view sourceHash);

/// The source hashes of every row that has one; 1 when they cannot be read.
int ImageReadSourceHashes(std::unordered_set<std::string>& hashes);
