#include "thumbs/hover_preview.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/popupwin.h>

#include <system_error>
#include <utility>

#include "base/folders.h"
#include "controls/picture_tools.h"
#include "thumbs/preview_placement.h"

namespace {

/// A borderless window that shows one bitmap, with a thin light frame so
/// that a dark picture stands apart from the dark window below it.
class PreviewPopup : public wxPopupWindow {
 public:
  PreviewPopup(wxWindow* parent, const wxBitmap& bitmap) : wxPopupWindow(parent, wxBORDER_NONE), bitmap(bitmap) {
    SetName("hoverPreview");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(bitmap.GetWidth() + 2, bitmap.GetHeight() + 2);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxAutoBufferedPaintDC dc(this);
      dc.SetPen(wxPen(wxColour(200, 200, 200)));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(GetClientSize());
      dc.DrawBitmap(this->bitmap, 1, 1);
    });
    // The pointer never rests on it, but a click there must not go astray.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Hide(); });
  }

 private:
  wxBitmap bitmap;
};

}  // namespace

HoverPreview::HoverPreview(wxWindow* owner, std::string dataFolder)
    : owner(owner), dataFolder(std::move(dataFolder)), restTimer(this) {
  Bind(wxEVT_TIMER, &HoverPreview::OnRestTimer, this);
}

HoverPreview::~HoverPreview() {
  restTimer.Stop();
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  // A decode under way ends before the pictures it would post back are
  // dropped with this handler's pending calls.
  if (worker.joinable()) worker.join();
  if (popup) popup->Destroy();
}

void HoverPreview::PointerAt(int id, const wxPoint& screenPoint) {
  if (id == 0) {
    Hide();
    return;
  }
  if (id == restingId) return;
  Hide();
  restingId = id;
  restingPoint = screenPoint;
  restTimer.StartOnce(kRestMs);
}

void HoverPreview::Hide() {
  restTimer.Stop();
  ++generation;
  restingId = 0;
  shownId = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    pending = false;
  }
  if (popup) {
    popup->Destroy();
    popup = nullptr;
  }
}

int HoverPreview::ShownId() const { return shownId; }

wxWindow* HoverPreview::Popup() const { return popup; }

void HoverPreview::OnRestTimer(wxTimerEvent&) {
  if (restingId == 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    request = {generation, restingId};
    pending = true;
    if (!worker.joinable()) {
      try {
        worker = std::thread(&HoverPreview::WorkerLoop, this);
      } catch (const std::system_error&) {
        // No thread to be had: no preview, which the window does without.
        pending = false;
        return;
      }
    }
  }
  wake.notify_one();
}

void HoverPreview::WorkerLoop() {
  for (;;) {
    Request job;
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [this] { return stopping || pending; });
      if (stopping) return;
      job = request;
      pending = false;
    }
    auto pixels = std::make_shared<Pixels>();
    {
      // The pictures stay on this thread: the toolkit's pictures share
      // their pixels without a lock, so only plain bytes cross over.
      wxImage picture;
      std::string reason;
      if (LoadPictureQuietly(ImageFilePath(dataFolder, job.id), picture, reason)) {
        const PreviewBox size = PreviewSize(picture.GetWidth(), picture.GetHeight());
        if (size.width != picture.GetWidth() || size.height != picture.GetHeight()) {
          picture = RescalePicture(picture, PixelSize{size.width, size.height});
        }
      }
      if (picture.IsOk()) {
        pixels->width = picture.GetWidth();
        pixels->height = picture.GetHeight();
        const unsigned char* data = picture.GetData();
        pixels->rgb.assign(data, data + static_cast<std::size_t>(pixels->width) * pixels->height * 3);
      }
    }
    CallAfter([this, job, pixels] { ShowDecoded(job.generation, job.id, pixels); });
  }
}

void HoverPreview::ShowDecoded(unsigned decodedFor, int id, const std::shared_ptr<Pixels>& pixels) {
  // The pointer moved on, or the picture could not be read: nothing to show.
  if (decodedFor != generation || id != restingId || pixels->rgb.empty()) return;
  wxImage image(pixels->width, pixels->height, pixels->rgb.data(), true);
  const wxBitmap bitmap(image);
  if (popup) popup->Destroy();
  popup = new PreviewPopup(owner, bitmap);
  const int displayIndex = wxDisplay::GetFromPoint(restingPoint);
  const wxRect area = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex)).GetClientArea();
  const wxSize size = popup->GetSize();
  const PreviewBox place =
      PlacePreview(restingPoint.x, restingPoint.y, size.x, size.y, PreviewBox{area.x, area.y, area.width, area.height});
  popup->Move(place.x, place.y);
  popup->Show();
  shownId = id;
}
