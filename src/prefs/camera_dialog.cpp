/*
 * Fills a form from the caller's camera record and, on Ok, writes the typed values back into it.
 * The constructor turns the stored numbers into field text, and OnOk tests the description and the
 * numbers before it copies any of them. The dialog ends with Ok only after that copy, so a refused
 * entry leaves the record untouched.
 */
#include "prefs/camera_dialog.h"

#include "db/column_ranges.h"
#include "prefs/equipment_form.h"

// clang-format off
wxBEGIN_EVENT_TABLE(CameraDialog, wxDialog)
  EVT_BUTTON(wxID_OK, CameraDialog::OnOk)
  EVT_CLOSE(CameraDialog::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

CameraDialog::CameraDialog(wxWindow* parent, CameraRecord* record)
    : EquipmentDialog(parent, "Camera", record->description.str()), record(record) {
  pixelSizeField = AddNumberRow("Pixel size (um)", PixelSizeFieldText(record->pixelSize));
  xResField = AddNumberRow("X resolution", WholeFieldText(record->xRes));
  yResField = AddNumberRow("Y resolution", WholeFieldText(record->yRes));
  widthField = AddNumberRow("Width (mm)", DecimalFieldText(record->width));
  heightField = AddNumberRow("Height (mm)", DecimalFieldText(record->height));
  FinishLayout();
}

void CameraDialog::OnOk(wxCommandEvent&) {
  std::string description;
  // The text waits in a local, so a bad number found later cannot leave a new description beside
  // old measurements.
  if (!TakeDescription(description)) return;
  // The server refuses a whole row for one value past its column: every
  // value is checked before the record changes.
  const struct {
    bool fits;
    const char* message;
  } checks[] = {
      {TypedDecimalFits(FieldText(pixelSizeField), kPixelSizeColumn), "You must enter a valid pixel size!"},
      {TypedResolutionFits(FieldText(xResField)), "You must enter a valid X resolution!"},
      {TypedResolutionFits(FieldText(yResField)), "You must enter a valid Y resolution!"},
      {TypedDecimalFits(FieldText(widthField), kSensorSideColumn), "You must enter a valid width!"},
      {TypedDecimalFits(FieldText(heightField), kSensorSideColumn), "You must enter a valid height!"},
  };
  // The first failure in form order is the one reported: with X resolution and width both bad,
  // only the X resolution message appears.
  for (const auto& check : checks) {
    if (!check.fits) {
      Refuse(check.message);
      return;
    }
  }
  record->description = description;
  record->pixelSize = ReadDecimal(FieldText(pixelSizeField));
  record->xRes = ReadResolution(FieldText(xResField));
  record->yRes = ReadResolution(FieldText(yResField));
  record->width = ReadDecimal(FieldText(widthField));
  record->height = ReadDecimal(FieldText(heightField));
  EndWithOk();
}

// Skip passes the event on; without it the close would end here and the window stay open.
void CameraDialog::OnClose(wxCloseEvent& event) { event.Skip(); }
