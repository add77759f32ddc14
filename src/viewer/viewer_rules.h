#pragma once
/// The viewer's arithmetic and texts: zoom steps, the zoom that fits a
/// picture on screen, the visible part of a zoomed picture, the status and
/// title texts, the encyclopedia address and the export file name. No
/// window or picture is needed.

#include <string>
#include <string_view>

#include "controls/picture_rules.h"

/// Smallest zoom the viewer shows; 1.0 is 100 %.
constexpr float kMinimumZoom = 0.1f;
/// One wheel notch or one "+"/"-" key.
constexpr float kZoomStep = 0.1f;

/// `zoom` moved one step in `direction` (+1 in, -1 out, 0 unchanged), then
/// held at kMinimumZoom. Computed in single precision, as the zoom is kept.
float ZoomStep(float zoom, int direction);

/// The percentage the viewer shows for `zoom`: zoom × 100 in single
/// precision, truncated (0.9 shows 90, one more step down 79).
int ZoomPercent(float zoom);

/// "Zoom: 90%".
std::string ZoomText(float zoom);

/// What a wheel event does to the zoom: +1, -1, or 0 for horizontal and
/// zero-rotation events (touchpads send those while scrolling sideways).
int WheelZoomDirection(int rotation, bool horizontalAxis);

/// What a typed character does in the viewer.
enum class ViewerKey { TogglePause, ZoomIn, ZoomOut, ToggleOverlay, Other };

/// `unicodeKey` and `keyCode` as a key event reports them; the keypad's
/// plus and minus count as "+" and "-".
ViewerKey ClassifyViewerKey(int unicodeKey, int keyCode);

/// The zoom that shows a picture `pictureHeight` pixels high within two
/// thirds of `screenHeight`: from 1.0 down in steps of 0.1, never below 0.1.
float FittingZoom(int pictureHeight, int screenHeight);

/// `picture` × `zoom`, each side truncated.
PixelSize ZoomedSize(PixelSize picture, float zoom);

/// Where a part of the picture goes on screen: `source` in picture pixels,
/// drawn scaled into `target` in window pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
};
struct VisiblePart {
  PixelRect source;
  PixelRect target;
};

/// The part of `picture` that shows in a window of `client` size when the
/// picture is drawn at `zoom` with its top-left corner at `pan`: whole
/// picture pixels, so the target may reach a little past the window's edge.
/// Empty when nothing of the picture is in the window.
VisiblePart VisiblePartOf(PixelSize picture, float zoom, int panX, int panY, PixelSize client);

/// A drag that pans the picture with the left button. Whether one is in
/// progress is a flag of its own: while the mouse is held, positions left
/// of or above the window are negative, so no coordinate can stand for
/// "no drag".
class PanDrag {
 public:
  struct Step {
    int dx = 0;
    int dy = 0;
  };

  void Begin(int x, int y);
  /// How far the picture moves for the mouse now at (x, y); nothing when no
  /// drag is in progress or no button is held any more.
  Step MoveTo(int x, int y, bool buttonHeld);
  /// Ends the drag; true when one was in progress.
  bool End();
  bool Active() const { return active; }

 private:
  bool active = false;
  int anchorX = 0;
  int anchorY = 0;
};

/// Whether the viewer keeps the whole picture scaled to `zoom` (panning
/// then only copies from it) rather than scaling just the part in view: when
/// shrunk, and no more than eight windows' worth of pixels. Enlarged pictures
/// are never scaled whole; the zoom has no upper limit.
bool ScalesWholePicture(PixelSize picture, float zoom, PixelSize client);

/// Whether shrinking to `zoom` must average every source pixel: below half
/// size, sampling a few neighbours would drop faint stars.
bool ShrinksByAveraging(float zoom);

/// The camera part of the status band, "1000 mm - f6.7 - 0.77 arc-sec/pixel",
/// with the image scale = pixel size (µm) × 206 ÷ focal length (mm) in
/// single precision; empty when the focal length or the pixel size is not
/// positive. Decimals use a point in every locale.
std::string ImageScaleText(int focalLength, float fRatio, float pixelSize);

/// The scale text with the scale a plate solution measured beside it:
/// "1000 mm - f6.7 - 0.77 arc-sec/pixel, measured 0.79"; without a computed
/// scale, "measured 0.79 arc-sec/pixel"; unchanged when nothing was measured
/// (`measured` not positive).
std::string WithMeasuredScale(const std::string& scaleText, double measured);

/// The left text of the status band: "keywords | " when there are keywords,
/// then the scale text.
std::string StatusBandText(std::string_view keywords, std::string_view scaleText);

/// The viewer's title: catalogue numbers, " - " and the name when there is
/// one, then always " - " and the capture date.
std::string ViewerTitle(std::string_view catalogNumbers, std::string_view name, std::string_view captureDate);

/// The term to look up: the name, or the catalogue numbers without a name.
std::string_view EncyclopediaSearchTerm(std::string_view catalogNumbers, std::string_view name);

/// `text` as a URL query value: every byte but letters, digits and "-._~"
/// becomes %XX, so spaces, "&", "#", "+" and UTF-8 letters all survive.
std::string PercentEncode(std::string_view text);

/// The encyclopedia's search page for `term`.
std::string EncyclopediaSearchUrl(std::string_view term);

/// "<folder>/<id, five or more digits>.png": where an exported picture goes.
std::string ExportFilePath(const std::string& folder, int id);

/// The slideshow period in milliseconds for an interval setting in seconds;
/// a setting that is not positive counts as the default of 3 seconds.
int SlideshowPeriodMs(int intervalSeconds);
