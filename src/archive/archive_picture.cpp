#include "archive/archive_picture.h"

#include <fcntl.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "archive/folder_walk.h"
#include "controls/picture_tools.h"
#include "fits/fits_reader.h"
#include "thumbs/thumbnail_maker.h"

namespace fs = std::filesystem;

namespace {

// One zlib level below the single import's: a fifth less processor time
// per 24 MP star field, and its PNG is still 3 % smaller than ImageMagick's
// fastest (level 1, 12 % larger than level 3, would be the larger one).
constexpr int kArchivePngLevel = 2;

}  // namespace

bool DecodePictureFile(const std::string& path, wxImage& image, std::string& reason) {
  image = wxImage();
  reason.clear();
  // The FITS reader opens the file by its name's bytes itself, and shows
  // the linear values stretched as the single import does.
  if (IsFitsFileName(path)) return LoadPictureQuietly(path, image, reason);
  const std::string shown = ShownFileName(path);
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    reason = "Cannot open '" + shown + "': " + std::strerror(errno);
    return false;
  }
  wxFile file(descriptor);  // closes it
  wxFileInputStream in(file);
  bool loaded = false;
  {
    // The toolkit would pop its complaints up on the main thread; the
    // reason given back says enough.
    wxLogNull quiet;
    loaded = in.IsOk() && image.LoadFile(in, wxBITMAP_TYPE_ANY) && image.IsOk();
  }
  if (!loaded) {
    image = wxImage();
    reason = "Cannot read the picture '" + shown + "': not a picture the program can read, or a damaged one";
    return false;
  }
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) {
    image = wxImage();
    reason = "The picture '" + shown + "' has no pixels";
    return false;
  }
  return true;
}

bool PrepareArchivePicture(const std::string& sourcePath, const std::string& imagesFolder, PreparedPicture& prepared,
                           std::string& reason) {
  prepared = PreparedPicture();
  wxImage image;
  if (!DecodePictureFile(sourcePath, image, reason)) return false;
  // Shrunk here from the pixels already in memory, as a single import does,
  // so no one decodes the PNG again for it. A thumbnail that fails is made
  // later by the background pass.
  if (!EncodeThumbnail(MakeThumbnail(image), prepared.thumbnailJpeg)) prepared.thumbnailJpeg.clear();
  // The temporary's name only needs to be one TidyImageFolder knows; the
  // row's name is given when the row is stored.
  const std::string nameGiver = (fs::path(imagesFolder) / "import.png").string();
  return WritePngBeside(image, nameGiver, prepared.temporaryPath, reason, kSharedPictureMode, kArchivePngLevel);
}
