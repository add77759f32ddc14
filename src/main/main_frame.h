#pragma once
/// The program's main window: filter panel, image list and command buttons.

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/image_record.h"
#include "main/filter_clause.h"
#include "main/image_list_model.h"

class CatalogueThumbnails;
class CatalogueViews;
class PictureSolving;
class PreferencesTabbedDialog;
class wxImage;

/// Whether SHIFT is held now. The image commands read it through this, so
/// that tests can hold it down without a keyboard.
bool IsShiftDown();
/// Replaces the reader of the SHIFT state; nullptr restores the keyboard's.
void SetShiftReader(bool (*reader)());
class wxCatalogueListCtrl;

/// What the list area says while the catalogue has no rows.
inline constexpr const char* kEmptyCatalogueHint = "No pictures yet \u2014 press + or drop a picture here.";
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
    ID_GALLERY = 5041,
    ID_SOLVE_PICTURE = 5045,
    ID_CANCEL_SOLVING = 5046,
    ID_IMPORT_FOLDER = 5047,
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

  /// Shows or hides the list's first column of thumbnails, as the General
  /// preferences say.
  void ShowThumbnailsInList(bool show);
  /// The catalogue's thumbnails; the list and any other view draw from
  /// their cache.
  CatalogueThumbnails& Thumbnails() { return *thumbnails; }

  /// Called by the preferences dialog as it closes.
  void ForgetPreferencesDialog() { preferencesDialog = nullptr; }

  /// Imports the picture at `path` (UTF-8) through the record dialog: the row
  /// and its PNG file are stored together or not at all. With `copyLast` the
  /// dialog starts from the last record's values. False when nothing was
  /// stored (refused, cancelled or failed; the user has been told). A
  /// `loaded` picture with pixels is the one at `path`, already decoded: the
  /// dialog takes it over (leaving `loaded` empty) rather than read the file.
  bool ImportImageFile(const std::string& path, bool copyLast, wxImage* loaded = nullptr);

  /// The id of the selected row; 0 when none is selected.
  int SelectedImageId() const;
  /// The column and direction of the last sort by a column click.
  int SortColumn() const { return sortColumn; }
  bool SortAscending() const { return sortAscending; }

  wxListCtrl* ImageList() const;
  /// Shown instead of the list while the catalogue has no rows.
  wxWindow* EmptyHint() const { return emptyHint; }

  /// The image list's context menu.
  static wxMenu* CreateListContextMenu();
  const ImageListModel& ListModel() const { return listModel; }
  /// The list and the gallery, and which of them is shown.
  CatalogueViews& Views() const { return *views; }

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
  // The rows under `condition` in the order of `column`. With
  // `afterAllRows`, the first ones at once and the others as soon as those
  // are painted, and then `afterAllRows`; without it, all at once.
  void ShowListRows(const std::string& condition, int column, bool ascending, std::function<void()> afterAllRows);
  void ShowRemainingListRows();
  void ShowListCount();
  /// Inserts the record and writes its picture; shows what failed.
  bool StoreImport(ImageRecord& record, wxImage& picture, const std::string& sourceHash);
  void EditImage(int id);
  /// Selects the row of record `id` and shows it, if the list has it.
  void SelectImageId(int id);

  void OnAddImage(wxCommandEvent& event);
  void OnPasteImage(wxCommandEvent& event);
  void OnDeleteImage(wxCommandEvent& event);
  void ShowEmptyHint(bool show);
  /// Keeps the folder of an imported file for the next file dialog.
  void RememberImportFolder(const std::string& path);
  void OnFilterKey(wxKeyEvent& event);
  void OnDropFiles(wxDropFilesEvent& event);
  /// The import of a drop, once the drop itself has returned.
  void ImportDroppedFiles(const std::vector<std::string>& files, bool copyLast);
  void OnItemActivated(wxListEvent& event);
  void OnColumnClick(wxListEvent& event);
  void OnSearch(wxCommandEvent& event);
  void OnSlideshow(wxCommandEvent& event);
  void OnPreferences(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnUserManual(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnListContextMenu(wxContextMenuEvent& event);
  void OnImportFolder(wxCommandEvent& event);
  void OnExportCatalogue(wxCommandEvent& event);
  void OnSolvePicture(wxCommandEvent& event);
  void OnCancelSolving(wxCommandEvent& event);
  /// The background jobs that tell what they have left to do.
  enum BackgroundWork { kThumbnailWork, kSolvingWork, kBackgroundWorkCount };
  /// Shows what `work` has left to do (empty when it is idle) beside the
  /// other jobs' in the status line's second field.
  void ShowBackgroundWork(BackgroundWork work, const wxString& text);

  ImageListModel listModel;
  std::unique_ptr<CatalogueThumbnails> thumbnails;
  std::unique_ptr<PictureSolving> solving;
  wxString backgroundWork[kBackgroundWorkCount];
  // The last sort by a column click; list refreshes leave it alone.
  int sortColumn = 0;
  bool sortAscending = true;
  wxCatalogueListCtrl* imageList = nullptr;
  std::unique_ptr<CatalogueViews> views;
  wxWindow* emptyHint = nullptr;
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
