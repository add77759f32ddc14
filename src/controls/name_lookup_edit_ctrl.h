#pragma once
/// The object-name field: a double click fills in the name and constellation
/// of an earlier image with the same catalogue numbers.

#include <wx/combobox.h>

#include "controls/escaped_text_ctrl.h"

class wxNameLookupEditCtrl : public wxEscapedTextCtrl {
 public:
  /// `value` is shown exactly as given. The two links are not owned;
  /// `constellationCombo` may be null and be set later.
  wxNameLookupEditCtrl(wxWindow* parent, wxEscapedTextCtrl* catalogNumbersCtrl, wxComboBox* constellationCombo,
                       wxWindowID id, const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);

  void SetConstellationCombo(wxComboBox* combo) { constellationCombo = combo; }

 private:
  void OnLeftDoubleClick(wxMouseEvent& event);

  wxEscapedTextCtrl* catalogNumbersCtrl;
  wxComboBox* constellationCombo;

  wxDECLARE_EVENT_TABLE();
};
