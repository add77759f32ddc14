#pragma once
/// Reading what a window really shows on the screen: the colours a theme
/// draws cannot be asked of the toolkit, only looked at.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>

#include "support/gui_test.h"

/// The pixels of `window` as the screen shows them once pending drawing is
/// done. The window must be shown and not covered.
inline wxImage ScreenPixelsOf(wxWindow* window) {
  window->Refresh();
  window->Update();
  Pump(150);
  const wxRect onScreen = window->GetScreenRect();
  wxBitmap bitmap(onScreen.width, onScreen.height, 24);
  {
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, onScreen.width, onScreen.height, &screen, onScreen.x, onScreen.y);
  }
  return bitmap.ConvertToImage();
}

/// The brightest grey level (the mean of red, green and blue) inside `area`
/// of `image`: on a dark ground, the level its text is drawn in.
inline int BrightestLevel(const wxImage& image, wxRect area) {
  area.Intersect(wxRect(image.GetSize()));
  int brightest = 0;
  for (int y = area.y; y < area.GetBottom() + 1; ++y) {
    for (int x = area.x; x < area.GetRight() + 1; ++x) {
      brightest = std::max(brightest, (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3);
    }
  }
  return brightest;
}

/// Where a check box draws its label: right of its tick box, which is no
/// wider than the control is high.
inline wxRect CheckBoxLabelArea(const wxWindow* box) {
  const wxSize size = box->GetSize();
  return wxRect(size.y, 0, size.x - size.y, size.y);
}

/// Where a text field shows its text: inside its border.
inline wxRect FieldTextArea(const wxWindow* field) {
  const wxSize size = field->GetSize();
  return wxRect(4, 4, std::max(1, size.x - 8), std::max(1, size.y - 8));
}

/// Where a read-only combo box shows its chosen entry: inside its border,
/// left of the drop-down button (about as wide as the box is high).
inline wxRect ComboTextArea(const wxWindow* combo) {
  wxRect area = FieldTextArea(combo);
  area.width = std::max(1, area.width - combo->GetSize().y);
  return area;
}

/// Text on the dark grey reads as light at these levels or above, and as
/// plainly dimmed (still lighter than the grey of 80) between the two.
constexpr int kLightLevel = 230;
constexpr int kDimmedLevelLow = 120;
constexpr int kDimmedLevelHigh = 200;
