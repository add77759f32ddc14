#pragma once
/// The pictures of an archive's files: decoded by their kind and written as
/// the catalogue's PNG copies, on the import's worker threads.

#include <wx/image.h>

#include <string>

#include "archive/archive_import.h"

/// Decodes the picture file at `path` (opened by its own bytes, so a name
/// that is not UTF-8 reads too) by its kind: the toolkit's formats, and
/// FITS files (by their name) through the FITS reader, stretched
/// automatically and linked as a single import shows them. No message is
/// shown; false with
/// `reason` when the file cannot be read or has no pixels.
bool DecodePictureFile(const std::string& path, wxImage& image, std::string& reason);

/// The import's PicturePreparer: decodes the file, makes its thumbnail from
/// the decoded pixels and writes its PNG under a temporary name in
/// `imagesFolder` (both placed by PlacePreparedPicture once the row has its
/// id).
bool PrepareArchivePicture(const std::string& sourcePath, const std::string& imagesFolder, PreparedPicture& prepared,
                           std::string& reason);
