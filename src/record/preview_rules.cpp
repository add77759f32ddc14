/*
 * Pure arithmetic behind the preview: it fits a picture into a window, turns a drag over that
 * window into a crop in picture pixels, and checks the size typed for a resize. A crop depends on
 * the scale, since the band is kept in window pixels and Release divides by the scale passed to
 * it. The only state kept between calls is the band's two corners, where −1 means unset; Press,
 * Move and Release must come in that order for a crop to result. Everything else works from its
 * arguments alone.
 */
#include "record/preview_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

// Width leads and height follows from it. A 1000×1500 picture with charUnit 8 and a screen height
// of 1000 starts at 400×600, over the limit of 500, then goes through 360×540 to 324×486.
PixelSize PreviewSize(PixelSize picture, int charUnit, int screenHeight) {
  const std::int64_t pictureWidth = std::max(picture.width, 1);
  const std::int64_t pictureHeight = std::max(picture.height, 1);
  const std::int64_t limit = std::max(screenHeight / 2, 1);
  int width = std::max(50 * charUnit, 1);
  auto heightFor = [&](int w) {
    // Multiplying before dividing keeps precision and needs the 64 bits. The lower bound matters
    // for very wide pictures: 10000×10 at width 400 divides to 0 and becomes 1.
    return std::clamp<std::int64_t>(pictureHeight * w / pictureWidth, 1, std::numeric_limits<int>::max());
  };
  std::int64_t height = heightFor(width);
  while (height > limit) {
    int narrower = static_cast<int>(static_cast<float>(width) * 0.9f);
    // A width of 1 cannot shrink: a picture this tall keeps its height.
    if (narrower < 1 || narrower == width) break;
    width = narrower;
    height = heightFor(width);
  }
  return {width, static_cast<int>(height)};
}

std::vector<int> NearestSourcePixels(int source, int target) {
  std::vector<int> pixels;
  if (source < 1 || target < 1) return pixels;
  pixels.reserve(static_cast<std::size_t>(target));
  // The step is cut down to a 1/65536 fraction, so positions never run ahead of the exact ratio.
  // For source 5 and target 3 it is 109226, which picks pixels 0, 1 and 3.
  const std::int64_t step = (static_cast<std::int64_t>(source) << 16) / target;
  std::int64_t position = 0;
  for (int i = 0; i < target; ++i, position += step) {
    pixels.push_back(static_cast<int>(std::min<std::int64_t>(position >> 16, source - 1)));
  }
  return pixels;
}

double PreviewScale(PixelSize picture, PixelSize client) {
  const int w = std::max(picture.width, 1);
  const int h = std::max(picture.height, 1);
  const int cw = std::max(client.width, 1);
  const int ch = std::max(client.height, 1);
  // The tighter side sets the scale, so the other side fits too: 4000×3000 in 400×400 gives 0.1,
  // showing 400×300.
  if (static_cast<float>(h) / static_cast<float>(w) > static_cast<float>(ch) / static_cast<float>(cw)) {
    return static_cast<double>(ch) / h;
  }
  return static_cast<double>(cw) / w;
}

void CropSelection::Press(int x, int y) {
  if (x <= kCornerSnap && y <= kCornerSnap) {
    x = 0;
    y = 0;
  }
  startX = x;
  startY = y;
}

bool CropSelection::Move(int x, int y, bool buttonHeld, bool shiftOrCtrl) {
  // Without a started band the end point stays unset, so a plain click leaves Dragging() false and
  // Release reports kNone.
  if (!buttonHeld || !shiftOrCtrl || !Started()) return false;
  endX = x + 1;
  endY = y;
  return true;
}

