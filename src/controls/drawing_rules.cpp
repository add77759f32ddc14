/*
 * Works out each axis on its own from the flags, testing left and top before centring, so the
 * earlier test wins when both flags are set.
 */
#include "controls/drawing_rules.h"

TextPosition AlignedTextPosition(int rectX, int rectY, int rectWidth, int rectHeight, int textWidth, int textHeight,
                                 int flags) {
  TextPosition position;
  if (flags & ALIGN_LEFT) {
    position.x = rectX;
  } else if (flags & ALIGN_HCENTRE) {
    position.x = rectX + rectWidth / 2 - textWidth / 2;
  } else {
    // A text wider than the rectangle starts left of it: 120 pixels in a width of 100 at x 0 gives
    // -20.
    position.x = rectX + rectWidth - textWidth;
  }
  if (flags & ALIGN_TOP) {
    position.y = rectY;
  } else if (flags & ALIGN_VCENTRE) {
    position.y = rectY + rectHeight / 2 - textHeight / 2;
  } else {
    position.y = rectY + rectHeight - textHeight;
  }
  return position;
}
