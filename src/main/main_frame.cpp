#include "main/main_frame.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/gbsizer.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/skyfolio_app.h"
#include "archive/archive_import_command.h"
#include "archive/content_hash.h"
#include "base/folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/slot_array.h"
#include "base/text_util.h"
#include "base/version.h"
#include "controls/date_edit_ctrl.h"
#include "controls/desktop_launch.h"
#include "controls/escaped_text_ctrl.h"
#include "controls/file_name_rules.h"
#include "controls/form_helpers.h"
#include "controls/notices.h"
#include "controls/picture_tools.h"
#include "controls/settings_fillers.h"
#include "controls/type_ahead.h"
#include "db/image_store.h"
#include "main/about_dialog.h"
#include "main/catalogue_export_command.h"
#include "main/catalogue_list_ctrl.h"
#include "main/catalogue_views.h"
#include "main/filter_controls.h"
#include "main/gallery_ctrl.h"
#include "main/image_files.h"
#include "prefs/preferences_tabbed_dialog.h"
#include "record/image_import_dialog.h"
#include "sky/object_catalogue.h"
#include "solve/picture_solving.h"
#include "solve/solution_store.h"
#include "thumbs/thumbnail_maker.h"
#include "thumbs/thumbnail_rules.h"
#include "thumbs/thumbnails.h"
#include "viewer/image_viewer_dialog.h"

namespace {

struct ColumnLayout {
  const char* heading;
  wxListColumnFormat alignment;
  int widthInUnits;
};
const ColumnLayout kColumns[ImageListModel::kColumnCount] = {
    {"Id", wxLIST_FORMAT_CENTRE, 5},      {"Fav", wxLIST_FORMAT_CENTRE, 4}, {"Date", wxLIST_FORMAT_LEFT, 10},
    {"Type", wxLIST_FORMAT_LEFT, 18},     {"Name", wxLIST_FORMAT_LEFT, 24}, {"Const", wxLIST_FORMAT_LEFT, 5},
    {"Keywords", wxLIST_FORMAT_LEFT, 20},
};

wxPanel* CreateDarkPanel(wxWindow* parent) {
  auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
  PaintDark(panel, false);
  return panel;
}

wxComboBox* CreateFilterCombo(wxWindow* parent) {
  auto* combo = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_READONLY, wxDefaultValidator, "comboBox");
  EnableTypeAhead(combo);
  return combo;
}

wxEscapedTextCtrl* CreateFilterText(wxWindow* parent, int widthInUnits, const std::string& stored) {
  auto* text = new wxEscapedTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxSize(widthInUnits * wxGetApp().charUnit, -1));
  PaintDark(text);
  text->SetStoredValue(stored);
  return text;
}

// Fills a choice-list combo and puts an empty "any" entry first, keeping the
// saved value selected.
void FillChoiceFilter(wxComboBox* combo, const char* listName, const std::string& saved) {
  FillFromSettingsList(combo, listName, saved, true);
  int selection = combo->GetSelection();
  combo->Insert(wxString(), 0);
  combo->SetSelection(selection == wxNOT_FOUND ? 0 : selection + 1);
}

wxButton* CreateTextButton(wxWindow* parent, wxWindowID id, const char* label, const char* tooltip) {
  auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  button->SetToolTip(tooltip);
  return button;
}

std::string ComboText(const wxComboBox* combo) { return combo->GetValue().utf8_string(); }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
  EVT_BUTTON(MainFrame::ID_ADD_IMAGE, MainFrame::OnAddImage)
  EVT_BUTTON(MainFrame::ID_PASTE_IMAGE, MainFrame::OnPasteImage)
  EVT_BUTTON(MainFrame::ID_DELETE_IMAGE, MainFrame::OnDeleteImage)
  EVT_DROP_FILES(MainFrame::OnDropFiles)
  EVT_LIST_ITEM_ACTIVATED(MainFrame::ID_IMAGE_LIST, MainFrame::OnItemActivated)
  EVT_LIST_COL_CLICK(MainFrame::ID_IMAGE_LIST, MainFrame::OnColumnClick)
  EVT_BUTTON(MainFrame::ID_SEARCH, MainFrame::OnSearch)
  EVT_BUTTON(MainFrame::ID_SLIDESHOW, MainFrame::OnSlideshow)
  EVT_BUTTON(MainFrame::ID_PREFERENCES, MainFrame::OnPreferences)
  EVT_BUTTON(MainFrame::ID_ABOUT, MainFrame::OnAbout)
  EVT_BUTTON(MainFrame::ID_USER_MANUAL, MainFrame::OnUserManual)
  EVT_SIZE(MainFrame::OnSize)
  EVT_CONTEXT_MENU(MainFrame::OnListContextMenu)
  EVT_MENU(MainFrame::ID_EXPORT_CATALOGUE, MainFrame::OnExportCatalogue)
  EVT_MENU(MainFrame::ID_SOLVE_PICTURE, MainFrame::OnSolvePicture)
  EVT_MENU(MainFrame::ID_CANCEL_SOLVING, MainFrame::OnCancelSolving)
  EVT_MENU(MainFrame::ID_IMPORT_FOLDER, MainFrame::OnImportFolder)
