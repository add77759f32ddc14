#pragma once
/// Small helpers shared by the windows' forms and drawing code.

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <string>

#include "controls/drawing_rules.h"

/// The dark grey behind the program's windows and the white of their text.
extern const wxColour kWindowGrey;
extern const wxColour kWindowText;
/// The green behind the fields a record's form asks the user to fill in.
extern const wxColour kFieldGreen;
/// The text of a disabled control on the dark grey: still light, plainly dimmed.
extern const wxColour kDisabledText;

/// Gives `window` the program's dark grey background and, with `whiteText`,
/// white text; a control's text then stays light in every state (see
/// KeepTextLight).
void PaintDark(wxWindow* window, bool whiteText = true);

/// Keeps the text of the control `control` light whatever its state: white,
/// kDisabledText when disabled. Needed on GTK, whose theme draws the text
/// of a read-only combo box's field in its own dark colour and gives a
/// disabled check box the enabled label colour once the program sets one.
void KeepTextLight(wxWindow* control);

/// Gives the field `window` the program's field green and, with `whiteText`,
/// white text.
void PaintField(wxWindow* window, bool whiteText = true);

/// The height of the client area of the monitor `window` is on (the first
/// monitor when it is on none, 0 when there is no monitor at all).
int ScreenClientHeight(const wxWindow* window);

/// A borderless picture button three character units wide (window name
/// "button"), showing `icon` when it loaded and `tooltip` on hover. The
/// width comes from the caller's character unit.
wxButton* CreateIconButton(wxWindow* parent, wxWindowID id, const wxBitmap& icon, const char* tooltip, int charUnit);

/// A static text child of `parent` (id -1, window name "staticText"), with
/// the colours and font applied when given.
wxStaticText* CreateLabel(wxWindow* parent, const wxString& text, long style = 0, const wxColour* foreground = nullptr,
                          const wxColour* background = nullptr, const wxFont* font = nullptr);

/// The text of one cell of a report-mode list control (empty when absent).
wxString ListItemText(wxListCtrl* listCtrl, long row, int column);

/// Four lines round the rectangle with corners (x1, y1) and (x2, y2).
void DrawRectangleOutline(wxDC& dc, int x1, int y1, int x2, int y2);

/// Draws `text` inside `rect` where `flags` (ALIGN_* of drawing_rules.h) say.
void DrawTextAligned(wxDC& dc, const wxString& text, const wxRect& rect, int flags);
