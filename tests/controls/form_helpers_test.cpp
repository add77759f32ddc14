/*
 * Checks the helpers that build labels, read list cells, draw outlines and aligned text, and
 * colour controls for a dark form. Drawing is tested in memory: a Canvas collects the output,
 * Finish turns it into an image, and IsInk and FindInk locate the dark pixels. The dark colours
 * are tested on a shown window instead, by reading pixels back from the screen.
 */
#include "controls/form_helpers.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>

#include "support/gui_test.h"
#include "support/screen_pixels.h"

namespace {

class FormHelpers : public ::testing::Test {
 protected:
  void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "form helpers"); }
  void TearDown() override {
    frame->Destroy();
    Pump();
  }

  wxFrame* frame = nullptr;
};

TEST_F(FormHelpers, LabelTakesTheGivenLook) {
  const wxColour white(255, 255, 255);
  const wxColour grey(80, 80, 80);
  wxFont bold = frame->GetFont().Bold();
  wxStaticText* styled = CreateLabel(frame, "Name", wxALIGN_CENTRE, &white, &grey, &bold);
  EXPECT_EQ(styled->GetParent(), frame);
  EXPECT_EQ(styled->GetName(), "staticText");
  EXPECT_EQ(styled->GetLabel(), "Name");
  EXPECT_TRUE(styled->HasFlag(wxALIGN_CENTRE));
  EXPECT_EQ(styled->GetForegroundColour(), white);
  EXPECT_EQ(styled->GetBackgroundColour(), grey);
  EXPECT_EQ(styled->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

  // With the look left out, the label keeps the font of its parent.
  wxStaticText* plain = CreateLabel(frame, "Date");
  EXPECT_EQ(plain->GetFont().GetWeight(), frame->GetFont().GetWeight());
}

TEST_F(FormHelpers, ListCellsReadAndAbsentCellsAreEmpty) {
  // Only report mode has columns, which the second index of a cell refers to.
  auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxLC_REPORT);
  list->AppendColumn("Id");
  list->AppendColumn("Name");
  list->InsertItem(0, "7");
  list->SetItem(0, 1, wxString::FromUTF8("\xCE\xA9 Centauri"));
  // This row never gets a text in its second column: the cell exists and reads as empty, which
  // differs from the absent cells further down.
  list->InsertItem(1, "9");

  EXPECT_EQ(ListItemText(list, 0, 0), "7");
  EXPECT_EQ(ListItemText(list, 0, 1).utf8_string(), "\xCE\xA9 Centauri");
  EXPECT_EQ(ListItemText(list, 1, 1), "");
  // No such row or column: empty, and no toolkit assertion.
  EXPECT_EQ(ListItemText(list, 2, 0), "");
  EXPECT_EQ(ListItemText(list, -1, 0), "");
  EXPECT_EQ(ListItemText(list, 0, 2), "");
  EXPECT_EQ(ListItemText(list, 0, -1), "");
}

/// A white canvas to draw on in black, read back as an image.
class Canvas {
 public:
  Canvas(int width, int height) : bitmap(width, height, 24) {
    // A memory context has nothing to draw on until a bitmap is selected, so this comes before
    // clearing.
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    // The context measures text with its current font, so the test's GetTextExtent and the drawing
    // agree.
    dc.SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS)));
  }

  wxMemoryDC& Dc() { return dc; }

  wxImage Finish() {
    // The bitmap must be released from the context before it is read. Nothing can be drawn on the
    // canvas after this.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
  }

 private:
  // Declared before the context so that it is destroyed after it, and never while still selected.
  wxBitmap bitmap;
  wxMemoryDC dc;
};

// Red alone tells black from white. The smoothed edges of letters count only when darker than 160.
bool IsInk(const wxImage& image, int x, int y) { return image.GetRed(x, y) < 160; }

TEST_F(FormHelpers, RectangleOutlineDrawsFourEdgesOnly) {
  Canvas canvas(30, 30);
  // The last two numbers are the right and bottom edges, not a size: ink is expected at x 24 and y
  // 20, where a width of 24 would put the right edge near 28.
  DrawRectangleOutline(canvas.Dc(), 4, 5, 24, 20);
  wxImage image = canvas.Finish();
  EXPECT_TRUE(IsInk(image, 14, 5));   // top
  EXPECT_TRUE(IsInk(image, 24, 12));  // right
  EXPECT_TRUE(IsInk(image, 14, 20));  // bottom
  EXPECT_TRUE(IsInk(image, 4, 12));   // left
  EXPECT_FALSE(IsInk(image, 14, 12));
  EXPECT_FALSE(IsInk(image, 1, 1));
  EXPECT_FALSE(IsInk(image, 27, 27));
}