CropOutcome CropSelection::Release(double scale, PixelSize picture) {
  CropOutcome outcome;
  if (!Dragging()) return outcome;
  // Copied first because Reset overwrites the corners, and the band must be gone on every path
  // below.
  const int sx = startX, sy = startY, ex = endX, ey = endY;
  Reset();
  if (ex - sx < kMinimumDrag || ey - sy < kMinimumDrag || scale <= 0) {
    outcome.kind = CropOutcome::kDiscard;
    return outcome;
  }
  // At scale 0.25, a band from (50, 40) to (251, 190) becomes a crop at (200, 160) of 804×600
  // picture pixels.
  const double left = sx / scale;
  const double top = sy / scale;
  double right = ex / scale;
  double bottom = ey / scale;
  // Past the edge the crop stops one short of it, so the last column and
  // row are never part of a crop that ran over the edge.
  if (right > picture.width) right = picture.width - 1;
  if (bottom > picture.height) bottom = picture.height - 1;
  const double width = right - left;
  const double height = bottom - top;
  // A drag begun beyond the picture ends up here, because pulling the far edge in makes the width
  // or height negative.
  if (width < 1 || height < 1) {
    outcome.kind = CropOutcome::kOutside;
    return outcome;
  }
  outcome.kind = CropOutcome::kCrop;
  outcome.x = static_cast<int>(left);
  outcome.y = static_cast<int>(top);
  outcome.width = static_cast<int>(width);
  outcome.height = static_cast<int>(height);
  // Rounding of the scale must not reach past the picture.
  outcome.width = std::min(outcome.width, picture.width - outcome.x);
  outcome.height = std::min(outcome.height, picture.height - outcome.y);
  if (outcome.width < 1 || outcome.height < 1) outcome = CropOutcome{CropOutcome::kOutside};
  return outcome;
}

void CropSelection::Reset() { startX = startY = endX = endY = -1; }

// `value` is written only on success; callers keep their own value otherwise.
bool ReadLeadingInt(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t firstDigit = i;
  std::int64_t magnitude = 0;
  bool tooLarge = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // The extra 1 admits the magnitude of the lowest int, which is valid only with a minus sign;
    // the range check below rejects it without one. Zeroing the magnitude keeps a long run of
    // digits from overflowing, while tooLarge remembers the failure.
    if (magnitude > std::int64_t{std::numeric_limits<int>::max()} + 1) tooLarge = true, magnitude = 0;
  }
  if (i == firstDigit || tooLarge) return false;
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(signedValue);
  return true;
}

ResizeRequest ComputeResize(PixelSize picture, bool byPercentage, std::string_view percentageText,
                            std::string_view pixelsText) {
  ResizeRequest request;
  const ResizeRequest::Error error = byPercentage ? ResizeRequest::kBadPercentage : ResizeRequest::kBadPixels;
  int amount = 0;
  // HasPixels also protects the division by picture.width below.
  if (!ReadLeadingInt(byPercentage ? percentageText : pixelsText, amount) || amount < 1 || !HasPixels(picture)) {
    request.error = error;
    return request;
  }
  std::int64_t width = 0, height = 0;
  if (byPercentage) {
    width = std::int64_t{amount} * picture.width / 100;
    height = std::int64_t{amount} * picture.height / 100;
  } else {
    width = amount;
    // The height keeps the proportions, cut toward zero: width 1000 for a 4001×3000 picture gives
    // 749.
    height = std::int64_t{amount} * picture.height / picture.width;
  }
  // The sides are tested before their product, so the multiplication cannot overflow. 20000×10000
  // passes both side limits but is refused for its 200 million pixels.
  if (width < 1 || height < 1 || width > kLargestResizedSide || height > kLargestResizedSide ||
      width * height > kLargestResizedPixels) {
    request.error = error;
    return request;
  }
  request.size = {static_cast<int>(width), static_cast<int>(height)};
  return request;
}

double RescaleSeconds(PixelSize from, PixelSize to) {
  // Measured on a two-core machine under load: 12 MP shrunk to a quarter
  // in 1.6 s, 12 MP enlarged to 27 MP in 15 s. Erring long only shows the
  // progress dialog a little early.
  constexpr double kBoxSecondsPerSourcePixel = 1.3e-7;
  constexpr double kBicubicSecondsPerNewPixel = 5.6e-7;
  if (from == to) return 0;
  const double sourcePixels = static_cast<double>(std::max(from.width, 0)) * std::max(from.height, 0);
  const double newPixels = static_cast<double>(std::max(to.width, 0)) * std::max(to.height, 0);
  // Both sides must shrink for the cheaper estimate. 4000×3000 to 2000×1500 gives 1.56 s;
  // shrinking just one side is costed as bicubic.
  if (to.width < from.width && to.height < from.height) return sourcePixels * kBoxSecondsPerSourcePixel;
  return newPixels * kBicubicSecondsPerNewPixel;
}
