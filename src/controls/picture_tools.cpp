#include "controls/picture_tools.h"

#include <fcntl.h>
#include <unistd.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "base/program_thread.h"

namespace fs = std::filesystem;

namespace {

// kPngCompressionLevel, zlib level 3 with libpng's "up" row filter: on a
// 24 MP star field it writes in under a third of the default's time, and
// the file is no larger (level 1 was faster still but 12 % larger, larger
// than other tools' fast setting).
constexpr int kPngFilterUp = 0x20;

/// Collects what the toolkit would have shown in a pop-up.
class CollectingLog : public wxLog {
 public:
  std::string text;

 protected:
  // The record, not the formatted line: the program's log stamps the time
  // once.
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
    if (level > wxLOG_Warning) return;
    if (!text.empty()) text += " ";
    text += message.utf8_string();
  }
};

/// Routes the toolkit's log messages of this thread into `log` while it
/// lives. On a worker only that worker's messages are taken: the main
/// thread's target is shared by every window.
class ScopedLogTarget {
 public:
  explicit ScopedLogTarget(wxLog* log)
      : onMain(wxThread::IsMain()),
        previous(onMain ? wxLog::SetActiveTarget(log) : wxLog::SetThreadActiveTarget(log)) {}
  ~ScopedLogTarget() {
    if (onMain) {
      wxLog::SetActiveTarget(previous);
    } else {
      wxLog::SetThreadActiveTarget(previous);
    }
  }
  ScopedLogTarget(const ScopedLogTarget&) = delete;
  ScopedLogTarget& operator=(const ScopedLogTarget&) = delete;

 private:
  bool onMain;
  wxLog* previous;
};

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

