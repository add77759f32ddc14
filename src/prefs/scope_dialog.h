#pragma once
/// The form in which the user enters or edits one telescope.

#include <wx/textctrl.h>

#include "db/equipment_record.h"
#include "prefs/equipment_dialog.h"

class ScopeDialog : public EquipmentDialog {
 public:
  /// Shows `record` (the caller's), which a successful Ok overwrites.
  ScopeDialog(wxWindow* parent, ScopeRecord* record);

  wxTextCtrl* ApertureField() const { return apertureField; }
  wxTextCtrl* FocalLengthField() const { return focalLengthField; }
  wxTextCtrl* FRatioField() const { return fRatioField; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  ScopeRecord* record;
  wxTextCtrl* apertureField = nullptr;
  wxTextCtrl* focalLengthField = nullptr;
  wxTextCtrl* fRatioField = nullptr;

  wxDECLARE_EVENT_TABLE();
};
