#pragma once
/// The record an archive's picture is proposed with, before the user has
/// seen it: the same order of automatic values as a single import, with
/// the object taken from the file and folder names.

#include <optional>
#include <string>
#include <vector>

#include "archive/folder_walk.h"
#include "archive/object_in_name.h"
#include "db/image_record.h"
#include "record/fits_fill.h"
#include "sky/capture_moment.h"

class ObjectCatalogue;

/// What a picture file says about itself. JPEG and TIFF files give the
/// camera's EXIF record, FITS files their header.
struct PictureMetadata {
  std::optional<LocalDateTime> taken;  ///< local wall-clock time
  /// A capture date (yyyy-mm-dd) given without a time of day; used only
  /// when there is no `taken`.
  std::string captureDate;
  std::string exposure;  ///< the record's exposure text; empty when none
  std::string camera;    ///< the camera's model
  std::string scope;
  std::string filter;
  std::string object;  ///< the object's name or designation, as the file names it
  /// Where the picture points, for the constellation when the object gives
  /// none.
  std::optional<SkyPosition> position;
  /// The optics a FITS header gives (mm), for a picture without a scope.
  int aperture = 0;
  int focalLength = 0;
};

/// Reads what the file at `path` says about itself, by its kind; nothing
/// when it says nothing or cannot be read (its pixels are read later).
PictureMetadata ReadPictureMetadata(const std::string& path);

/// A telescope the catalogue knows, with its optics.
struct ScopeChoice {
  std::string description;
  int aperture = 0;
  int focalLength = 0;
  float fRatio = 0;
};

/// The entries the record dialog offers, and the import defaults: a value
/// that matches no entry is never proposed for a list.
struct ImportChoices {
  std::vector<std::string> types;
  std::vector<std::string> constellations;
  std::vector<ScopeChoice> scopes;
  std::vector<std::string> cameras;
  std::vector<std::string> filters;
  std::string defaultScope;
  std::string defaultCamera;
  std::string defaultFilter;
  std::string defaultExposure;
};

/// The lists as the catalogue holds them now, with the given defaults.
ImportChoices ReadImportChoices(std::string defaultScope, std::string defaultCamera, std::string defaultFilter,
                                std::string defaultExposure);

/// One picture of the archive, as the review shows it.
struct ProposedPicture {
  FoundPicture file;
  ImageRecord record;
  /// The time the file gives (metadata or file times), for the Moon.
  std::optional<LocalDateTime> taken;
  /// SHA-256 of the file; empty until it has been read.
  std::string sourceHash;
  /// The catalogue holds a picture from the same bytes.
  bool importedBefore = false;
  bool ticked = false;
};

/// The earliest of the file's times (what Linux offers for "created"), in
/// local time; nothing when they cannot be read.
std::optional<LocalDateTime> EarliestFileTime(const std::string& path);

/// The proposed record of `file`, found under the chosen folder named
/// `rootName`: date from the metadata's time, else its date, else the file
/// times, each by the night's rule; object from the metadata's object, else
/// the names on the path (designation, then common name), with name, type
/// and constellation from the catalogue (the constellation else from where
/// the metadata says the picture points); exposure from the
/// capture-settings file, else the metadata, else the default; scope,
/// camera and filter from the metadata when they match an entry, else the
/// defaults; the scope's optics, else the metadata's; the Moon from the
/// date. Ticked when the record passes the
/// record's checks.
ProposedPicture ProposeRecord(const FoundPicture& file, const std::string& rootName, const PictureMetadata& metadata,
                              const ImportChoices& choices, ObjectCatalogue& catalogue, const CommonNameIndex& names);

/// ProposeRecord for every picture of `walk` found under the folder named
/// `rootName`, in the walk's order, read by `workers` threads at once (the
/// headers are mostly waiting for the disk and the EXIF parser).
std::vector<ProposedPicture> ProposeAll(const FolderWalk& walk, const std::string& rootName,
                                        const ImportChoices& choices, ObjectCatalogue& catalogue, unsigned workers);

/// The record dialog's own message for a record it would refuse: no valid
/// date, or neither a name nor catalogue numbers. Empty when it passes.
std::string RecordProblem(const ImageRecord& record);

/// Whether a row may be ticked for import: its record passes and its file
/// is not in the catalogue already.
bool MayBeTicked(const ProposedPicture& picture);
