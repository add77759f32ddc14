/*
 * Fills the year and month combos behind an empty entry for no filter, and reads the month back
 * from the shown text.
 */
#include "main/filter_controls.h"

#include <wx/datetime.h>

#include "main/filter_clause.h"

void FillYearChoices(wxComboBox* combo, int savedYear, int currentYear) {
  if (currentYear == 0) currentYear = wxDateTime::Now().GetYear();
  combo->Clear();
  combo->Append(wxString());
  int selection = 0;
  for (int year = currentYear - kFilterYearSpan; year <= currentYear; ++year) {
    int index = combo->Append(wxString::Format("%d", year));
    if (year == savedYear) selection = index;
  }
  combo->SetSelection(selection);
}

void FillMonthChoices(wxComboBox* combo, int savedMonth) {
  combo->Clear();
  combo->Append(wxString());
  for (const char* name : kMonthNames) combo->Append(name);
  // The empty entry takes index 0, so a month's number is also its index: 3 selects "Mar".
  combo->SetSelection(savedMonth >= 1 && savedMonth <= 12 ? savedMonth : 0);
}

int MonthFilterIndex(const wxComboBox* combo) { return MonthFromName(combo->GetValue().utf8_string()); }
