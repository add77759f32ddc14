/*
 * Checks where AlignedTextPosition puts the top-left corner of a text in a rectangle, for each
 * combination of flags in a table.
 */
#include "controls/drawing_rules.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
  int flags;
  int rectX, rectY, rectWidth, rectHeight;
  int textWidth, textHeight;
  int x, y;
};

TEST(DrawingRules, TextPlacement) {
  // Vertical centring works like the horizontal: 25 - 6 gives 19. Left wins over centre, and top
  // over centre. With no flag the text ends at the far edges: 10 + 100 - 41 is 69 and 20 + 50 - 13
  // is 57. A text wider than its rectangle may start before it: 5 + 10 - 20 is -5.
  const PlacementCase cases[] = {
      // Each half is rounded on its own: 50 - 20, not (100 - 41) / 2.
      {ALIGN_HCENTRE | ALIGN_VCENTRE, 0, 0, 100, 50, 41, 13, 30, 19},
      {ALIGN_LEFT | ALIGN_VCENTRE, 0, 0, 100, 50, 41, 13, 0, 19},
      {ALIGN_RIGHT | ALIGN_VCENTRE, 0, 0, 100, 50, 41, 13, 59, 19},
      {ALIGN_LEFT | ALIGN_TOP, 10, 20, 100, 50, 41, 13, 10, 20},
      {0, 10, 20, 100, 50, 41, 13, 69, 57},  // neither flag: right and bottom edges
      {ALIGN_LEFT | ALIGN_HCENTRE, 10, 20, 100, 50, 41, 13, 10, 57},
      {ALIGN_TOP | ALIGN_VCENTRE, 10, 20, 100, 50, 41, 13, 69, 20},
      {ALIGN_HCENTRE | ALIGN_VCENTRE, 5, 5, 20, 10, 41, 13, -5, 4},  // text larger than the rectangle
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    TextPosition position =
        AlignedTextPosition(c.rectX, c.rectY, c.rectWidth, c.rectHeight, c.textWidth, c.textHeight, c.flags);
    EXPECT_EQ(position.x, c.x);
    EXPECT_EQ(position.y, c.y);
  }
}

}  // namespace
