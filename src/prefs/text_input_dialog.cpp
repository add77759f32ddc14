#include "prefs/text_input_dialog.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>

#include "app/skyfolio_app.h"
#include "base/text_util.h"
#include "controls/form_helpers.h"

// clang-format off
wxBEGIN_EVENT_TABLE(wxTextInputDialog, wxDialog)
  EVT_BUTTON(wxID_OK, wxTextInputDialog::OnOk)
  EVT_CLOSE(wxTextInputDialog::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

wxTextInputDialog::wxTextInputDialog(wxWindow* parent, const wxString& caption, const wxString& prompt,
                                     const wxString& initialValue, int maxLength, std::string* result, int width,
                                     int height)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      maxLength(maxLength),
      result(result) {
  textField = new wxTextCtrl(this, wxID_ANY, initialValue, wxDefaultPosition, wxSize(width, height),
                             height >= 0 ? wxTE_MULTILINE : 0, wxDefaultValidator, "text");
  if (maxLength > 0) textField->SetMaxLength(static_cast<unsigned long>(maxLength));
  textField->Bind(wxEVT_SET_FOCUS, &wxTextInputDialog::OnFieldFocus, this);

  auto* ok = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  ok->SetDefault();
  auto* cancel =
      new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");

  // In a row only vertical alignment counts; the grid cell puts the row right.
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(ok, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  buttons->Add(cancel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  auto* grid = new wxGridBagSizer(0, 0);
  grid->Add(CreateLabel(this, prompt), wxGBPosition(0, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 4);
  grid->Add(textField, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALL, 4);
  grid->Add(buttons, wxGBPosition(2, 0), wxGBSpan(1, 1), wxALIGN_RIGHT | wxALL, 4);
  SetSizer(grid);
  grid->SetSizeHints(this);
  Fit();
}

// The initial value is meant to be edited, not replaced: no pre-selection.
// GTK selects the whole text as the field takes the focus, possibly after
// this handler, so the caret is put back once more when that is done.
void wxTextInputDialog::OnFieldFocus(wxFocusEvent& event) {
  textField->SetSelection(0, 0);
  CallAfter([this] { textField->SetSelection(0, 0); });
  event.Skip();
}

void wxTextInputDialog::OnOk(wxCommandEvent&) {
  std::string text = textField->GetValue().utf8_string();
  // A value set by the program is not held to the typing limit.
  if (maxLength > 0) text = std::string(Utf8FirstChars(text, static_cast<std::size_t>(maxLength)));
  if (result) *result = std::move(text);
  SetReturnCode(wxID_OK);
  EndDialog(wxID_OK);
}

void wxTextInputDialog::OnClose(wxCloseEvent& event) { event.Skip(); }

bool AskForEntry(wxWindow* parent, const wxString& prompt, const std::string& initialValue, std::string& entered) {
  std::string text;
  wxTextInputDialog dialog(parent, "Skyfolio", prompt, wxString::FromUTF8(initialValue), 31, &text,
                           25 * wxGetApp().charUnit, -1);
  if (dialog.ShowModal() != wxID_OK) return false;
  entered = std::move(text);
  return true;
}