/// Flushes the folder's entry of a renamed file, so the new name survives a
/// power loss too.
void SyncFolder(const fs::path& folder) {
  int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

wxImage StretchedFitsImage(const FitsPicture& picture, FitsStretch stretch) {
  const std::size_t bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
  if (bytes == 0) return wxImage();
  // The picture takes the buffer over and frees it with free().
  auto* rgb = static_cast<unsigned char*>(std::malloc(bytes));
  if (!rgb) return wxImage();
  StretchToRgb(picture, stretch, rgb);
  return wxImage(picture.width, picture.height, rgb, false);
}

bool LoadFitsQuietly(const std::string& path, wxImage& image, std::shared_ptr<const FitsPicture>& original,
                     std::string& reason, const std::function<void(const std::optional<FitsHeader>&)>& headerRead) {
  image = wxImage();
  original.reset();
  auto picture = std::make_shared<FitsPicture>();
  if (!ReadFitsPicture(path, *picture, reason, headerRead)) return false;
  image = StretchedFitsImage(*picture, FitsStretch::kLinked);
  if (!image.IsOk()) {
    reason = "No memory to show the FITS file '" + path + "'";
    return false;
  }
  original = std::move(picture);
  return true;
}

bool LoadPictureQuietly(const std::string& path, wxImage& image, std::string& reason) {
  image = wxImage();
  reason.clear();
  if (IsFitsFileName(path)) {
    std::shared_ptr<const FitsPicture> original;
    return LoadFitsQuietly(path, image, original, reason);
  }
  CollectingLog collected;
  bool loaded = false;
  {
    ScopedLogTarget target(&collected);
    loaded = image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
  }
  if (!loaded || !image.IsOk()) {
    image = wxImage();
    reason = "Cannot read the picture '" + path + "'";
    if (!collected.text.empty()) reason += ": " + collected.text;
    return false;
  }
  if (!HasPixels(SizeOf(image))) {
    image = wxImage();
    reason = "The picture '" + path + "' has no pixels";
    return false;
  }
  return true;
}

PendingPicture::PendingPicture(std::string path) : path(std::move(path)), header(headerPromise.get_future()) {
  // Only a FITS file has a header to wait for.
  std::promise<std::optional<FitsHeader>>* fitsHeader = nullptr;
  if (IsFitsFileName(this->path)) {
    fitsHeader = &headerPromise;
  } else {
    headerPromise.set_value(std::nullopt);
  }
  try {
    decoding = std::async(std::launch::async, Decode, this->path, fitsHeader);
  } catch (const std::system_error&) {
    // No thread to be had: the decode waits for Take instead.
    decoding = std::async(std::launch::deferred, Decode, this->path, fitsHeader);
  }
}

PendingPicture::~PendingPicture() {
  if (decoding.valid()) decoding.wait();
}

PendingPicture::Outcome PendingPicture::Decode(const std::string& path,
                                               std::promise<std::optional<FitsHeader>>* header) {
  Outcome outcome;
  if (header) {
    bool given = false;
    outcome.loaded = LoadFitsQuietly(path, outcome.image, outcome.original, outcome.reason,
                                     [&](const std::optional<FitsHeader>& read) {
                                       given = true;
                                       header->set_value(read);
                                     });
    if (!given) header->set_value(std::nullopt);
  } else {
    outcome.loaded = LoadPictureQuietly(path, outcome.image, outcome.reason);
  }
  return outcome;
}

std::optional<FitsHeader> PendingPicture::FitsHeaderOf() {
  // A decode without a thread of its own runs when first waited for.
  if (decoding.valid() && decoding.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) {
    decoding.wait();
  }
  return header.get();
}

bool PendingPicture::Take(wxImage& image, std::string& reason, std::shared_ptr<const FitsPicture>* original) {
  image = wxImage();
  if (original) original->reset();
  if (!decoding.valid()) {
    reason = "The picture '" + path + "' was taken already";
    return false;
  }
  Outcome outcome = decoding.get();
  image = outcome.image;
  if (original) *original = std::move(outcome.original);
  reason = std::move(outcome.reason);
  return outcome.loaded;
}

wxImage RotateQuarter(const wxImage& image, bool clockwise) { return image.Rotate90(clockwise); }

wxImage MirrorPicture(const wxImage& image) { return image.Mirror(true); }

wxImage FlipPicture(const wxImage& image) { return image.Mirror(false); }

wxImage ApplyOrientation(const wxImage& image, const Orientation& orientation) {
  if (orientation.IsIdentity()) return image;
  // At most one intermediate copy is alive besides the source.
  wxImage mirrored = orientation.Mirrored() ? image.Mirror(true) : image;
  switch (orientation.QuarterTurns()) {
    case 1:
      return mirrored.Rotate90(true);
    case 2:
      return mirrored.Rotate180();
    case 3:
      return mirrored.Rotate90(false);
    default:
      return mirrored;
  }
}

wxImage ScaleToFit(const wxImage& image, PixelSize box, wxImageResizeQuality quality) {
  PixelSize fitted = FitInBox(SizeOf(image), box);
  if (!HasPixels(fitted)) return wxImage();
  if (fitted == SizeOf(image)) return image;
  return image.Scale(fitted.width, fitted.height, quality);
}

wxImage RescalePicture(const wxImage& image, PixelSize size) {
  if (!image.IsOk() || !HasPixels(size)) return wxImage();
  if (size == SizeOf(image)) return image;
  // Called through a volatile pointer, so the compiler cannot drop an
  // allocation that is freed at once.
  static void* (*volatile allocate)(std::size_t) = std::malloc;
  const std::size_t pixels = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  void* room = allocate(pixels * (image.HasAlpha() ? 4 : 3));
  if (!room) return wxImage();
  std::free(room);
  wxImage scaled = image.Scale(size.width, size.height, wxIMAGE_QUALITY_BICUBIC);
  if (!scaled.IsOk() || SizeOf(scaled) != size) return wxImage();
  return scaled;
}

void RunBehindProgress(wxWindow* parent, const wxString& message, const std::function<void()>& work) {
  wxBusyCursor busy;
  // Made at the first wait only: with no thread to be had the work runs
  // here, under the busy cursor, and a dialog nobody updates would only
  // hang on the screen.
  std::unique_ptr<wxProgressDialog> progress;
  RunWhileWaiting(work, [&] {
    if (!progress) {
      progress = std::make_unique<wxProgressDialog>("Skyfolio", message, 100, parent, wxPD_APP_MODAL | wxPD_SMOOTH);
    }
    progress->Pulse();
    wxMilliSleep(30);
  });
}

bool WritePngBeside(wxImage& image, const std::string& finalPath, std::string& temporaryPath, std::string& reason,
                    unsigned mode, int compressionLevel) {
  reason.clear();
  temporaryPath.clear();
  const std::string& path = finalPath;
  if (!image.IsOk()) {
    reason = "No picture to write to '" + path + "'";
    return false;
  }
  const CreatedFile created = CreateTemporaryPictureFile(path, mode);
  if (created.descriptor < 0) {
    reason = ErrnoText("Cannot create a file beside", path);
    return false;
  }
  const int descriptor = created.descriptor;
  const std::string& temporary = created.name;

  image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, compressionLevel);
  image.SetOption(wxIMAGE_OPTION_PNG_FILTER, kPngFilterUp);
  bool written = false;
  CollectingLog collected;
  {
    ScopedLogTarget target(&collected);
    wxFile file(descriptor);
    {
      wxFileOutputStream out(file);
      written = out.IsOk() && image.SaveFile(out, wxBITMAP_TYPE_PNG) && out.GetLastError() == wxSTREAM_NO_ERROR;
    }
    file.Detach();  // closed below, after the flush
  }
  if (written && ::fsync(descriptor) != 0) written = false;
  if (::close(descriptor) != 0) written = false;
  if (!written) {
    reason = "Cannot write the picture '" + path + "'";
    if (!collected.text.empty()) reason += ": " + collected.text;
    ::unlink(temporary.c_str());
    return false;
  }
  temporaryPath = temporary;
  return true;
}

bool SavePngAtomically(wxImage& image, const std::string& path, std::string& reason, unsigned mode) {
  std::string temporary;
  if (!WritePngBeside(image, path, temporary, reason, mode)) return false;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    reason = ErrnoText("Cannot give the written picture its name", path);
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(fs::path(path).parent_path());
  return true;
}
