/*
 * Puts up an empty frame, titled with name and version, as main window.
 */
#include <wx/frame.h>

#include "app/skyfolio_app.h"
#include "app/version.h"

wxWindow* CreateMainWindow() {
  auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::Format("%s - version %s", kDisplayName, kApplicationVersion));
  frame->Show();
  return frame;
}
