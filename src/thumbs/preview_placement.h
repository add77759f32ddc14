#pragma once
/// Where the hover preview goes and how large it is: plain arithmetic, so
/// that a test can check it without a screen.

/// The longer side of a hover preview at most.
inline constexpr int kPreviewLongSideMax = 512;

struct PreviewBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// A picture of `width` × `height` shrunk, keeping its shape, so that its
/// longer side is at most `longSideMax`; smaller pictures keep their size.
/// Neither side comes out below 1 for a picture that has pixels.
PreviewBox PreviewSize(int width, int height, int longSideMax = kPreviewLongSideMax);

/// Where a preview of `width` × `height` goes for the pointer at
/// (pointerX, pointerY) on a screen area `screen`: below and right of the
/// pointer, clear of it; on the other side where that side has no room; and
/// inside the area as far as it fits.
PreviewBox PlacePreview(int pointerX, int pointerY, int width, int height, const PreviewBox& screen);
