/*
 * Keeps plain text in the base combo box and converts it at the edges: one getter and setter pair
 * speaks the escaped form, the other the plain one. The getters apply maxLength; the setters pass
 * on the full text.
 */
#include "controls/escaped_combo_box.h"

#include "controls/control_text_rules.h"
#include "controls/type_ahead.h"

// The initial value reaches the base box as given, without the unescaping that SetValue does.
wxEscapedComboBox::wxEscapedComboBox(int maxLength, wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& pos, const wxSize& size, long style)
    : wxComboBox(parent, id, value, pos, size, 0, nullptr, style, wxDefaultValidator, "comboBox"),
      maxLength(maxLength) {
  if (HasFlag(wxCB_READONLY)) EnableTypeAhead(this);
}

wxString wxEscapedComboBox::GetValue() const {
  // The qualified call reads the base's text; a bare GetValue() would call this override again
  // without end.
  return wxString::FromUTF8(EscapeComboValue(wxComboBox::GetValue().utf8_string(), maxLength));
}

void wxEscapedComboBox::SetValue(const wxString& value) {
  wxComboBox::SetValue(wxString::FromUTF8(UnescapeComboValue(value.utf8_string())));
}

std::string wxEscapedComboBox::GetStoredValue() const {
  return ComboStoredValue(wxComboBox::GetValue().utf8_string(), maxLength);
}

void wxEscapedComboBox::SetStoredValue(const std::string& stored) { wxComboBox::SetValue(wxString::FromUTF8(stored)); }

// The event table stays last: the formatter cannot follow its macros.
// clang-format off
wxBEGIN_EVENT_TABLE(wxEscapedComboBox, wxComboBox)
wxEND_EVENT_TABLE()
