/*
 * Lets the user edit one telescope in a form and writes it back to the caller's record as a whole
 * or not at all. The constructor turns the record into field texts; OnOk reads them, checks them
 * in turn and stops at the first one refused. A blank f ratio is derived from the other two
 * numbers.
 */
#include "prefs/scope_dialog.h"

#include "base/text_util.h"
#include "db/column_ranges.h"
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
  // The server refuses a whole row for one value past its column: every
  // value is checked before the record changes.
  const std::string apertureText = FieldText(apertureField);
  const std::string focalLengthText = FieldText(focalLengthField);
  const std::string fRatioText = FieldText(fRatioField);
  if (!TypedWholeNumberFits(apertureText)) {
    Refuse("You must enter a valid aperture!");
    return;
  }
  if (!TypedWholeNumberFits(focalLengthText)) {
    Refuse("You must enter a valid focal length!");
    return;
  }
  const int aperture = ReadWholeNumber(apertureText);
  const int focalLength = ReadWholeNumber(focalLengthText);
  // A field with nothing but white space counts as blank, and FocalRatioOf then supplies the
  // ratio.
  const bool ratioGiven = !TrimWhite(fRatioText).empty();
  const float fRatio = ratioGiven ? ReadDecimal(fRatioText) : FocalRatioOf(aperture, focalLength);
  // A typed ratio is checked as text, a derived one as a number, since it has no text; both must
  // fit kFRatioColumn.
  if (ratioGiven ? !TypedDecimalFits(fRatioText, kFRatioColumn) : !FitsDecimalColumn(fRatio, kFRatioColumn)) {
    Refuse("You must enter a valid f ratio!");
    return;
  }
  record->description = description;
  record->aperture = aperture;
  record->focalLength = focalLength;
  record->fRatio = fRatio;
  EndWithOk();
}

void ScopeDialog::OnClose(wxCloseEvent& event) { event.Skip(); }
