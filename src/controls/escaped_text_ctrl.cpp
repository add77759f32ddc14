/*
 * Holds readable text in the base control and converts it on the way in and out, with separate
 * rules for the escaped pair of accessors and the stored pair. The accessors name the base class
 * in their calls, since a bare GetValue() or SetValue() would land in the overrides here.
 */
#include "controls/escaped_text_ctrl.h"

#include "controls/control_text_rules.h"

wxEscapedTextCtrl::wxEscapedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxEmptyString, pos, size, style, wxDefaultValidator, "text") {
  // The base starts out empty because the value must be unescaped first, which this class's
  // SetValue does.
  SetValue(value);
}

// Skips that conversion: a derived class passes the tag when its initial text must not be
// unescaped.
wxEscapedTextCtrl::wxEscapedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                     const wxSize& size, long style, ShownAsGiven)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, "text") {}

wxString wxEscapedTextCtrl::GetValue() const {
  return wxString::FromUTF8(EscapeTextCtrlValue(wxTextCtrl::GetValue().utf8_string()));
}

void wxEscapedTextCtrl::SetValue(const wxString& value) {
  wxTextCtrl::SetValue(wxString::FromUTF8(UnescapeTextCtrlValue(value.utf8_string())));
}

std::string wxEscapedTextCtrl::GetStoredValue() const {
  return TextCtrlStoredValue(wxTextCtrl::GetValue().utf8_string());
}

void wxEscapedTextCtrl::SetStoredValue(const std::string& stored) {
  // Going through the override instead would unescape text that is already plain.
  wxTextCtrl::SetValue(wxString::FromUTF8(TextCtrlShownValue(stored)));
}

// The event table stays last: the formatter cannot follow its macros.
// clang-format off
wxBEGIN_EVENT_TABLE(wxEscapedTextCtrl, wxTextCtrl)
wxEND_EVENT_TABLE()
