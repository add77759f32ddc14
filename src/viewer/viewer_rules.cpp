/*
 * Turns zoom, pan, key, wheel and camera values into the numbers and texts the viewer shows. The
 * functions keep no state, so the caller holds the zoom and the pan and passes them in on every
 * call; PanDrag is the exception, holding one drag from Begin through MoveTo to End. VisiblePartOf
 * solves the two axes separately with VisibleSpan and joins the results into a source and a target
 * rectangle. Zoom is a float throughout, and the percentage and the zoomed sizes are truncated
 * from it, not rounded.
 */
#include "viewer/viewer_rules.h"

#include <wx/defs.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/folders.h"
#include "base/text_util.h"
#include "db/app_settings.h"

namespace {

// Ends in "search=", so the percent-encoded term can be appended directly.
constexpr const char* kEncyclopediaSearchPage = "https://en.wikipedia.org/w/index.php?search=";

/// One axis of VisiblePartOf: the picture pixels [first, last) and where they land.
struct AxisSpan {
  int first = 0;
  int last = 0;
  int targetStart = 0;
  int targetEnd = 0;
};

// Rounds outwards to whole picture pixels, then maps those back to the window. Length 100, zoom 3,
// pan -10, client 50: window 0 to 50 is picture 3.33 to 20, so first is 3 and last 20, landing at
// -1 and 50.
AxisSpan VisibleSpan(int pictureLength, double zoom, int pan, int clientLength) {
  AxisSpan span;
  double shownEnd = pan + pictureLength * zoom;
  double visibleStart = std::max(0.0, static_cast<double>(pan));
  double visibleEnd = std::min(static_cast<double>(clientLength), shownEnd);
  // The untouched span has first equal to last, which VisiblePartOf reads as nothing visible.
  if (visibleEnd <= visibleStart) return span;
  span.first = std::clamp(static_cast<int>(std::floor((visibleStart - pan) / zoom)), 0, pictureLength);
  span.last = std::clamp(static_cast<int>(std::ceil((visibleEnd - pan) / zoom)), 0, pictureLength);
  span.targetStart = static_cast<int>(std::lround(pan + span.first * zoom));
  span.targetEnd = static_cast<int>(std::lround(pan + span.last * zoom));
  return span;
}

}  // namespace

// Only the sign of `direction` counts. A step down from 0.1 gives 0, which is put back to the
// minimum.
float ZoomStep(float zoom, int direction) {
  if (direction > 0) zoom += kZoomStep;
  if (direction < 0) zoom -= kZoomStep;
  // Compared in double: the float nearest 0.1 lies just above it.
  if (static_cast<double>(zoom) <= 0.1) zoom = kMinimumZoom;
  return zoom;
}

int ZoomPercent(float zoom) {
  float percent = zoom * 100.0f;
  return static_cast<int>(percent);
}

std::string ZoomText(float zoom) { return "Zoom: " + std::to_string(ZoomPercent(zoom)) + "%"; }

// The size of the rotation is ignored, so a large turn in one event is still one step.
int WheelZoomDirection(int rotation, bool horizontalAxis) {
  if (horizontalAxis || rotation == 0) return 0;
  return rotation > 0 ? 1 : -1;
}

ViewerKey ClassifyViewerKey(int unicodeKey, int keyCode) {
  if (unicodeKey == ' ' || keyCode == WXK_SPACE) return ViewerKey::TogglePause;
  if (unicodeKey == '+' || keyCode == WXK_NUMPAD_ADD || keyCode == WXK_ADD) return ViewerKey::ZoomIn;
  if (unicodeKey == '-' || keyCode == WXK_NUMPAD_SUBTRACT || keyCode == WXK_SUBTRACT) return ViewerKey::ZoomOut;
  // The objects of a solved picture's field, over the picture.
  if (unicodeKey == 'o' || unicodeKey == 'O') return ViewerKey::ToggleOverlay;
  return ViewerKey::Other;
}

// For a screen 1080 high the limit is 720: a picture 1000 high is tried at 1000, 900 and about 800
// before 0.7 fits.
float FittingZoom(int pictureHeight, int screenHeight) {
  const int limit = 2 * screenHeight / 3;
  float zoom = 1.0f;
  while (static_cast<int>(pictureHeight * zoom) > limit) {
    zoom -= kZoomStep;
    // Ends the loop for pictures too tall to fit even at the minimum.
    if (static_cast<double>(zoom) <= 0.1) return kMinimumZoom;
  }
  return zoom;
}

