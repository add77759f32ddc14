#pragma once
/// Real mouse input for the tests of the controls.

#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "support/gui_test.h"

/// Shows the top-level window of `window` and waits until it is on screen.
inline bool ShowOnScreen(wxWindow* window) {
  wxWindow* top = wxGetTopLevelParent(window);
  top->Show();
  top->Raise();
  bool shown = WaitFor([&] { return window->IsShownOnScreen(); });
  Pump(200);
  return shown;
}

/// Double-clicks the middle of `window` with the system's input queue.
inline void DoubleClick(wxWindow* window) {
  // Longer than the toolkit's double-click time (400 ms by default), so that
  // these clicks never join earlier ones into a triple click.
  Pump(600);
  wxUIActionSimulator simulator;
  wxRect rect = window->GetScreenRect();
  simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
  Pump(50);
  simulator.MouseDblClick();
}
