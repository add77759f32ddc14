#pragma once
/// Reading, turning, scaling and writing pictures, for every window that
/// handles them. Nothing here shows a message: failures come back with the
/// reason, for the log.

#include <wx/image.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "controls/picture_rules.h"
#include "fits/fits_stretch.h"

class wxWindow;

/// Loads the picture at `path` (any handler's format, and FITS files
/// stretched automatically, linked) without the toolkit's error pop-up.
/// False, with `reason` set, when it cannot be read or has no pixels;
/// `image` is then left invalid.
bool LoadPictureQuietly(const std::string& path, wxImage& image, std::string& reason);

/// `picture` stretched as `stretch` says; an invalid picture when there is
/// no memory for it.
wxImage StretchedFitsImage(const FitsPicture& picture, FitsStretch stretch);

/// Reads the FITS file at `path` into `original` and shows it stretched
/// automatically (linked) in `image`. False with `reason` as
/// LoadPictureQuietly gives it.
bool LoadFitsQuietly(const std::string& path, wxImage& image, std::shared_ptr<const FitsPicture>& original,
                     std::string& reason, const std::function<void(const std::optional<FitsHeader>&)>& headerRead = {});

/// A picture decoded on a worker thread while the caller goes on, for a
/// window that can build itself in the meantime. Started on construction;
/// destroying it waits for the decode.
class PendingPicture {
 public:
  explicit PendingPicture(std::string path);
  ~PendingPicture();
  PendingPicture(const PendingPicture&) = delete;
  PendingPicture& operator=(const PendingPicture&) = delete;

  /// Waits for the decode and hands over its result, as LoadPictureQuietly
  /// gives it. Once only: later calls fail. For a FITS file `original`
  /// (when given) receives the values as read, for another stretch.
  bool Take(wxImage& image, std::string& reason, std::shared_ptr<const FitsPicture>* original = nullptr);

  /// The header of the FITS file being decoded, as soon as it is read (the
  /// pixels may still be coming); nothing for other pictures and for a file
  /// without a readable image. Any number of calls.
  std::optional<FitsHeader> FitsHeaderOf();

 private:
  struct Outcome {
    bool loaded = false;
    wxImage image;
    std::shared_ptr<const FitsPicture> original;
    std::string reason;
  };
  static Outcome Decode(const std::string& path, std::promise<std::optional<FitsHeader>>* header);

  std::string path;
  std::promise<std::optional<FitsHeader>> headerPromise;
  std::shared_future<std::optional<FitsHeader>> header;
  std::future<Outcome> decoding;
};

inline PixelSize SizeOf(const wxImage& image) {
  return image.IsOk() ? PixelSize{image.GetWidth(), image.GetHeight()} : PixelSize{};
}

/// A quarter turn; clockwise when `clockwise`.
wxImage RotateQuarter(const wxImage& image, bool clockwise = true);
/// Left and right exchanged.
wxImage MirrorPicture(const wxImage& image);
/// Top and bottom exchanged.
wxImage FlipPicture(const wxImage& image);
/// `image` turned and mirrored as `orientation` says (a copy; the same
/// picture when the orientation changes nothing).
wxImage ApplyOrientation(const wxImage& image, const Orientation& orientation);

/// `image` scaled to fit inside `box` with its proportions kept (see
/// FitInBox); an invalid picture when either has no pixels.
wxImage ScaleToFit(const wxImage& image, PixelSize box, wxImageResizeQuality quality = wxIMAGE_QUALITY_BILINEAR);

/// `image` scaled to `size` with the high-quality filter (box averages when
/// both sides shrink, bicubic otherwise). An invalid picture when there is
/// no memory for the result: that is found out first, since the toolkit
/// would stop at an assertion and give an empty picture.
wxImage RescalePicture(const wxImage& image, PixelSize size);

/// Runs `work` on a worker thread while an application-modal progress
/// dialog showing `message` over `parent` keeps the windows painted, and
/// returns when it is done. When no thread can be started, `work` runs on
/// the calling thread under the busy cursor. `work` must not throw.
void RunBehindProgress(wxWindow* parent, const wxString& message, const std::function<void()>& work);

/// Writes `image` as a PNG file at `path`. The picture goes to a temporary
/// name in the same folder first and is renamed into place when complete and
/// flushed, so no reader ever finds half a file under the final name, and a
/// failed write leaves nothing behind. Compression favours speed (a 24 MP
/// picture saves in under a third of the toolkit's default time, at the same
/// size). The file gets the permission `mode`, whatever the file it replaces
/// had. Sets the PNG options on `image`. False with `reason` on failure.
bool SavePngAtomically(wxImage& image, const std::string& path, std::string& reason,
                       unsigned mode = kSharedPictureMode);

/// The zlib level SavePngAtomically writes with (see picture_tools.cpp).
inline constexpr int kPngCompressionLevel = 3;

/// The first half of SavePngAtomically: writes and flushes `image` as a PNG
/// file under a new temporary name beside `finalPath` and hands back that
/// name, for a caller that gives the file its final name later. False with
/// `reason` (and nothing left behind) on failure.
bool WritePngBeside(wxImage& image, const std::string& finalPath, std::string& temporaryPath, std::string& reason,
                    unsigned mode = kSharedPictureMode, int compressionLevel = kPngCompressionLevel);