wxEND_EVENT_TABLE()
// clang-format on

MainFrame::MainFrame()
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxPoint(50, 50), wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame") {
  DragAcceptFiles(true);
  MeasureCharUnit();
  SetTitle(wxString::Format("%s - version %s", kDisplayName, kApplicationVersion));
  SetFrameIcon();

  CreateStatusBar(2, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  ShowBackgroundWork(kThumbnailWork, wxString());

  PaintDark(this);

  wxWindow* filterPanel = CreateFilterPanel();
  thumbnails = std::make_unique<CatalogueThumbnails>(wxGetApp().settings.dataFolder);
  thumbnails->SetProgressHandler([this](long left) { ShowBackgroundWork(kThumbnailWork, ThumbnailsToMakeText(left)); });
  CreateImageList();
  ShowThumbnailsInList(wxGetApp().settings.view.thumbnailsInList);
  views = std::make_unique<CatalogueViews>(this, imageList, listModel, thumbnails->Cache(),
                                           wxGetApp().settings.dataFolder, ID_DELETE_IMAGE, kIniFileName);
  views->Gallery()->Bind(wxEVT_DROP_FILES, &MainFrame::OnDropFiles, this);
  RefreshImageList(false);
  wxWindow* buttonPanel = CreateButtonPanel();

  auto* layout = new wxBoxSizer(wxVERTICAL);
  layout->Add(filterPanel, 0, 0, 0);
  layout->Add(imageList, 1, wxEXPAND, 0);
  layout->Add(views->Gallery(), 1, wxEXPAND, 0);
  layout->Add(emptyHint, 1, wxEXPAND, 0);
  layout->Add(buttonPanel, 0, wxEXPAND, 0);
  // Fitted, but with no minimum size: the user may make the window smaller.
  SetSizer(layout);
  Fit();
  views->ShowSavedView();
  // Once the window is up: the pass never holds up its first paint.
  if (!wxGetApp().settings.dataFolder.empty()) CallAfter([this] { thumbnails->StartPass(); });

  solving = std::make_unique<PictureSolving>(
      this, wxGetApp().settings.dataFolder, wxGetApp().SkyObjects(),
      [this](const wxString& text) { ShowBackgroundWork(kSolvingWork, text); },
      [this](int) {
        const int selected = SelectedImageId();
        RefreshImageList(false);
        SelectImageId(selected);
      });
}

void MainFrame::ShowThumbnailsInList(bool show) {
  // The header's sort mark stays on its column as the columns move.
  const int marked = imageList->ModelColumn(imageList->GetSortIndicator());
  const bool ascending = imageList->IsAscendingSortIndicator();
  imageList->ShowThumbnails(show ? &thumbnails->Cache() : nullptr);
  if (marked >= 0) imageList->ShowSortIndicator(imageList->ListColumn(marked), ascending);
}

void MainFrame::ShowBackgroundWork(BackgroundWork work, const wxString& text) {
  backgroundWork[work] = text;
  wxString shown;
  for (const wxString& part : backgroundWork) {
    if (part.empty()) continue;
    if (!shown.empty()) shown += "; ";
    shown += part;
  }
  // Wide enough for its text, never narrower than it always was.
  constexpr int kNarrowest = 100;
  int width = kNarrowest;
  if (!shown.empty() && GetStatusBar()) width = std::max(width, GetStatusBar()->GetTextExtent(shown).GetWidth() + 24);
  const int widths[] = {-1, width};
  SetStatusWidths(2, widths);
  SetStatusText(shown, 1);
}

MainFrame::~MainFrame() {
  // Its solver ends before the windows it reports to.
  solving.reset();
  // The list reads listModel while it exists; let it go before the model does.
  DestroyChildren();
}

