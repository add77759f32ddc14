#pragma once
/// The object-name field: a double click fills in the name and constellation
/// of an earlier image with the same catalogue numbers, or, when no earlier
/// image has them, the name, type and constellation from the built-in
/// object catalogue.

#include <wx/combobox.h>

#include "controls/escaped_text_ctrl.h"
#include "record/sky_fill.h"

class ObjectCatalogue;

class wxNameLookupEditCtrl : public wxEscapedTextCtrl {
 public:
  /// `value` is shown exactly as given. The two links are not owned;
  /// `constellationCombo` may be null and be set later.
  wxNameLookupEditCtrl(wxWindow* parent, wxEscapedTextCtrl* catalogNumbersCtrl, wxComboBox* constellationCombo,
                       wxWindowID id, const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);

  void SetConstellationCombo(wxComboBox* combo) { constellationCombo = combo; }
  /// The object-type box, filled only from the catalogue (not owned; may
  /// stay null).
  void SetTypeCombo(wxComboBox* combo) { typeCombo = combo; }
  /// The catalogue asked when no earlier image knows the numbers (not
  /// owned; null: earlier images only).
  void SetObjectCatalogue(ObjectCatalogue* catalogue) { objectCatalogue = catalogue; }

  /// Looks the catalogue numbers up and fills the fields as `fill` allows;
  /// the double click runs it with LookupFill::kReplace.
  void LookUp(LookupFill fill);

 private:
  void OnLeftDoubleClick(wxMouseEvent& event);

  wxEscapedTextCtrl* catalogNumbersCtrl;
  wxComboBox* constellationCombo;
  wxComboBox* typeCombo = nullptr;
  ObjectCatalogue* objectCatalogue = nullptr;

  wxDECLARE_EVENT_TABLE();
};
