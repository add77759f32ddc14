#pragma once
/// The picture files of the catalogue's rows: storing a row together with
/// its picture so that a crash leaves both or neither, tidying the Images
/// folder after a crash, and the unique files a pasted picture passes
/// through. Nothing here shows a message.

#include <functional>
#include <string>

#include "db/image_record.h"

enum class StoreOutcome {
  kStored,        ///< the row is committed and its picture is in place
  kRecordFailed,  ///< the row could not be stored; nothing changed
  kFileFailed,    ///< the picture could not be written; nothing changed
  /// The connection broke during the commit: the row may or may not be
  /// stored. The picture is kept under the row's name, since a row without
  /// its picture is the worse of the two; the database layer has told the
  /// user (see DbLastOutcome).
  kOutcomeUnknown,
};

/// Writes the picture of a row to `path`, complete or not at all (a
/// temporary name renamed into place); false with `reason` on failure.
using PictureWriter = std::function<bool(const std::string& path, std::string& reason)>;

/// Inserts `record` and writes its picture to ImageFilePath(dataFolder, new
/// id) inside one transaction: the row is committed only after the picture
/// has its final name, and rolled back when the picture cannot be written.
/// A crash before the commit leaves at most a picture without a row, which
/// TidyImageFolder sets aside at the next start. On success, and when the
/// commit's outcome is unknown, `record.id` is the new row's id; otherwise
/// it is 0. Unless stored, `reason` says why. A `sourceHash` (the SHA-256
/// of the file the picture came from) is kept with the row; a catalogue
/// that cannot keep it still gets the row.
StoreOutcome StoreImageWithPicture(ImageRecord& record, const std::string& dataFolder, const PictureWriter& writer,
                                   std::string& reason, const std::string& sourceHash = {});

/// What TidyImageFolder did.
struct TidyReport {
  int temporariesRemoved = 0;
  int orphansMoved = 0;
  int failures = 0;  ///< files that could not be removed or moved
  int thumbnailsRemoved = 0;
};

/// Name of the folder under Images that takes pictures without a row.
constexpr const char* kOrphanFolderName = "Orphans";

/// Cleans up after an import a crash cut short: removes the temporary files
/// of unfinished picture writes from the Images folder and moves pictures
/// named like a row's picture ("00042.png") whose row does not exist into
/// Images/Orphans, under a fresh name when that one is taken, then removes
/// the thumbnails whose picture is not in the Images folder. No picture of
/// the user's is ever deleted. Needs the open catalogue; does nothing
/// without an Images folder or when the ids cannot be read.
TidyReport TidyImageFolder(const std::string& dataFolder);

/// Deletes the picture of image `id` and its thumbnail. False, with
/// `reason`, when the picture was there and could not be deleted.
bool DeletePictureFiles(const std::string& dataFolder, int id, std::string& reason);

/// The row id a final picture name stands for ("00042.png" gives 42);
/// 0 for any other name.
int IdOfPictureName(const std::string& fileName);

/// The user's folder for temporary files: $TMPDIR as it is (bytes, so any
/// name works), else the system's ("/tmp").
std::string UserTemporaryFolder();

/// Creates a new, empty file in `folder` named `prefix` + six random
/// characters + `suffix`, exclusively (never an existing file or link), and
/// readable by its owner only. Returns its path, or "" with `reason`.
std::string CreateUniqueFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                             std::string& reason);
