#include "thumbs/preview_placement.h"

#include <algorithm>

namespace {

// Far enough from the pointer that the preview never lies under it: the
// pointer would then be over the preview, not the picture it rests on.
constexpr int kPointerClearance = 16;

// Below/right of the pointer when it fits, else above/left, else as near
// the area's start as keeps it inside.
int PlaceAlong(int pointer, int size, int areaStart, int areaSize) {
  const int after = pointer + kPointerClearance;
  if (after + size <= areaStart + areaSize) return after;
  const int before = pointer - kPointerClearance - size;
  if (before >= areaStart) return before;
  return std::max(areaStart, areaStart + areaSize - size);
}

}  // namespace

PreviewBox PreviewSize(int width, int height, int longSideMax) {
  if (width <= 0 || height <= 0) return {};
  const int longSide = std::max(width, height);
  if (longSide <= longSideMax) return {0, 0, width, height};
  const auto scaled = [&](int side) {
    return std::max(1, static_cast<int>((static_cast<long long>(side) * longSideMax + longSide / 2) / longSide));
  };
  return {0, 0, scaled(width), scaled(height)};
}

PreviewBox PlacePreview(int pointerX, int pointerY, int width, int height, const PreviewBox& screen) {
  return {PlaceAlong(pointerX, width, screen.x, screen.width), PlaceAlong(pointerY, height, screen.y, screen.height),
          width, height};
}
