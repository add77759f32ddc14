#include "prefs/scope_dialog.h"

#include "prefs/equipment_form.h"

// clang-format off
wxBEGIN_EVENT_TABLE(ScopeDialog, wxDialog)
  EVT_BUTTON(wxID_OK, ScopeDialog::OnOk)
  EVT_CLOSE(ScopeDialog::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

ScopeDialog::ScopeDialog(wxWindow* parent, ScopeRecord* record)
    : EquipmentDialog(parent, "Scope", record->description.str()), record(record) {
  apertureField = AddNumberRow("Aperture (mm)", WholeFieldText(record->aperture));
  focalLengthField = AddNumberRow("Focal length (mm)", WholeFieldText(record->focalLength));
  fRatioField = AddNumberRow("F ratio", DecimalFieldText(record->fRatio));
  FinishLayout();
}

void ScopeDialog::OnOk(wxCommandEvent&) {
  std::string description;
  if (!TakeDescription(description)) return;
  record->description = description;
  record->aperture = ReadWholeNumber(FieldText(apertureField));
  record->focalLength = ReadWholeNumber(FieldText(focalLengthField));
  record->fRatio = ReadDecimal(FieldText(fRatioField));
  EndWithOk();
}

void ScopeDialog::OnClose(wxCloseEvent& event) { event.Skip(); }
