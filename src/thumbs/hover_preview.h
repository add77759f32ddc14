#pragma once
/// The larger picture shown while the pointer rests on a thumbnail: after
/// half a second of rest, the stored picture, decoded on a worker and shrunk
/// to at most 512 px, in a borderless pop-up beside the pointer.

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class wxPopupWindow;

class HoverPreview : public wxEvtHandler {
 public:
  /// How long the pointer rests before the preview is asked for.
  static constexpr int kRestMs = 500;

  /// Previews the pictures of the catalogue in `dataFolder`; the pop-up
  /// belongs to `owner`'s window.
  HoverPreview(wxWindow* owner, std::string dataFolder);
  ~HoverPreview() override;
  HoverPreview(const HoverPreview&) = delete;
  HoverPreview& operator=(const HoverPreview&) = delete;

  /// The pointer is at `screenPoint` over the thumbnail of record `id`;
  /// 0 when it is over none. Moving onto another record starts the wait
  /// afresh; moving within the same one keeps it.
  void PointerAt(int id, const wxPoint& screenPoint);

  /// The pointer has left: the preview goes and nothing more is decoded.
  void Hide();

  /// The record whose preview is on screen; 0 when none is.
  int ShownId() const;
  /// The pop-up, while it exists.
  wxWindow* Popup() const;

 private:
  struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
  };
  struct Request {
    unsigned generation = 0;
    int id = 0;
  };

  void OnRestTimer(wxTimerEvent& event);
  void WorkerLoop();
  void ShowDecoded(unsigned generation, int id, const std::shared_ptr<Pixels>& pixels);

  wxWindow* owner;
  std::string dataFolder;
  wxTimer restTimer;
  int restingId = 0;
  wxPoint restingPoint;
  int shownId = 0;
  wxWeakRef<wxWindow> popup;
  // Each wait gets a new number; a picture decoded for an older one is
  // dropped, as the pointer has moved on meanwhile.
  unsigned generation = 0;

  std::mutex mutex;
  std::condition_variable wake;
  bool pending = false;
  bool stopping = false;
  Request request;
  std::thread worker;
};
