#include "thumbs/thumbnail_maker.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "base/log.h"
#include "controls/picture_tools.h"
#include "thumbs/thumbnail_folder.h"
#include "thumbs/thumbnail_rules.h"

namespace {

PixelView ViewOf(const wxImage& picture) {
  PixelView view;
  if (!picture.IsOk()) return view;
  view.rgb = picture.GetData();
  view.alpha = picture.HasAlpha() ? picture.GetAlpha() : nullptr;
  view.size = SizeOf(picture);
  return view;
}

wxImage ImageOfPixels(std::vector<unsigned char> rgb, PixelSize size) {
  if (rgb.empty()) return wxImage();
  // The toolkit frees the pixels with free().
  auto* pixels = static_cast<unsigned char*>(std::malloc(rgb.size()));
  if (!pixels) return wxImage();
  std::memcpy(pixels, rgb.data(), rgb.size());
  return wxImage(size.width, size.height, pixels);
}

wxImage ThumbnailOfView(const PixelView& view) {
  const PixelSize size = ThumbnailSize(view.size);
  return ImageOfPixels(ShrinkOnGrey(view, size), size);
}

}  // namespace

wxImage MakeThumbnail(const wxImage& picture) { return ThumbnailOfView(ViewOf(picture)); }

bool EncodeThumbnail(const wxImage& thumbnail, std::string& jpeg) {
  jpeg.clear();
  if (!thumbnail.IsOk()) return false;
  // A copy of the small picture: the options are set on it, not on a
  // picture another thread may hold.
  wxImage encoded = thumbnail.Copy();
  encoded.SetOption(wxIMAGE_OPTION_QUALITY, kThumbnailJpegQuality);
  wxMemoryOutputStream out;
  {
    wxLogNull quiet;  // this thread's messages only
    if (!encoded.SaveFile(out, wxBITMAP_TYPE_JPEG)) return false;
  }
  jpeg.resize(static_cast<std::size_t>(out.GetSize()));
  out.CopyTo(jpeg.data(), jpeg.size());
  return !jpeg.empty();
}

bool WritePictureWithThumbnail(wxImage& picture, const std::string& picturePath, const std::string& thumbnailPath,
                               std::string& reason, const PngSaver& savePng) {
  // The PNG writer sets its options on the picture, which would copy shared
  // pixels away from under the second thread: the picture is made its own
  // first, so the pixels stay where the view points.
  picture.UnShare();
  const PixelView view = ViewOf(picture);
  std::future<wxImage> shrinking;
  try {
    shrinking = std::async(std::launch::async, ThumbnailOfView, view);
  } catch (const std::system_error&) {
    shrinking = std::async(std::launch::deferred, ThumbnailOfView, view);
  }
  const bool saved = savePng ? savePng(picture, picturePath, reason) : SavePngAtomically(picture, picturePath, reason);
  wxImage thumbnail = shrinking.get();
  if (!saved) return false;
  std::string jpeg;
  std::string why;
  if (!EncodeThumbnail(thumbnail, jpeg)) {
    LogText("Unable to make the thumbnail '" + thumbnailPath + "'; it is made later.");
  } else if (!WriteFileAtomically(thumbnailPath, jpeg, why)) {
    LogText(why + "; the thumbnail is made later.");
  }
  return true;
}

ThumbnailMade MakeThumbnailFile(const std::string& picturePath, const std::string& thumbnailPath, std::string& reason) {
  wxImage picture;
  if (!LoadPictureQuietly(picturePath, picture, reason)) return ThumbnailMade::kPictureUnreadable;
  wxImage thumbnail = MakeThumbnail(picture);
  picture = wxImage();
  std::string jpeg;
  if (!EncodeThumbnail(thumbnail, jpeg)) {
    reason = "Cannot encode the thumbnail '" + thumbnailPath + "'";
    return ThumbnailMade::kNotWritten;
  }
  return WriteFileAtomically(thumbnailPath, jpeg, reason) ? ThumbnailMade::kMade : ThumbnailMade::kNotWritten;
}

ThumbnailRead ReadThumbnail(const std::string& path, wxImage& image) {
  image = wxImage();
  std::ifstream in(path, std::ios::binary);
  if (!in) return ThumbnailRead::kMissing;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A whole JPEG starts with its start-of-image marker and ends with its
  // end-of-image one; the decoder would show a cut file's rest as grey.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8 || byte(bytes.size() - 2) != 0xFF ||
      byte(bytes.size() - 1) != 0xD9) {
    return ThumbnailRead::kBroken;
  }
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  bool loaded = false;
  {
    wxLogNull quiet;
    loaded = image.LoadFile(stream, wxBITMAP_TYPE_JPEG);
  }
  if (!loaded || !image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
    image = wxImage();
    return ThumbnailRead::kBroken;
  }
  return ThumbnailRead::kRead;
}
