#pragma once
/// The pictures of an archive's files: decoded by their kind and written as
/// the catalogue's PNG copies, on the import's worker threads.

#include <wx/image.h>

#include <string>

#include "archive/archive_import.h"

/// Decodes the picture file at `path` (opened by its own bytes, so a name
/// that is not UTF-8 reads too) by its kind: the toolkit's formats today;
/// FITS files go to the FITS reader here. No message is shown; false with
/// `reason` when the file cannot be read or has no pixels.
bool DecodePictureFile(const std::string& path, wxImage& image, std::string& reason);

/// The import's PicturePreparer: decodes the file and writes its PNG under
/// a temporary name in `imagesFolder`. This is where a stored picture's
/// thumbnail is to be made as well, from the decoded pixels, and carried in
/// PreparedPicture to be given its name with the PNG (PlacePreparedPicture).
bool PrepareArchivePicture(const std::string& sourcePath, const std::string& imagesFolder, PreparedPicture& prepared,
                           std::string& reason);
