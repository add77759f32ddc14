#pragma once
/// A text field whose value comes out in SQL-literal form and goes in as
/// stored text (see control_text_rules.h for the replacement rules).

#include <wx/textctrl.h>

#include <string>

class wxEscapedTextCtrl : public wxTextCtrl {
 public:
  wxEscapedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  /// The typed text in SQL-literal form.
  wxString GetValue() const override;
  /// Shows an escaped text in readable form; sends the text-changed event.
  void SetValue(const wxString& value) override;

  /// The text as the catalogue stores it (the meaning of GetValue() inside
  /// a SQL literal), UTF-8. This is what records and settings hold.
  std::string GetStoredValue() const;
  /// Shows a stored (plain, UTF-8) text; sends the text-changed event.
  void SetStoredValue(const std::string& stored);

 protected:
  /// Constructor tag: the initial value is shown exactly as given.
  struct ShownAsGiven {};
  wxEscapedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                    long style, ShownAsGiven);

 private:
  wxDECLARE_EVENT_TABLE();
};