void MainFrame::MeasureCharUnit() {
  // Start-up measured already; measuring again keeps the window's own order
  // of construction and costs nothing.
  wxGetApp().MeasureCharUnit();
}

void MainFrame::SetFrameIcon() {
  // The program has no icon resource on this platform: the logo stands in
  // when it is there, and its absence is not worth a message.
  wxLogNull quiet;
  wxBitmap logo;
  if (!logo.LoadFile(wxString::FromUTF8(JoinPath(kIconFolder, "Logo.png")), wxBITMAP_TYPE_PNG) || !logo.IsOk()) {
    return;
  }
  wxIcon icon;
  icon.CopyFromBitmap(logo);
  SetIcon(icon);
}

wxWindow* MainFrame::CreateFilterPanel() {
  const AppSettings& settings = wxGetApp().settings;
  wxPanel* panel = CreateDarkPanel(this);

  typeFilter = CreateFilterCombo(panel);
  PaintDark(typeFilter);
  FillChoiceFilter(typeFilter, "type", settings.filterType.str());

  yearFilter = CreateFilterCombo(panel);
  FillYearChoices(yearFilter, settings.filterYear);

  monthFilter = CreateFilterCombo(panel);
  FillMonthChoices(monthFilter, settings.filterMonth);

  constellationFilter = CreateFilterCombo(panel);
  PaintDark(constellationFilter);
  FillChoiceFilter(constellationFilter, "constellation", settings.filterConstellation.str());

  catalogNumbersFilter = CreateFilterText(panel, 8, settings.filterCatalogNumbers.str());
  nameFilter = CreateFilterText(panel, 10, settings.filterName.str());
  keywordsFilter = CreateFilterText(panel, 10, settings.filterKeywords.str());

  favoriteFilter =
      new wxCheckBox(panel, wxID_ANY, "Favorite", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
  favoriteFilter->SetForegroundColour(*wxWHITE);
  favoriteFilter->SetValue(settings.filterFavorite);

  auto* search =
      new wxButton(panel, ID_SEARCH, "Search", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");

  auto* grid = new wxGridBagSizer(0, 0);
  const int flags = wxALL | wxALIGN_CENTER_VERTICAL;
  auto put = [&](wxWindow* window, int row, int column) {
    grid->Add(window, wxGBPosition(row, column), wxDefaultSpan, flags, 5);
  };
  put(CreateLabel(panel, "Type"), 0, 0);
  put(typeFilter, 0, 1);
  put(CreateLabel(panel, "Year"), 0, 2);
  put(yearFilter, 0, 3);
  put(CreateLabel(panel, "Month"), 0, 4);
  put(monthFilter, 0, 5);
  put(CreateLabel(panel, "Constellation"), 0, 6);
  put(constellationFilter, 0, 7);
  put(CreateLabel(panel, "Catalog #"), 1, 0);
  put(catalogNumbersFilter, 1, 1);
  put(CreateLabel(panel, "Name"), 1, 2);
  put(nameFilter, 1, 3);
  put(CreateLabel(panel, "Keyword"), 1, 4);
  put(keywordsFilter, 1, 5);
  put(favoriteFilter, 1, 6);
  grid->Add(search, wxGBPosition(0, 8), wxGBSpan(2, 1), flags, 5);
  panel->SetSizer(grid);
  grid->SetSizeHints(panel);
  panel->Fit();
  // Key presses reach the panel from whichever of its controls has the
  // focus, before the control itself acts on them.
  panel->Bind(wxEVT_CHAR_HOOK, &MainFrame::OnFilterKey, this);
  return panel;
}

void MainFrame::OnFilterKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers()) {
    RefreshImageList(true);
    return;
  }
  event.Skip();
}

