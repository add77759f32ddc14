/*
 * Builds the common part of the equipment dialogs on a two-column grid, labels left and fields
 * right. The constructor places the description row, derived classes add their own rows, and
 * FinishLayout must come last because it puts the buttons on the next free row and attaches the
 * grid to the dialog. The row counter is the state these steps share. On Ok, TakeDescription
 * checks the text before EndWithOk closes the dialog.
 */
#include "prefs/equipment_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "app/skyfolio_app.h"
#include "controls/escaped_text_ctrl.h"
#include "controls/form_helpers.h"
#include "controls/notices.h"
#include "prefs/equipment_form.h"

EquipmentDialog::EquipmentDialog(wxWindow* parent, const wxString& title, const std::string& description)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog") {
  PaintDark(this);
  // The dialog does not own the grid until FinishLayout passes it to SetSizer.
  grid = new wxGridBagSizer(0, 0);
  descriptionField =
      new wxEscapedTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(18 * wxGetApp().charUnit, -1), 0);
  descriptionField->SetStoredValue(description);
  descriptionField->SetMaxLength(kEquipmentDescriptionChars);
  PaintField(descriptionField);
  AddRow("Description", descriptionField);
}

void EquipmentDialog::AddRow(const wxString& label, wxWindow* field) {
  grid->Add(CreateLabel(this, label), wxGBPosition(rows, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(field, wxGBPosition(rows, 1), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxALL, 5);
  ++rows;
}

wxTextCtrl* EquipmentDialog::AddNumberRow(const wxString& label, const std::string& text) {
  auto* field = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition,
                               wxSize(5 * wxGetApp().charUnit, -1), 0, wxDefaultValidator, "text");
  AddRow(label, field);
  return field;
}

void EquipmentDialog::FinishLayout() {
  auto* ok = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  ok->SetDefault();
  auto* cancel =
      new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttons->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(buttons, wxGBPosition(rows, 1), wxGBSpan(1, 2), wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
  SetSizer(grid);
  grid->SetSizeHints(this);
  Fit();
  Centre(wxBOTH);
}

// The boxes are parented to this dialog: a parentless box can open behind
// a modal dialog, and the program then looks frozen.
bool EquipmentDialog::TakeDescription(std::string& stored) {
  // The qualified call reads the plain control's value and bypasses any override in
  // wxEscapedTextCtrl.
  if (descriptionField->wxTextCtrl::GetValue().empty()) {
    ShowNotice("You must enter a description", this);
    return false;
  }
  // Written before the length check, so after a false return `stored` may hold the text that was
  // refused.
  stored = descriptionField->GetStoredValue();
  // Every '<' and '>' is stored with a blank on each side, so a name typed
  // within the limit can still outgrow the column.
  if (!DescriptionFits(stored)) {
    ShowNotice("This description is too long", this);
    return false;
  }
  return true;
}

void EquipmentDialog::Refuse(const wxString& message) { ShowNotice(message, this); }

void EquipmentDialog::EndWithOk() {
  // Outside a modal loop EndDialog only hides the window and sets no return code, so the code is
  // set here first.
  SetReturnCode(wxID_OK);
  EndDialog(wxID_OK);
}

std::string EquipmentDialog::FieldText(const wxTextCtrl* field) { return field->GetValue().utf8_string(); }
