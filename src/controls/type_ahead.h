#pragma once
/// Typing in a read-only list selects the first entry that starts with the
/// letters typed so far (see TypeAhead for the rule).

#include <wx/window.h>

/// Wires type-ahead into `control`, a read-only wxComboBox, wxBitmapComboBox
/// or wxChoice. A selection made this way sends the same event as one made
/// with the mouse, so the control's handlers see no difference.
void EnableTypeAhead(wxWindow* control);
