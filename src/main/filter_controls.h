#pragma once
/// Filling and reading the main window's year and month filter combos.

#include <wx/combobox.h>

/// The year combo's span: this many years before the current one, plus it.
constexpr int kFilterYearSpan = 10;

/// An empty entry, then the years from `currentYear` - 10 to `currentYear`;
/// selects `savedYear`, or the empty entry when it is not offered.
/// `currentYear` 0 means the local calendar year now.
void FillYearChoices(wxComboBox* combo, int savedYear, int currentYear = 0);

/// An empty entry, then the twelve month names; selects `savedMonth` (1 to
/// 12) or the empty entry.
void FillMonthChoices(wxComboBox* combo, int savedMonth);

/// 1 to 12 for the month the combo shows, 0 for none.
int MonthFilterIndex(const wxComboBox* combo);