PixelSize ZoomedSize(PixelSize picture, float zoom) {
  return {static_cast<int>(picture.width * zoom), static_cast<int>(picture.height * zoom)};
}

VisiblePart VisiblePartOf(PixelSize picture, float zoom, int panX, int panY, PixelSize client) {
  VisiblePart part;
  // Written as !(zoom > 0) so that NaN is refused too; VisibleSpan divides by the zoom.
  if (!HasPixels(picture) || !HasPixels(client) || !(zoom > 0)) return part;
  AxisSpan across = VisibleSpan(picture.width, zoom, panX, client.width);
  AxisSpan down = VisibleSpan(picture.height, zoom, panY, client.height);
  if (across.last <= across.first || down.last <= down.first) return part;
  part.source = {across.first, down.first, across.last - across.first, down.last - down.first};
  // A strongly shrunk part can round to no width: 3 pixels at 0.1 end at 0.3, which rounds to 0.
  part.target = {across.targetStart, down.targetStart, std::max(1, across.targetEnd - across.targetStart),
                 std::max(1, down.targetEnd - down.targetStart)};
  return part;
}

void PanDrag::Begin(int x, int y) {
  active = true;
  anchorX = x;
  anchorY = y;
}

// The anchor follows the mouse, so steps are relative to the last call: Begin at 10, then moves to
// 15 and 18, give 5 and 3.
PanDrag::Step PanDrag::MoveTo(int x, int y, bool buttonHeld) {
  if (!active || !buttonHeld) return {};
  Step step{x - anchorX, y - anchorY};
  anchorX = x;
  anchorY = y;
  return step;
}

bool PanDrag::End() { return std::exchange(active, false); }

bool ScalesWholePicture(PixelSize picture, float zoom, PixelSize client) {
  if (!(zoom < 1.0f)) return false;
  PixelSize zoomed = ZoomedSize(picture, zoom);
  // Widened before multiplying, since a large picture's pixel count can exceed int.
  auto area = [](PixelSize size) { return static_cast<long long>(size.width) * size.height; };
  return area(zoomed) <= 8 * area(client);
}

bool ShrinksByAveraging(float zoom) { return zoom < 0.5f; }

std::string ImageScaleText(int focalLength, float fRatio, float pixelSize) {
  if (focalLength <= 0 || !(pixelSize > 0)) return std::string();
  // The factor is 206 rather than 206.265: the figure users compare with is
  // the one this program has always shown.
  float arcSecondsPerPixel = pixelSize * 206.0f / static_cast<float>(focalLength);
  return std::to_string(focalLength) + " mm - f" + FormatDecimal1(fRatio) + " - " + FormatDecimal2(arcSecondsPerPixel) +
         " arc-sec/pixel";
}

std::string WithMeasuredScale(const std::string& scaleText, double measured) {
  if (!(measured > 0)) return scaleText;
  if (scaleText.empty()) return "measured " + FormatDecimal2(measured) + " arc-sec/pixel";
  return scaleText + ", measured " + FormatDecimal2(measured);
}

std::string StatusBandText(std::string_view keywords, std::string_view scaleText) {
  std::string text;
  if (!keywords.empty()) {
    text.append(keywords);
    text += " | ";
  }
  text.append(scaleText);
  return text;
}

std::string ViewerTitle(std::string_view catalogNumbers, std::string_view name, std::string_view captureDate) {
  std::string title(catalogNumbers);
  if (!name.empty()) {
    if (!title.empty()) title += " - ";
    title.append(name);
  }
  title += " - ";
  title.append(captureDate);
  return title;
}

// The result is a view into one of the arguments and is valid only as long as that text lives.
std::string_view EncyclopediaSearchTerm(std::string_view catalogNumbers, std::string_view name) {
  return name.empty() ? catalogNumbers : name;
}

std::string PercentEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (char c : text) {
    // Plain char may be signed; a byte such as 0xC3 would then give a negative index into kHex.
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                      byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string EncyclopediaSearchUrl(std::string_view term) { return kEncyclopediaSearchPage + PercentEncode(term); }

std::string ExportFilePath(const std::string& folder, int id) { return JoinPath(folder, ImageFileName(id)); }

int SlideshowPeriodMs(int intervalSeconds) {
  if (intervalSeconds <= 0) intervalSeconds = kDefaultSlideShowInterval;
  // Capped at 2147483 seconds before multiplying, so the product stays within int.
  return std::min(intervalSeconds, std::numeric_limits<int>::max() / 1000) * 1000;
}
