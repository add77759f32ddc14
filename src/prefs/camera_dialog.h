#pragma once
/// The form in which the user enters or edits one camera.

#include <wx/textctrl.h>

#include "db/equipment_record.h"
#include "prefs/equipment_dialog.h"

class CameraDialog : public EquipmentDialog {
 public:
  /// Shows `record` (the caller's), which a successful Ok overwrites.
  CameraDialog(wxWindow* parent, CameraRecord* record);

  wxTextCtrl* PixelSizeField() const { return pixelSizeField; }
  wxTextCtrl* XResField() const { return xResField; }
  wxTextCtrl* YResField() const { return yResField; }
  wxTextCtrl* WidthField() const { return widthField; }
  wxTextCtrl* HeightField() const { return heightField; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  CameraRecord* record;
  wxTextCtrl* pixelSizeField = nullptr;
  wxTextCtrl* xResField = nullptr;
  wxTextCtrl* yResField = nullptr;
  wxTextCtrl* widthField = nullptr;
  wxTextCtrl* heightField = nullptr;

  wxDECLARE_EVENT_TABLE();
};
