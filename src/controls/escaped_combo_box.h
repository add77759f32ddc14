#pragma once
/// A combo box whose value comes out in SQL-literal form, cut to a length
/// limit first (see control_text_rules.h for the replacement rules).

#include <wx/combobox.h>

#include <string>

class wxEscapedComboBox : public wxComboBox {
 public:
  /// `maxLength` is the number of characters the value may have before
  /// escaping. The program creates these read-only (wxCB_READONLY) and
  /// loads the entries afterwards.
  wxEscapedComboBox(int maxLength, wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  /// The value cut to maxLength characters, then escaped.
  wxString GetValue() const override;
  /// Takes an escaped value; a read-only box selects the entry that matches
  /// it ignoring case, and keeps its selection when none does.
  void SetValue(const wxString& value) override;

  /// The value cut to maxLength characters, plain UTF-8.
  std::string GetStoredValue() const;
  /// Takes a plain (UTF-8) value, with the same selection rule as SetValue.
  void SetStoredValue(const std::string& stored);

  int MaxLength() const { return maxLength; }

 private:
  int maxLength;

  wxDECLARE_EVENT_TABLE();
};
