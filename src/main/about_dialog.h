#pragma once
/// The About box: logo, credits, the licence, the program's and the catalogue's versions.

#include <wx/dialog.h>

class AboutDialog : public wxDialog {
 public:
  /// Builds the dialog over `parent`; the caller shows it modally.
  explicit AboutDialog(wxWindow* parent);

 private:
  void OnOk(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxDECLARE_EVENT_TABLE();
};
