#pragma once
/// Moves telescopes and cameras between tables `scope` and `camera` and their
/// records. 0 for success, 1 for failure unless said otherwise; nothing is shown.

#include <string_view>

#include "db/catalogue_db.h"
#include "db/equipment_record.h"

/// Inserts the telescope; on success stores the new id in `record.id`.
int ScopeInsert(ScopeRecord& record);

/// Reads description and optics of row `record.id`; 1 (record untouched)
/// when the statement fails or there is no such row.
int ScopeSelect(ScopeRecord& record);

/// Writes the telescope to row `record.id`; kDbRowGone (the caller shows
/// kRecordGoneNotice) when no row has it any more.
int ScopeUpdate(const ScopeRecord& record);

/// Deletes row `id`; 0 also when there is none.
int ScopeDelete(int id);

/// Optics of the first telescope with this description (plain text); all
/// three are 0 when none has it.
void ScopeLookupByDescription(std::string_view description, int& aperture, int& focalLength, float& fRatio);

/// Inserts the camera; on success stores the new id in `record.id`.
int CameraInsert(CameraRecord& record);

/// Reads a camera by `record.id`, or by `record.description` when the id is
/// 0. The id is taken from the row only when it was 0, the description only
/// when it was empty; the sensor figures always. 1 (record untouched) when the
/// statement fails or no row matches.
int CameraSelect(CameraRecord& record);

/// Writes the camera to row `record.id`; kDbRowGone (the caller shows
/// kRecordGoneNotice) when no row has it any more.
int CameraUpdate(const CameraRecord& record);

/// Deletes row `id`; 0 also when there is none.
int CameraDelete(int id);
