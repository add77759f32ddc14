#pragma once
/// The capture-date field: accepts several written forms of a date, a bare
/// year or a date relative to today, and hands out yyyy-mm-dd. A double
/// click opens a calendar.

#include <wx/textctrl.h>

/// The width new date fields get: 150 pixels until the main window has
/// measured the character unit and set ten of them.
void SetDateEditDefaultWidth(int pixels);
int DateEditDefaultWidth();

class wxDateEditCtrl : public wxTextCtrl {
 public:
  wxDateEditCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                 const wxPoint& pos = wxDefaultPosition, long style = 0);

  /// The typed text normalised against today's local date (see
  /// NormaliseDateText): yyyy-mm-dd for anything that reads as a date, the
  /// typed text otherwise.
  wxString GetValue() const override;
  /// Shows a stored date (yyyy-mm-dd) in its display form, or clears the
  /// field for an empty value; sends the text-changed event.
  void SetValue(const wxString& value) override;

  /// Whether GetValue() is a real calendar date; an empty field gives
  /// `emptyIsValid`.
  bool IsValid(bool emptyIsValid) const;

 private:
  void OnLeftDoubleClick(wxMouseEvent& event);

  wxDECLARE_EVENT_TABLE();
};
