/*
 * Puts the date rules between a plain text control and its users. Reading normalises the typed
 * text without changing what is shown, writing turns a stored date into its display form, and both
 * the validity check and the calendar start from the normalised text. The default width is shared
 * by the fields and read when a field is constructed.
 */
#include "controls/date_edit_ctrl.h"

#include <wx/datetime.h>
#include <wx/tooltip.h>

#include <string>

#include "controls/calendar_picker.h"
#include "controls/date_rules.h"

namespace {

int dateEditDefaultWidth = 150;

}  // namespace

void SetDateEditDefaultWidth(int pixels) { dateEditDefaultWidth = pixels; }

int DateEditDefaultWidth() { return dateEditDefaultWidth; }

wxDateEditCtrl::wxDateEditCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, long style)
    : wxTextCtrl(parent, id, wxEmptyString, pos, wxSize(DateEditDefaultWidth(), -1), style, wxDefaultValidator,
                 "text") {
  SetToolTip(wxString::FromUTF8(DateEntryHint()));
  // The base starts out empty because the display form is applied only by this class's SetValue.
  if (!value.empty()) SetValue(value);
}

wxString wxDateEditCtrl::GetValue() const {
  // 3/7/2024 gives 2024-03-07. A relative text such as +1d is worked out afresh on each call, so
  // its result moves on with the day.
  return wxString::FromUTF8(NormaliseDateText(wxTextCtrl::GetValue().utf8_string(), TodayLocal()));
}

void wxDateEditCtrl::SetValue(const wxString& value) {
  if (value.empty()) {
    wxTextCtrl::SetValue(wxEmptyString);
    return;
  }
  wxTextCtrl::SetValue(wxString::FromUTF8(ToDisplayForm(value.utf8_string())));
}

bool wxDateEditCtrl::IsValid(bool emptyIsValid) const {
  return IsValidDateText(GetValue().utf8_string(), emptyIsValid);
}

void wxDateEditCtrl::OnLeftDoubleClick(wxMouseEvent&) {
  std::string value = GetValue().utf8_string();
  // An invalid starting date makes the calendar open on today.
  wxDateTime date;
  if (value.empty()) {
    date = wxDateTime::Now();
  } else {
    int year = 0;
    int month = 0;
    int day = 0;
    // Normalising does not check the day, so 2024-02-31 can arrive here and must not reach
    // wxDateTime, whose months also count from 0.
    if (ReadStoredDate(value, year, month, day) && IsValidYmd(year, month, day)) {
      date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year);
    }
  }
  wxCalendarPicker picker(this, &date);
  if (picker.ShowModal() == wxID_OK && date.IsValid()) SetValue(date.Format("%Y-%m-%d"));
}

// The event table stays last: the formatter cannot follow its macros.
// clang-format off
wxBEGIN_EVENT_TABLE(wxDateEditCtrl, wxTextCtrl)
  EVT_LEFT_DCLICK(wxDateEditCtrl::OnLeftDoubleClick)
wxEND_EVENT_TABLE()
