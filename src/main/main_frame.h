#pragma once
/// The program's main window: filter panel, image list and command buttons.

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <string>

#include "main/filter_clause.h"
#include "main/image_list_model.h"

class PreferencesTabbedDialog;
class wxCatalogueListCtrl;
class wxEscapedTextCtrl;

class MainFrame : public wxFrame {
 public:
  enum {
    ID_ABOUT = 5014,
    ID_USER_MANUAL = 5015,
    ID_PREFERENCES = 5017,
    ID_DELETE_IMAGE = 5020,
    ID_ADD_IMAGE = 5021,
    ID_PASTE_IMAGE = 5022,
    ID_IMAGE_LIST = 5024,
    ID_SLIDESHOW = 5028,
    ID_SEARCH = 5029,
    ID_EXPORT_CATALOGUE = 5040,
  };

  /// Builds the window from the application's settings and fills the list;
  /// the caller shows it.
  MainFrame();
  ~MainFrame() override;

  /// Refills the list from table `image` under the current filter; with
  /// `storeFilter` the filter is also copied into the application's settings.
  void RefreshImageList(bool storeFilter);

  /// The condition the filter controls describe ("" for none); with `store`
  /// their values are copied into the application's settings.
  void BuildFilterClause(std::string& condition, bool store);

  /// Called by the preferences dialog as it closes.
  void ForgetPreferencesDialog() { preferencesDialog = nullptr; }

  wxListCtrl* ImageList() const;

  /// The image list's context menu.
  static wxMenu* CreateListContextMenu();
  const ImageListModel& ListModel() const { return listModel; }

  wxComboBox* TypeFilter() const { return typeFilter; }
  wxComboBox* YearFilter() const { return yearFilter; }
  wxComboBox* MonthFilter() const { return monthFilter; }
  wxComboBox* ConstellationFilter() const { return constellationFilter; }
  wxEscapedTextCtrl* CatalogNumbersFilter() const { return catalogNumbersFilter; }
  wxEscapedTextCtrl* NameFilter() const { return nameFilter; }
  wxEscapedTextCtrl* KeywordsFilter() const { return keywordsFilter; }
  wxCheckBox* FavoriteFilter() const { return favoriteFilter; }

 private:
  void MeasureCharUnit();
  void SetFrameIcon();
  wxWindow* CreateFilterPanel();
  void CreateImageList();
  wxWindow* CreateButtonPanel();
  FilterControlValues ReadFilterControls() const;

  void OnAddImage(wxCommandEvent& event);
  void OnPasteImage(wxCommandEvent& event);
  void OnDeleteImage(wxCommandEvent& event);
  void OnDropFiles(wxDropFilesEvent& event);
  void OnItemActivated(wxListEvent& event);
  void OnColumnClick(wxListEvent& event);
  void OnSearch(wxCommandEvent& event);
  void OnSlideshow(wxCommandEvent& event);
  void OnPreferences(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnUserManual(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnListContextMenu(wxContextMenuEvent& event);
  void OnExportCatalogue(wxCommandEvent& event);

  ImageListModel listModel;
  wxCatalogueListCtrl* imageList = nullptr;
  PreferencesTabbedDialog* preferencesDialog = nullptr;
  wxComboBox* typeFilter = nullptr;
  wxComboBox* yearFilter = nullptr;
  wxComboBox* monthFilter = nullptr;
  wxComboBox* constellationFilter = nullptr;
  wxEscapedTextCtrl* catalogNumbersFilter = nullptr;
  wxEscapedTextCtrl* nameFilter = nullptr;
  wxEscapedTextCtrl* keywordsFilter = nullptr;
  wxCheckBox* favoriteFilter = nullptr;

  wxDECLARE_EVENT_TABLE();
};
