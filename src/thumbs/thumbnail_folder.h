#pragma once
/// The thumbnail folder (Images/.thumbnails) as files: which pictures still
/// want a thumbnail, the one list of pictures that could not be read, and
/// the thumbnails whose picture has gone. Nothing here shows a message.

#include <string>
#include <vector>

#include "thumbs/thumbnail_rules.h"

/// Images/.thumbnails of the data folder.
std::string ThumbnailFolderPath(const std::string& dataFolder);

/// The file that lists, as id ranges, the pictures a thumbnail could not be
/// made of (unreadable files): they are not tried again at every start.
std::string UnreadablePicturesPath(const std::string& dataFolder);

/// The ids listed in UnreadablePicturesPath; none when there is no file.
IdRanges ReadUnreadablePictures(const std::string& dataFolder);

/// Adds `id` to that list (the file is replaced whole). False with `reason`
/// when it cannot be written.
bool MarkPictureUnreadable(const std::string& dataFolder, int id, std::string& reason);

/// Writes `bytes` to `path` under a temporary name beside it and renames it
/// into place, so that a reader never finds half a file under the final
/// name. Not flushed to the disk: a thumbnail torn by a power loss is found
/// unreadable and made again. False with `reason` on failure.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& reason);

/// The ids of the pictures in the Images folder (by their exact names).
std::vector<int> PictureIdsIn(const std::string& dataFolder);

/// The ids of the thumbnails in the thumbnail folder.
std::vector<int> ThumbnailIdsIn(const std::string& dataFolder);

/// The pictures that want a thumbnail, newest first: those in the Images
/// folder without one, less those listed as unreadable. The work starts
/// from the pictures, not from the rows, so a row without a picture is
/// never tried and costs nothing, however many there are.
std::vector<int> FindThumbnailsToMake(const std::string& dataFolder);

/// Removes the thumbnail of image `id`, if there is one.
void RemoveThumbnail(const std::string& dataFolder, int id);

/// Removes the thumbnails whose picture is not among `pictureIds`, and
/// the temporary files of thumbnail writes that never finished. Returns how
/// many files went.
int RemoveThumbnailsWithoutPicture(const std::string& dataFolder, const std::vector<int>& pictureIds);
