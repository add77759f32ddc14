#pragma once
/// The viewer window: one catalogue picture, or a slideshow of several,
/// with export, encyclopedia search and the external view.

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <memory>
#include <optional>
#include <set>

#include "base/slot_array.h"
#include "db/image_record.h"
#include "viewer/image_viewer.h"

class ImageViewerDialog : public wxDialog, private ViewerCommandSink {
 public:
  /// Shows the images of `ids` in their order, starting with the first; a
  /// slideshow runs when there is more than one. The caller shows the window
  /// modelessly; it destroys itself when closed.
  ImageViewerDialog(wxWindow* parent, std::unique_ptr<SlotArray> ids);
  ~ImageViewerDialog() override;

  /// Loads the image at the current index into the record and the picture
  /// and sets the title. `zoom` and `size` get the zoom that fits the
  /// picture on screen and the picture's size at that zoom (1.0 and 0×0
  /// without a picture). False, with everything as it was, when the record
  /// cannot be read.
  bool LoadCurrentImage(float& zoom, PixelSize& size);

  /// One tick of the slideshow: the next image, wrapping round at the end.
  void SlideshowStep();

  ImageViewer* Canvas() const { return canvas; }
  const SlotArray& Ids() const { return *ids; }
  const ImageRecord& Record() const { return record; }
  int CurrentIndex() const { return currentIndex; }
  bool IsPaused() const { return paused; }
  const wxTimer& SlideshowTimer() const { return timer; }
  /// The shown picture; null when it could not be read.
  const wxImage* Picture() const { return image.get(); }

 private:
  void ViewerKeyCommand(ViewerKey key) override;
  void ViewerMenuOpening() override;
  void ViewerMenuCommand(int id) override;
  void ViewerMenuClosed() override;
  void ExportImage(const ImageRecord& target, bool hasPicture);
  void SearchEncyclopedia(const ImageRecord& target);
  void ViewExternally(const ImageRecord& target);
  void StartTimer();
  /// The slideshow stands still from the first hold to the last release
  /// (the context menu, the dialogs of its commands); the picture after
  /// them comes a whole interval after the last release.
  void HoldSlideshow();
  void ReleaseSlideshow();

  void OnSize(wxSizeEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);

  std::unique_ptr<SlotArray> ids;
  int currentIndex = 0;
  ImageRecord record;
  std::unique_ptr<wxImage> image;
  ImageViewer* canvas = nullptr;
  wxTimer timer;
  bool paused = false;
  int holds = 0;
  // What the context menu acts on: the picture shown when it opened.
  struct MenuTarget {
    ImageRecord record;
    bool hasPicture = false;
  };
  std::optional<MenuTarget> menuTarget;
  // Ids whose record could not be read and were reported: a slideshow
  // passes them again on every round and says so only once.
  std::set<int> reportedIds;

  wxDECLARE_EVENT_TABLE();
};
