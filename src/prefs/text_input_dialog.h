#pragma once
/// The program's small modal dialog asking for one line of text.

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>

class wxTextInputDialog : public wxDialog {
 public:
  /// `result` (the caller's) receives the entered text, UTF-8, when the
  /// dialog ends with Ok, and is left alone otherwise. `maxLength` limits
  /// the characters typed when above 0. A `height` of -1 gives a single-line
  /// field, 0 or more a multi-line one.
  wxTextInputDialog(wxWindow* parent, const wxString& caption, const wxString& prompt, const wxString& initialValue,
                    int maxLength, std::string* result, int width, int height);

  wxTextCtrl* TextField() const { return textField; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnFieldFocus(wxFocusEvent& event);

  wxTextCtrl* textField = nullptr;
  int maxLength;
  std::string* result;

  wxDECLARE_EVENT_TABLE();
};

/// Asks for a choice-list entry as the preferences pages do: caption
/// "Skyfolio", 31 characters at most, 25 character units wide. True with the
/// text in `entered` when the user pressed Ok.
bool AskForEntry(wxWindow* parent, const wxString& prompt, const std::string& initialValue, std::string& entered);
