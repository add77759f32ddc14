#pragma once
/// Where DrawTextAligned puts a text inside a rectangle.

/// Alignment flags, one horizontal and one vertical combined with "|".
/// Without ALIGN_LEFT or ALIGN_HCENTRE the text ends at the right edge;
/// without ALIGN_TOP or ALIGN_VCENTRE it ends at the bottom edge.
constexpr int ALIGN_LEFT = 1;
constexpr int ALIGN_RIGHT = 2;
constexpr int ALIGN_HCENTRE = 4;
constexpr int ALIGN_TOP = 8;
constexpr int ALIGN_VCENTRE = 32;

struct TextPosition {
  int x = 0;
  int y = 0;
};

/// The top-left corner of a text of `textWidth` x `textHeight` pixels placed
/// in the rectangle (rectX, rectY, rectWidth, rectHeight) as `flags` say.
/// Centring halves the rectangle and the text separately, rounding toward
/// zero, so a 41 x 13 text centred in (0, 0, 100, 50) lands at (30, 19).
TextPosition AlignedTextPosition(int rectX, int rectY, int rectWidth, int rectHeight, int textWidth, int textHeight,
                                 int flags);
