#pragma once
/// Arithmetic of the record dialog's preview: its size, its scale, the crop
/// rectangle dragged over it and the resize asked for on Ok. No window or
/// picture is needed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "controls/picture_rules.h"

/// The preview's size for a picture: 50 character units wide, as tall as the
/// picture's proportions make it, narrowed in 10 % steps while it is taller
/// than half of `screenHeight`. Never below 1×1, whatever the picture or the
/// screen reports (a headless display may report no height at all).
PixelSize PreviewSize(PixelSize picture, int charUnit, int screenHeight);

/// For each of `target` pixels along a side, the picture pixel (0 to
/// `source` − 1) the nearest-pixel shrink shows: steps of source/target in
/// 16.16 fixed point, as the toolkit's own nearest-pixel resampling takes
/// them. Empty when either length is below 1.
std::vector<int> NearestSourcePixels(int source, int target);

/// Preview pixels per picture pixel when `picture` is fitted into `client`:
/// the height limits when the picture is relatively taller than the window.
/// Always above 0 (a window or picture without pixels counts as 1×1).
double PreviewScale(PixelSize picture, PixelSize client);

/// What a released drag asks for.
struct CropOutcome {
  enum Kind {
    kNone,     ///< no drag was under way: nothing happens
    kDiscard,  ///< too small, or dragged left or up: the band goes, the picture stays
    kOutside,  ///< no positive width or height inside the picture
    kCrop,     ///< crop to x, y, width, height (picture pixels)
  };
  Kind kind = kNone;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// The crop band dragged over the preview, in window pixels. A press starts
/// it (near the top-left corner it snaps to the corner), a drag with Shift
/// or Ctrl stretches it, the release turns it into a crop.
class CropSelection {
 public:
  /// A drag shorter than this, either way, is discarded.
  static constexpr int kMinimumDrag = 10;
  /// A press this close to both top and left edges starts at the corner.
  static constexpr int kCornerSnap = 10;

  void Press(int x, int y);
  /// A pointer move. Returns true when the band changed (the end point then
  /// follows the pointer, one pixel right of it).
  bool Move(int x, int y, bool buttonHeld, bool shiftOrCtrl);
  /// The release of the left button over a picture of `picture` shown at
  /// `scale`. The selection is cleared whatever the outcome, except kNone.
  CropOutcome Release(double scale, PixelSize picture);
  void Reset();

  bool Started() const { return startX >= 0 && startY >= 0; }
  bool Dragging() const { return Started() && endX >= 0 && endY >= 0; }
  int StartX() const { return startX; }
  int StartY() const { return startY; }
  int EndX() const { return endX; }
  int EndY() const { return endY; }

 private:
  int startX = -1;
  int startY = -1;
  int endX = -1;
  int endY = -1;
};

/// The new size asked for on Ok, or which message refuses it.
struct ResizeRequest {
  enum Error { kFine, kBadPercentage, kBadPixels };
  Error error = kFine;
  PixelSize size;
};

/// The largest side a resized picture may have.
constexpr int kLargestResizedSide = 32767;
/// The most pixels a resized picture may have: 2^27 (134 MP), some 400 MB
/// at the toolkit's three bytes a pixel. Larger ones take minutes to
/// compute, and the memory is rarely there.
constexpr std::int64_t kLargestResizedPixels = std::int64_t{1} << 27;

/// The resize of a picture of `picture` (which has pixels): by percentage
/// when `byPercentage`, else by the width in pixels. Each text is read as a
/// leading decimal integer ("50abc" is 50); no number, one outside the int
/// range, one below 1, a new side below 1 or above kLargestResizedSide, or
/// a new picture of more than kLargestResizedPixels is refused. Sizes are
/// computed in 64 bits and cut toward zero.
ResizeRequest ComputeResize(PixelSize picture, bool byPercentage, std::string_view percentageText,
                            std::string_view pixelsText);

/// Rescales expected to take longer than this run off the window thread,
/// behind a progress dialog.
constexpr double kForegroundRescaleSeconds = 1.0;

/// A rough time in seconds the toolkit's high-quality rescale from `from`
/// to `to` takes: shrinking both sides averages boxes, at a cost per source
/// pixel; anything else runs the bicubic filter, at a cost per new pixel.
/// 0 when the size does not change.
double RescaleSeconds(PixelSize from, PixelSize to);

/// The leading decimal integer as strtol reads it (blanks, one sign,
/// digits); false when there are no digits or the value is outside int.
bool ReadLeadingInt(std::string_view text, int& value);
