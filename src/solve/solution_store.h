#pragma once
/// Keeps plate solutions in the catalogue: table plate_solution (one row per
/// solved image) and table field_object (the catalogued objects its field
/// holds). Both rows go with their image (the tables' foreign keys delete
/// them in the image's own delete). 0 for success, 1 for failure; nothing
/// is shown.

#include <optional>
#include <string>
#include <vector>

#include "db/image_record.h"
#include "solve/field_objects.h"
#include "solve/plate_solver.h"

/// The setting that solves each picture after it is imported.
inline constexpr const char* kSolveAfterImportSetting = "settings_solveAfterImport";

/// Stores `solution` for image `imageId` with the objects `inField`,
/// replacing what an earlier solve stored, and fills the image's
/// constellation (from the centre) and catalogue numbers (from `main`)
/// where they are empty: all in one transaction.
int SolutionSave(int imageId, const PlateSolution& solution, const std::vector<FieldObject>& inField,
                 const FieldObject* main);

/// Reads the solution of image `imageId`; 1 when it has none (or the
/// statement failed). `solvedAt` gets the time of the solve when asked.
int SolutionSelect(int imageId, PlateSolution& solution, std::string* solvedAt = nullptr);

/// Whether the catalogue has the tables (the update that brought them has run).
bool FieldObjectsKept();

/// The designation an object's rows in field_object carry: its own first one.
std::string FieldObjectDesignation(const SkyObject& object);

/// The compact designations ("NGC1976") of the objects stored for an image.
std::vector<std::string> FieldObjectDesignations(int imageId);

/// The scale `record`'s equipment gives a picture `pictureWidth` pixels
/// wide: its focal length and the pixel size and width of the camera of
/// that description. None when any of them is unknown.
std::optional<double> EquipmentArcsecPerPixel(const ImageRecord& record, int pictureWidth);

/// Whether pictures are solved after each import. The update that brought
/// plate solving turns it on; a catalogue without the setting (one never
/// updated, or whose settings came from an older export) has it off.
bool ReadSolveAfterImport();

/// Keeps the setting, adding its row when the catalogue lacks it.
int WriteSolveAfterImport(bool solve);
