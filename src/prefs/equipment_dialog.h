#pragma once
/// What the scope and camera dialogs share: the form of labelled fields,
/// the description field and its check, and the Ok and Cancel buttons.

#include <wx/dialog.h>
#include <wx/gbsizer.h>
#include <wx/textctrl.h>

#include <string>

class wxEscapedTextCtrl;

class EquipmentDialog : public wxDialog {
 public:
  wxEscapedTextCtrl* DescriptionField() const { return descriptionField; }

 protected:
  /// Builds the dialog with its description row showing `description`.
  EquipmentDialog(wxWindow* parent, const wxString& title, const std::string& description);

  /// A numeric field showing `text`, added as the next row under `label`.
  wxTextCtrl* AddNumberRow(const wxString& label, const std::string& text);

  /// Adds Ok and Cancel under the rows and sizes the dialog.
  void FinishLayout();

  /// The description to store, or false after telling the user why there is
  /// none (empty, or too long once stored).
  bool TakeDescription(std::string& stored);

  /// Tells the user why Ok was refused; the dialog stays open.
  void Refuse(const wxString& message);

  /// Ends the dialog with Ok, whether it runs modally or not.
  void EndWithOk();

  static std::string FieldText(const wxTextCtrl* field);

 private:
  void AddRow(const wxString& label, wxWindow* field);

  wxGridBagSizer* grid = nullptr;
  int rows = 0;
  wxEscapedTextCtrl* descriptionField = nullptr;
};
