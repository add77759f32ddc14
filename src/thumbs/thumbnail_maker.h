#pragma once
/// Making thumbnail files from pictures and reading them back. Safe on any
/// thread; nothing here shows a message.

#include <wx/image.h>

#include <functional>
#include <string>

/// The thumbnail of `picture`: 320 px on its longer side (see
/// ThumbnailSize), transparent parts on the window grey. Invalid when the
/// picture has no pixels.
wxImage MakeThumbnail(const wxImage& picture);

/// `thumbnail` as a JPEG file's bytes at the thumbnails' quality; false
/// when it cannot be encoded.
bool EncodeThumbnail(const wxImage& thumbnail, std::string& jpeg);

/// Writes the PNG copy of a picture.
using PngSaver = std::function<bool(wxImage& picture, const std::string& path, std::string& reason)>;

/// Writes `picture` with `savePng` (SavePngAtomically when none) to `picturePath` and its thumbnail to
/// `thumbnailPath`, each under a temporary name first. The thumbnail is
/// shrunk from the pixels in memory on a second thread while the PNG is
/// written. Only the picture decides the outcome: a thumbnail that cannot be
/// written is logged and left to the background pass. False with `reason`
/// when the picture was not written (its thumbnail is then not left either).
bool WritePictureWithThumbnail(wxImage& picture, const std::string& picturePath, const std::string& thumbnailPath,
                               std::string& reason, const PngSaver& savePng = {});

enum class ThumbnailMade {
  kMade,
  kPictureUnreadable,  ///< the picture is missing or cannot be decoded
  kNotWritten,         ///< the thumbnail file could not be written
};

/// Decodes the picture at `picturePath` and writes its thumbnail to
/// `thumbnailPath`; `reason` says why not.
ThumbnailMade MakeThumbnailFile(const std::string& picturePath, const std::string& thumbnailPath, std::string& reason);

enum class ThumbnailRead { kRead, kMissing, kBroken };

/// Reads the thumbnail at `path` into `image`. A file that is not a whole
/// JPEG (cut short, or something else under the name) is kBroken, never
/// decoded into a half-grey picture.
ThumbnailRead ReadThumbnail(const std::string& path, wxImage& image);
