#pragma once
/// A small modal dialog with a calendar, opened from the date field.

#include <wx/calctrl.h>
#include <wx/datetime.h>
#include <wx/dialog.h>

class wxCalendarPicker : public wxDialog {
 public:
  /// Opens on `*date` (today when it is invalid). Ok copies the chosen day
  /// into `*date` and ends with wxID_OK; anything else leaves it alone.
  wxCalendarPicker(wxWindow* parent, wxDateTime* date);

  wxCalendarCtrl* Calendar() const { return calendar; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxDateTime* date;
  wxCalendarCtrl* calendar;

  wxDECLARE_CLASS(wxCalendarPicker);
  wxDECLARE_EVENT_TABLE();
};
