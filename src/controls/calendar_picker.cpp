/*
 * Builds a dialog around a calendar control and writes the picked day back through the caller's
 * pointer. The constructor lays out the controls, and the event table sends Ok to the handler that
 * stores the date; Cancel is left to wxDialog. The pointer is kept, not the date, so the caller's
 * date must outlive the dialog.
 */
#include "controls/calendar_picker.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>

wxIMPLEMENT_CLASS(wxCalendarPicker, wxDialog);

wxCalendarPicker::wxCalendarPicker(wxWindow* parent, wxDateTime* date)
    : wxDialog(parent, wxID_ANY, "Choose a date", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      date(date) {
  calendar = new wxCalendarCtrl(this, wxID_ANY, date ? *date : wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                wxCAL_SHOW_HOLIDAYS, "CalendarCtrl");
  auto* okButton = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  auto* cancelButton =
      new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  okButton->SetDefault();

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(okButton, 0, wxALL | wxALIGN_CENTER, 2);
  buttons->Add(cancelButton, 0, wxALL | wxALIGN_CENTER, 2);

  auto* grid = new wxGridBagSizer(0, 0);
  grid->Add(calendar, wxGBPosition(0, 0), wxGBSpan(1, 2), wxALL | wxALIGN_CENTER_VERTICAL, 5);
  grid->Add(buttons, wxGBPosition(1, 0), wxGBSpan(1, 2), wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
  SetSizer(grid);
  grid->Fit(this);
  grid->SetSizeHints(this);
  // Centring comes last because it needs the size Fit has just set.
  Centre(wxBOTH);
}

void wxCalendarPicker::OnOk(wxCommandEvent&) {
  // With a null pointer the dialog still ends with wxID_OK, and the day can be had only through
  // Calendar().
  if (date) *date = calendar->GetDate();
  // EndDialog rather than EndModal: the picker may also be shown modelessly.
  EndDialog(wxID_OK);
}

// Skip passes the event on to wxDialog, whose own handling treats closing as a cancel.
void wxCalendarPicker::OnClose(wxCloseEvent& event) { event.Skip(); }

// The event table stays last: the formatter cannot follow its macros.
// clang-format off
wxBEGIN_EVENT_TABLE(wxCalendarPicker, wxDialog)
  EVT_BUTTON(wxID_OK, wxCalendarPicker::OnOk)
  EVT_CLOSE(wxCalendarPicker::OnClose)
wxEND_EVENT_TABLE()