void MainFrame::CreateImageList() {
  int unit = wxGetApp().charUnit;
  imageList = new wxCatalogueListCtrl(this, ID_IMAGE_LIST, listModel, wxDefaultPosition, wxSize(70 * unit, 350),
                                      wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL, "listCtrl");
  for (int column = 0; column < ImageListModel::kColumnCount; ++column) {
    const ColumnLayout& layout = kColumns[column];
    imageList->AppendColumn(layout.heading, layout.alignment, layout.widthInUnits * unit);
  }
  PaintDark(imageList, false);
  imageList->SetTextColour(*wxWHITE);
  // The list covers most of the window: files dropped on it count as
  // dropped on the window.
  imageList->DragAcceptFiles(true);
  imageList->Bind(wxEVT_DROP_FILES, &MainFrame::OnDropFiles, this);

  // Takes the list's place while the catalogue has no rows at all.
  emptyHint = CreateDarkPanel(this);
  emptyHint->SetName("emptyHint");
  // The list's size: a window opened on an empty catalogue is fitted to it.
  emptyHint->SetInitialSize(imageList->GetSize());
  auto* text = new wxStaticText(emptyHint, wxID_ANY, wxString::FromUTF8(kEmptyCatalogueHint), wxDefaultPosition,
                                wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "emptyHintText");
  text->SetForegroundColour(*wxWHITE);
  auto* centred = new wxBoxSizer(wxVERTICAL);
  centred->AddStretchSpacer(1);
  centred->Add(text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
  centred->AddStretchSpacer(1);
  emptyHint->SetSizer(centred);
  for (wxWindow* window : {static_cast<wxWindow*>(emptyHint), static_cast<wxWindow*>(text)}) {
    window->DragAcceptFiles(true);
    window->Bind(wxEVT_DROP_FILES, &MainFrame::OnDropFiles, this);
  }
  emptyHint->Hide();
}

void MainFrame::ShowEmptyHint(bool show) {
  if (emptyHint->IsShown() == show) return;
  emptyHint->Show(show);
  views->ShowRows(!show);
  Layout();
}

wxWindow* MainFrame::CreateButtonPanel() {
  const IconSet& icons = wxGetApp().iconSet;
  wxPanel* panel = CreateDarkPanel(this);
  wxButton* add = CreateIconButton(panel, ID_ADD_IMAGE, icons.plus,
                                   "Add a new image. Press the SHIFT key to copy the info from the last added image",
                                   wxGetApp().charUnit);
  wxButton* paste = CreateTextButton(panel, ID_PASTE_IMAGE, "Paste", "Paste in the image from the clipboard");
  wxButton* remove =
      CreateIconButton(panel, ID_DELETE_IMAGE, icons.minus, "Delete the selected image", wxGetApp().charUnit);
  wxButton* slideshow =
      CreateTextButton(panel, ID_SLIDESHOW, "Slideshow", "Start a slideshow of the currently listed images");
  wxButton* gallery = views->CreateGalleryButton(panel, ID_GALLERY, icons.gallery, wxGetApp().charUnit);
  wxSlider* tileSize = views->CreateTileSizeSlider(panel, wxGetApp().charUnit);
  wxButton* preferences =
      CreateIconButton(panel, ID_PREFERENCES, icons.preferences, "Preferences and settings", wxGetApp().charUnit);
  wxButton* about = CreateIconButton(panel, ID_ABOUT, icons.about, "About", wxGetApp().charUnit);
  wxButton* manual = CreateIconButton(panel, ID_USER_MANUAL, icons.help, "User manual", wxGetApp().charUnit);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (wxButton* button : {add, paste, remove, slideshow, gallery}) row->Add(button, 0, wxALL, 2);
  row->Add(tileSize, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  row->AddStretchSpacer(1);
  // The spacer before them already holds these to the right; a horizontal
  // alignment flag in a horizontal row would only be ignored.
  for (wxButton* button : {preferences, about, manual}) row->Add(button, 0, wxALL, 2);
  panel->SetSizer(row);
  row->SetSizeHints(panel);
  panel->Fit();
  return panel;
}

wxListCtrl* MainFrame::ImageList() const { return imageList; }

FilterControlValues MainFrame::ReadFilterControls() const {
  FilterControlValues values;
  values.type = ComboText(typeFilter);
  values.year = ComboText(yearFilter);
  values.month = MonthFilterIndex(monthFilter);
  values.catalogNumbers = catalogNumbersFilter->GetStoredValue();
  values.name = nameFilter->GetStoredValue();
  values.constellation = ComboText(constellationFilter);
  values.keywords = keywordsFilter->GetStoredValue();
  values.favorite = favoriteFilter->GetValue();
  if (solving && solving->FieldsKept() && !TrimWhite(values.catalogNumbers).empty()) {
    if (const SkyObject* object = wxGetApp().SkyObjects().Lookup(values.catalogNumbers)) {
      values.fieldObject = FieldObjectDesignation(*object);
    }
  }
  if (NameSeeksObjects(values.name)) {
    // One past the limit is enough for the clause to know there are too many.
    for (const SkyObject* object : wxGetApp().SkyObjects().ObjectsNamed(TrimWhite(values.name))) {
      if (values.nameObjects.size() > kNameObjectsMaxCount) break;
      values.nameObjects.push_back(object->designations);
    }
  }
  return values;
}

void MainFrame::BuildFilterClause(std::string& condition, bool store) {
  condition = ::BuildFilterClause(ReadFilterControls(), store ? &wxGetApp().settings : nullptr);
}

void MainFrame::RefreshImageList(bool storeFilter) {
  std::string condition;
  BuildFilterClause(condition, storeFilter);
  // The same rows: the year's dates as a range too, which the server finds
  // through its index instead of looking at every row's date.
  const std::string yearRange = CaptureYearRange(ComboText(yearFilter));
  if (!yearRange.empty()) condition += " and" + yearRange;
  // Search and the start show the first rows before the others come; the
  // refreshes after an import, an edit or a delete have them all at once,
  // for what their callers do next.
  const bool firstRowsFirst = storeFilter || !IsShownOnScreen();
  ShowListRows(condition, ImageListModel::kColumnDate, true,
               firstRowsFirst ? std::function<void()>([] {}) : std::function<void()>());
  // The statement's own order: the remembered sort stays for the next click.
  imageList->ShowSortIndicator(imageList->ListColumn(ImageListModel::kColumnDate), true);
  // A filter that matches nothing is no reason for the hint; only a
  // catalogue without rows is.
  ShowEmptyHint(listModel.RowCount() == 0 && CatalogueIsEmpty());
}

void MainFrame::ShowListRows(const std::string& condition, int column, bool ascending,
                             std::function<void()> afterAllRows) {
  // This load takes the place of one still waiting for its other rows.
  views->CallAfterRowsPainted(nullptr);
  // A failed statement leaves the model empty, which the count then says.
  listModel.LoadFirstRows(condition, column, ascending);
  imageList->ShowModelRows();
  views->ShowModelRows();
  if (!afterAllRows) {
    ShowRemainingListRows();
    return;
  }
  if (!listModel.HasMoreRows()) {
    ShowListCount();
    afterAllRows();
    return;
  }
  // The ids of the others are fetched once the first rows are on screen.
  views->CallAfterRowsPainted([this, afterAllRows] {
    ShowRemainingListRows();
    afterAllRows();
  });
}

void MainFrame::ShowRemainingListRows() {
  if (listModel.HasMoreRows()) {
    listModel.LoadRemainingRows();
    imageList->ShowMoreModelRows();
    views->ShowMoreModelRows();
  }
  ShowListCount();
}

void MainFrame::ShowListCount() {
  SetStatusText(wxString::Format("%d images in database", static_cast<int>(listModel.RowCount())), 0);
}

void MainFrame::OnSearch(wxCommandEvent&) { RefreshImageList(true); }

void MainFrame::OnAbout(wxCommandEvent&) {
  AboutDialog dialog(this);
  dialog.ShowModal();
}

void MainFrame::OnSlideshow(wxCommandEvent&) {
  // In the order shown, after any sort; the viewer takes the list over.
  // Sized for every row at once: a full array searches all its slots for a
  // free one each time it grows, which makes a long list slow to build.
  const long rows = imageList->GetItemCount();
  auto ids = std::make_unique<SlotArray>(static_cast<int>(std::max(256L, rows)));
  for (long row = 0; row < rows; ++row) {
    ids->AppendId(listModel.RowId(static_cast<std::size_t>(row)));
  }
  auto* viewer = new ImageViewerDialog(this, std::move(ids));
  viewer->Show();
}

void MainFrame::OnUserManual(wxCommandEvent&) {
  // Handed over as a path: a "file:" address breaks on blanks and "#".
  const std::string manual = JoinPath(wxGetApp().settings.applicationFolder, "Skyfolio.pdf");
  bool opened = false;
  std::error_code ignored;
  if (std::filesystem::is_regular_file(manual, ignored)) {
    wxBusyCursor busy;
    opened = OpenWithApplicationFor(manual, "application/pdf");
  }
  if (!opened) {
    ShowNotice(
        "You don't appear to have an application installed that can view pdf files.\nTry installing Adobe Reader.");
  }
}

void MainFrame::OnSize(wxSizeEvent& event) { event.Skip(); }

namespace {

bool ShiftFromKeyboard() { return wxGetKeyState(WXK_SHIFT); }
bool (*shiftReader)() = ShiftFromKeyboard;

// Pictures this large take over a second to save: they are written off the
// GUI thread while a progress dialog keeps the windows painted.
constexpr long long kBackgroundSavePixels = 8'000'000;

bool SaveInBackground(wxWindow* parent, wxImage& picture, const std::string& path, std::string& reason) {
  bool saved = false;
  std::string workerReason;
  RunBehindProgress(parent, "Saving the image...", [&] { saved = SavePngAtomically(picture, path, workerReason); });
  reason = workerReason;
  return saved;
}

}  // namespace

bool IsShiftDown() { return shiftReader(); }
void SetShiftReader(bool (*reader)()) { shiftReader = reader ? reader : ShiftFromKeyboard; }

bool MainFrame::ImportImageFile(const std::string& path, bool copyLast, wxImage* loaded) {
  if (!IsImageFileName(path)) {
    ShowNotice("That is not a supported image file type!", this);
    return false;
  }
  ImageRecord record;
  if (copyLast) {
    record.id = ImageMaxId();
    if (record.id != 0) {
      if (ImageSelect(record) != 0) {
        ShowNotice("Unable to read last image!", this);
        return false;
      }
      record.id = 0;  // the copied values open the dialog in import mode
    }
  }
  wxImage picture;
  {
    std::unique_ptr<ImageImportDialog> dialog;
    if (loaded && loaded->IsOk()) {
      dialog = std::make_unique<ImageImportDialog>(this, &record, path, *loaded);
      *loaded = wxImage();  // the dialog's copy is the only one left
    } else {
      dialog = OpenImportDialog(this, &record, path);
    }
    if (!dialog) return false;  // it has told the user
    if (dialog->ShowModal() != wxID_OK) return false;
    // The dialog lets go of the pixels, so the save writes them without
    // copying.
    picture = dialog->GetImage();
  }
  // A pasted picture has no file of its own to be recognised by.
  std::string sourceHash, reason;
  if (!loaded) sourceHash = FileSha256(path, reason);
  return StoreImport(record, picture, sourceHash);
}

bool MainFrame::StoreImport(ImageRecord& record, wxImage& picture, const std::string& sourceHash) {
  wxBusyCursor busy;
  const bool large =
      picture.IsOk() && static_cast<long long>(picture.GetWidth()) * picture.GetHeight() >= kBackgroundSavePixels;
  const std::string& dataFolder = wxGetApp().settings.dataFolder;
  PngSaver savePng = [&](wxImage& image, const std::string& path, std::string& reason) {
    return large ? SaveInBackground(this, image, path, reason) : SavePngAtomically(image, path, reason);
  };
  // The record has its new id by the time the picture is written.
  PictureWriter writer = [&](const std::string& path, std::string& reason) {
    return WritePictureWithThumbnail(picture, path, ThumbnailFilePath(dataFolder, record.id), reason, savePng);
  };
  std::string reason;
  switch (StoreImageWithPicture(record, dataFolder, writer, reason, sourceHash)) {
    case StoreOutcome::kStored:
      break;
    case StoreOutcome::kRecordFailed:
      LogText(reason);
      ShowNotice("Unable to save image record!", this);
      return false;
    case StoreOutcome::kFileFailed:
      LogText(reason);
      ShowNotice("Unable to save image file!", this);
      return false;
    case StoreOutcome::kOutcomeUnknown:
      // The connection's notice has told the user; the list shows whether
      // the row made it.
      LogText(reason);
      RefreshImageList(false);
      return false;
  }
  RefreshImageList(false);
  // A filter may hide the new row, and an empty list has no last row.
  if (imageList->GetItemCount() > 0) imageList->EnsureVisible(imageList->GetItemCount() - 1);
  solving->SolveAfterImport(record.id);
  return true;
}

int MainFrame::SelectedImageId() const {
  const long row = imageList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  return row < 0 ? 0 : listModel.RowId(static_cast<std::size_t>(row));
}

void MainFrame::SelectImageId(int id) {
  if (id == 0) return;
  for (std::size_t row = 0; row < listModel.RowCount(); ++row) {
    if (listModel.RowId(row) == id) {
      const long item = static_cast<long>(row);
      imageList->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
      imageList->EnsureVisible(item);
      views->ShowSelection();
      return;
    }
  }
}

void MainFrame::OnAddImage(wxCommandEvent&) {
  const bool copyLast = IsShiftDown();
  // Not the working folder: that holds the catalogue's own files.
  const std::string folder = ImportStartFolder(wxGetApp().settings.lastImportFolder);
  wxFileDialog dialog(this, "Choose an image to import", wxString::FromUTF8(folder), wxEmptyString,
                      kPictureFileWildcard, wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return;
  std::string chosen = dialog.GetPath().utf8_string();
  // Some toolkits know the full path only once the dialog has been on screen.
  if (chosen.empty() && !dialog.GetFilename().empty()) {
    chosen = JoinPath(dialog.GetDirectory().utf8_string(), dialog.GetFilename().utf8_string());
  }
  RememberImportFolder(chosen);
  ImportImageFile(chosen, copyLast);
}

void MainFrame::RememberImportFolder(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  AppSettings& settings = wxGetApp().settings;
  if (folder.empty() || folder == settings.lastImportFolder) return;
  settings.lastImportFolder = folder;
  // Kept at once: the next start opens there too, even after a crash.
  if (WriteIniValue(kIniFileName, "GENERAL", kLastImportFolderKey, folder) != 0) {
    LogText("Unable to keep the import folder '" + folder + "' in '" + kIniFileName + "'.");
  }
}

void MainFrame::OnDropFiles(wxDropFilesEvent& event) {
  const bool copyLast = IsShiftDown();
  std::vector<std::string> files;
  for (int n = 0; n < event.GetNumberOfFiles(); ++n) files.push_back(event.GetFiles()[n].utf8_string());
  // The file manager's drag ends only when this handler returns: the import
  // and its dialogs come afterwards, or the drag would hang while they are
  // open.
  CallAfter([this, files, copyLast] { ImportDroppedFiles(files, copyLast); });
}

void MainFrame::ImportDroppedFiles(const std::vector<std::string>& files, bool copyLast) {
  if (files.size() != 1) {
    ShowNotice("Please drag and drop one file at a time!", this);
    return;
  }
  RememberImportFolder(files[0]);
  ImportImageFile(files[0], copyLast);
}

void MainFrame::OnPasteImage(wxCommandEvent&) {
  const bool copyLast = IsShiftDown();
  if (!wxTheClipboard->Open()) {
    ShowNotice("Unable to open clipboard!", this);
    return;
  }
  wxBitmap bitmap;
  {
    wxBusyCursor busy;
    if (wxTheClipboard->IsSupported(wxDF_BITMAP)) {
      wxBitmapDataObject data;
      if (wxTheClipboard->GetData(data)) bitmap = data.GetBitmap();
    }
  }
  // Closed before the record dialog opens: its text fields use the clipboard too.
  wxTheClipboard->Close();
  if (!bitmap.IsOk()) {
    ShowNotice("No image data in clipboard!", this);
    return;
  }
  // A file of our own, created afresh in the user's temporary folder: no
  // other user can have put one there under the name in advance.
  std::string reason;
  const std::string path = CreateUniqueFile(UserTemporaryFolder(), "skyfolio-paste-", ".png", reason);
  if (path.empty()) {
    LogText(reason);
    ShowNotice("Unable to save image file!", this);
    return;
  }
  wxImage picture;
  bool saved = false;
  {
    // Busy while the picture is written only: the record dialog that
    // follows would show the busy cursor too.
    wxBusyCursor busy;
    picture = bitmap.ConvertToImage();
    bitmap = wxBitmap();
    // The written file replaces the one made for it: it keeps that one's
    // owner-only permission, as what the user copied may be private.
    saved = SavePngAtomically(picture, path, reason, kOwnerOnlyMode);
  }
  if (!saved) {
    LogText(reason);
    std::remove(path.c_str());
    ShowNotice("Unable to save image file!", this);
    return;
  }
  // The file stays while the dialog is open; the dialog shows the picture
  // already in memory rather than decode the file just written.
  ImportImageFile(path, copyLast, &picture);
  std::remove(path.c_str());
}

void MainFrame::OnItemActivated(wxListEvent&) {
  const int id = SelectedImageId();
  if (id == 0) return;
  if (IsShiftDown()) {
    EditImage(id);
    return;
  }
  auto ids = std::make_unique<SlotArray>(256);
  ids->AppendId(id);
  auto* viewer = new ImageViewerDialog(this, std::move(ids));
  viewer->Show();
}

void MainFrame::EditImage(int id) {
  ImageRecord record;
  record.id = id;
  if (ImageSelect(record) != 0) {
    ShowNotice("Unable to read image record!", this);
    return;
  }
  ImageImportDialog dialog(this, &record);
  if (dialog.ShowModal() != wxID_OK) return;
  const int updated = ImageUpdate(record);
  if (updated == kDbRowGone) {
    // Another workstation deleted it meanwhile: the refreshed list shows that.
    ShowNotice(wxString::FromUTF8(kRecordGoneNotice), this);
    RefreshImageList(false);
    return;
  }
  if (updated != 0) {
    ShowNotice("Unable to update image record!", this);
    return;
  }
  RefreshImageList(false);
  SelectImageId(id);
}

void MainFrame::OnDeleteImage(wxCommandEvent&) {
  const int id = SelectedImageId();
  if (id == 0) {
    ShowNotice("Please select an image to delete.", this);
    return;
  }
  if (!AskYesNo("Are you sure you want to delete this image?", this)) return;
  // The picture goes only with its row: a row that stays keeps its picture.
  if (ImageDelete(id) != 0) {
    LogMessage("Unable to delete image record %d; its picture is kept.", id);
  } else {
    std::string reason;
    if (!DeletePictureFiles(wxGetApp().settings.dataFolder, id, reason)) LogText(reason);
    thumbnails->PictureDeleted(id);
  }
  RefreshImageList(false);
}

void MainFrame::OnColumnClick(wxListEvent& event) {
  const int column = imageList->ModelColumn(event.GetColumn());
  if (column < 0) return;
  wxBusyCursor busy;
  const bool ascending = !(column == sortColumn && sortAscending);
  // The selection follows its record to wherever the sort puts it.
  const int selected = SelectedImageId();
  ShowListRows(listModel.Condition(), column, ascending, [this, selected] { SelectImageId(selected); });
  imageList->ShowSortIndicator(imageList->ListColumn(column), ascending);
  sortColumn = column;
  sortAscending = ascending;
}

// One preferences dialog at a time; it clears the pointer as it closes.
void MainFrame::OnPreferences(wxCommandEvent&) {
  if (preferencesDialog) {
    preferencesDialog->Raise();
    return;
  }
  preferencesDialog = new PreferencesTabbedDialog(this, &wxGetApp().settings);
  preferencesDialog->Show(true);
}

wxWindow* CreateMainWindow() {
  auto* frame = new MainFrame();
  frame->Show();
  return frame;
}

wxMenu* MainFrame::CreateListContextMenu() {
  auto* menu = new wxMenu();
  menu->Append(ID_IMPORT_FOLDER, wxString::FromUTF8("Import a folder\u2026"));
  menu->Append(ID_EXPORT_CATALOGUE, wxString::FromUTF8("Export catalogue\u2026"));
  return menu;
}

void MainFrame::OnListContextMenu(wxContextMenuEvent& event) {
  // Only the list offers a menu; the filter fields keep their own.
  for (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()); window; window = window->GetParent()) {
    if (window == imageList || window == views->Gallery()) {
      std::unique_ptr<wxMenu> menu(CreateListContextMenu());
      menu->Append(ID_SOLVE_PICTURE, solving->MenuLabel());
      menu->Enable(ID_SOLVE_PICTURE, solving->Installed() && SelectedImageId() != 0);
      if (solving->Busy()) menu->Append(ID_CANCEL_SOLVING, "Cancel solving");
      PopupMenu(menu.get());
      return;
    }
    if (window->GetId() == ID_ADD_IMAGE) {
      wxMenu menu;
      menu.Append(ID_IMPORT_FOLDER, wxString::FromUTF8("Import a folder\u2026"));
      PopupMenu(&menu);
      return;
    }
  }
  event.Skip();
}

void MainFrame::OnExportCatalogue(wxCommandEvent&) { ExportCatalogueCommand(this); }

void MainFrame::OnSolvePicture(wxCommandEvent&) {
  for (long row = -1; (row = imageList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0;) {
    solving->Solve(listModel.RowId(static_cast<std::size_t>(row)));
  }
}

void MainFrame::OnCancelSolving(wxCommandEvent&) { solving->CancelAll(); }

void MainFrame::OnImportFolder(wxCommandEvent&) {
  std::vector<int> stored;
  if (!ImportFolderCommand(this, &stored)) return;
  RefreshImageList(false);
  for (int id : stored) solving->SolveAfterImport(id);
}