// Starts inside out, so the first dark pixel sets all four sides. An image without ink leaves left
// greater than right, which the caller has to check.
struct InkBox {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
};

InkBox FindInk(const wxImage& image) {
  InkBox box;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (!IsInk(image, x, y)) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST_F(FormHelpers, AlignedTextLandsInItsCell) {
  const wxString text = "M42 Orion";
  const wxRect rect(0, 0, 100, 50);
  const struct { int flags; } cases[] = {{36}, {33}, {34}, {ALIGN_LEFT | ALIGN_TOP}, {0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    Canvas canvas(rect.width, rect.height);
    wxCoord width = 0;
    wxCoord height = 0;
    canvas.Dc().GetTextExtent(text, &width, &height);
    // Guards the tolerances below, which mean little for a text that measures almost nothing.
    ASSERT_GT(width, 20);
    // The expected place comes from the placement rule, so this test is about whether the drawing
    // follows it.
    TextPosition cell = AlignedTextPosition(rect.x, rect.y, rect.width, rect.height, width, height, c.flags);
    DrawTextAligned(canvas.Dc(), text, rect, c.flags);
    InkBox ink = FindInk(canvas.Finish());
    ASSERT_LE(ink.left, ink.right) << "nothing drawn";
    EXPECT_GE(ink.left, cell.x);
    // A letter may begin a few pixels inside its measured box, so up to 3 are allowed here and at
    // the right end. For a width of 80 in a cell at 0, the last ink must be in columns 77 to 79.
    // Vertically the ink only has to stay inside, since the box has room above and below the
    // letters.
    EXPECT_LE(ink.left, cell.x + 3);
    EXPECT_LT(ink.right, cell.x + width);
    EXPECT_GT(ink.right, cell.x + width - 4);
    EXPECT_GE(ink.top, cell.y);
    EXPECT_LT(ink.bottom, cell.y + height);
  }
}

// GTK's theme draws a disabled check box's label in the enabled colour once
// the program sets one, and a read-only combo box's entry in its own dark
// text colour: both have to be looked at on the screen.
TEST_F(FormHelpers, TextOnTheDarkGreyStaysLightInEveryState) {
  frame->SetPosition(wxPoint(0, 0));
  PaintDark(frame);
  auto* panel = new wxPanel(frame, wxID_ANY);
  PaintDark(panel);
  auto* enabledBox = new wxCheckBox(panel, wxID_ANY, "Resize image?", wxPoint(10, 10));
  auto* disabledBox = new wxCheckBox(panel, wxID_ANY, "By percentage", wxPoint(10, 40));
  const wxString entries[] = {"Newtonian 200/1000", "Refractor 80/480"};
  auto* combo =
      new wxComboBox(panel, wxID_ANY, wxEmptyString, wxPoint(10, 70), wxSize(220, -1), 2, entries, wxCB_READONLY);
  auto* disabledField = new wxTextCtrl(panel, wxID_ANY, "1024 MMMM", wxPoint(10, 110), wxSize(120, -1));
  for (wxWindow* control : std::initializer_list<wxWindow*>{enabledBox, disabledBox, combo, disabledField}) {
    PaintDark(control);
  }
  combo->SetSelection(0);
  disabledBox->Disable();
  disabledField->Disable();
  frame->SetClientSize(300, 160);
  frame->Show();
  ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));

  // The text is light on dark, so the brightest pixel of its area stands for the text colour;
  // smoothed edges are darker.
  EXPECT_GE(BrightestLevel(ScreenPixelsOf(enabledBox), CheckBoxLabelArea(enabledBox)), kLightLevel);
  EXPECT_GE(BrightestLevel(ScreenPixelsOf(combo), ComboTextArea(combo)), kLightLevel);
  for (wxWindow* disabled : {static_cast<wxWindow*>(disabledBox), static_cast<wxWindow*>(disabledField)}) {
    const wxImage shown = ScreenPixelsOf(disabled);
    // Each kind of control has its text elsewhere, and the area must leave out other bright parts.
    const wxRect text = disabled == disabledBox ? CheckBoxLabelArea(disabledBox) : FieldTextArea(disabledField);
    const int level = BrightestLevel(shown, text);
    // Disabled text has a lower and an upper bound: it must stay readable, yet look dimmer than
    // enabled text.
    EXPECT_GE(level, kDimmedLevelLow) << disabled->GetClassInfo()->GetClassName();
    EXPECT_LE(level, kDimmedLevelHigh) << disabled->GetClassInfo()->GetClassName();
  }

  // With the focus, where the theme has a text colour of its own.
  combo->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return combo->HasFocus(); }));
  combo->SetSelection(1);
  EXPECT_GE(BrightestLevel(ScreenPixelsOf(combo), ComboTextArea(combo)), kLightLevel);
}

}  // namespace
