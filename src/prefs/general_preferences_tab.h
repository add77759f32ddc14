#pragma once
/// The General page of the preferences: object types, slideshow interval
/// and the data folder in use.

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/panel.h>

struct AppSettings;

class GeneralPreferencesTab : public wxPanel {
 public:
  enum {
    ID_OBJECT_TYPE_LIST = 5039,
    ID_ADD_OBJECT_TYPE = 5040,
    ID_DELETE_OBJECT_TYPE = 5041,
    ID_SOLVE_AFTER_IMPORT = 5060,
  };

  GeneralPreferencesTab(wxWindow* parent, AppSettings* settings);

  /// Takes over the chosen slideshow interval and the thumbnail choice (the
  /// latter kept in the INI file at once, as this workstation's own).
  /// Returns true.
  bool ApplyChanges();

  wxListBox* ObjectTypeList() const { return objectTypeList; }
  wxComboBox* IntervalChoice() const { return intervalChoice; }
  wxCheckBox* ThumbnailsBox() const { return thumbnailsBox; }
  wxCheckBox* SolveAfterImportBox() const { return solveAfterImport; }

 private:
  void OnEditType(wxCommandEvent& event);
  void OnAddType(wxCommandEvent& event);
  void OnDeleteType(wxCommandEvent& event);
  void OnSolveAfterImport(wxCommandEvent& event);

  AppSettings* settings;
  wxListBox* objectTypeList = nullptr;
  wxComboBox* intervalChoice = nullptr;
  wxCheckBox* thumbnailsBox = nullptr;
  wxCheckBox* solveAfterImport = nullptr;

  wxDECLARE_EVENT_TABLE();
};

/// The interval choice's entries "1" to "10" and the one to select for
/// `interval` (the first when it is out of that range).
int IntervalChoiceIndex(int interval);
