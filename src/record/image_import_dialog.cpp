/*
 * Builds the form that imports a new picture or edits a stored record, and writes the answers back
 * into the caller's record on Ok. Build drives the construction: it creates the fields, lays them
 * out and, for an import, takes the decoded picture and fills in what a FITS header knows. The
 * fields live in `controls`; those that only an import has stay null in edit mode, so the handlers
 * test them. `image` is the picture at full size, shared by address with the preview, and mirror,
 * flip, turn and crop change it and are logged in `edits`. OnStretchChosen replays that log on a
 * fresh picture, so an edit that changes `image` without an entry there would be lost on the next
 * stretch.
 */
#include "record/image_import_dialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cfloat>
#include <optional>

#include "app/skyfolio_app.h"
#include "base/log.h"
#include "base/text_util.h"
#include "controls/form_helpers.h"
#include "controls/notices.h"
#include "controls/picture_tools.h"
#include "controls/settings_fillers.h"
#include "db/column_ranges.h"
#include "db/equipment_store.h"
#include "fits/fits_reader.h"
#include "record/capture_settings.h"
#include "record/preview_rules.h"
#include "record/single_thumbnail_viewer.h"
#include "record/sky_fill.h"
#include "sky/constellation.h"
#include "solve/solution_store.h"

namespace {

// The capacity comes from the field's own type, through decltype at the call, so a record field
// that is widened or narrowed takes its limit in the form with it.
template <typename Field>
constexpr std::size_t CharsOf() {
  return Field::kMaxChars;
}

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

/// The text the user sees in a field (without the escaping of GetValue).
std::string ShownText(const wxTextCtrl* field) { return field->wxTextCtrl::GetValue().utf8_string(); }

/// The entries of a list control, as text.
std::vector<std::string> EntriesOf(const wxItemContainerImmutable* list) {
  std::vector<std::string> entries;
  for (const wxString& entry : list->GetStrings()) entries.push_back(entry.utf8_string());
  return entries;
}

/// Selects the entry that `value` names, when one does.
void SelectMatching(wxEscapedComboBox* list, const std::string& value) {
  // A negative index means that nothing matched. The list then keeps what it showed, such as the
  // last import's equipment.
  const int entry = MatchingEntry(EntriesOf(list), value);
  if (entry >= 0) list->SetSelection(entry);
}

/// A button picture from the icon set; a blank one when the set is not
/// loaded (a dialog built without the Resources folder still works).
wxBitmap ButtonPicture(const wxBitmap& icon) {
  if (icon.IsOk()) return icon;
  wxImage blank(16, 16);
  blank.SetRGB(wxRect(0, 0, 16, 16), 80, 80, 80);
  return wxBitmap(blank);
}

}  // namespace

// Returns null, after telling the user, when the picture has no pixels. The dialog keeps the bare
// `record` pointer and writes through it on Ok, so the record has to outlive the dialog.
std::unique_ptr<ImageImportDialog> OpenImportDialog(wxWindow* parent, ImageRecord* record, const std::string& path) {
  std::unique_ptr<ImageImportDialog> dialog;
  {
    // Created ahead of the dialog so that decoding can run while the form is built. The inner
    // scope ends it right after construction, by which time Build has taken the picture and
    // cleared its pointer to it.
    PendingPicture pending(path);
    dialog = std::make_unique<ImageImportDialog>(parent, record, path, pending);
  }
  // Whether the file could be read is known only now, since the constructor fetches the decoded
  // picture at its end. The half-filled dialog is destroyed before the notice opens, which is why
  // the notice hangs on `parent`.
  if (dialog->GetImage().IsOk()) return dialog;
  dialog.reset();
  ShowNotice("Unable to read that image file!", parent);
  return nullptr;
}

// For a picture that is already decoded. A record with an id is an existing one: its path is
// dropped, so the dialog edits the record and ignores `picture`. The image has to be set before
// Build, which measures it for the size label and the preview.
ImageImportDialog::ImageImportDialog(wxWindow* parent, ImageRecord* record, const std::string& imagePath,
                                     const wxImage& picture)
    : imagePath(record->id == 0 ? imagePath : std::string()), record(record) {
  if (IsImportMode()) image = picture;
  Build(parent, nullptr);
}

// For a picture still being decoded: `image` stays empty until Build takes it from `pending`, so
// the first layout works with a picture of 0 x 0.
ImageImportDialog::ImageImportDialog(wxWindow* parent, ImageRecord* record, const std::string& imagePath,
                                     PendingPicture& pending)
    : imagePath(imagePath), record(record) {
  Build(parent, &pending);
}

// The order is fixed: the fields must exist before LayOut places them, and the picture is fetched
// after the layout so that the wait comes last. `pending` is null when the picture is ready or a
// record is edited.
void ImageImportDialog::Build(wxWindow* parent, PendingPicture* pending) {
  Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog");
  SetTitle(IsImportMode() ? "Import new image" : "Edit image");
  PaintDark(this);

  // Set before CreateControls, which asks the pending picture for its FITS header, and cleared
  // once the picture is taken, because the object belongs to the caller and ends before the dialog
  // does.
  pendingPicture = pending;
  CreateControls();
  if (IsImportMode()) CreateImportControls();
  // The two buttons are not stored: LayOut finds them by their ids. They are created after the
  // fields because the Tab key follows the order of creation.
  auto* ok = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  ok->SetDefault();
  new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  LayOut();
  if (IsImportMode() && pending) {
    // The form above was built and laid out while the picture decoded;
    // only the preview and the size label still wait for it.
    std::string reason;
    if (!pending->Take(image, reason, &fitsOriginal)) LogText(reason);
    pendingPicture = nullptr;
    // Without the linear values there is nothing to stretch anew, so the choice is greyed out.
    if (controls.stretch) controls.stretch->Enable(fitsOriginal != nullptr);
    UpdateSizeLabel();
    const wxSize previewSize = FittingPreviewSize();
    // The preview was sized for an empty picture. The minimum size is what the sizer goes by, so
    // it is raised first and the dialog is then fitted around it again. The viewer holds the
    // address of `image`, so rebuilding its bitmap is enough to show the new pixels.
    preview->SetMinSize(previewSize);
    preview->SetSize(previewSize);
    preview->RebuildBitmap();
    GetSizer()->SetSizeHints(this);
    Fit();
  }

  if (IsImportMode()) {
    // The handlers are called by hand to bring the form into its starting state. The header comes
    // last: OnScopeSelected writes all three optics fields, and would overwrite the header's
    // aperture and focal length if it ran afterwards.
    wxCommandEvent none;
    OnResizeToggled(none);
    OnScopeSelected(none);
    FillFromFitsHeader();
  }
  controls.type->SetFocus();
  Centre(wxBOTH);
}

ImageImportDialog::~ImageImportDialog() = default;

// Creates the fields shared by both modes and gives them their first values. In import mode a
// value comes from the FITS header, the camera's data or the last import's settings; in edit mode
// it comes from the record. The order of creation matters where a field is handed to another one,
// as the catalog numbers are to the name.
void ImageImportDialog::CreateControls() {
  const int unit = wxGetApp().charUnit;
  const AppSettings& settings = wxGetApp().settings;
  const bool importing = IsImportMode();
  Controls& c = controls;

  // A copy of the last record keeps its own fields: only the picture and
  // its date are new.
  const bool copied = importing && !record->captureDate.str().empty();
  if (importing && IsFitsFileName(imagePath)) {
    // The decode reads the header first: taken from it, the form need not
    // wait for the pixels.
    if (const std::optional<FitsHeader> header =
            pendingPicture ? pendingPicture->FitsHeaderOf() : ReadFitsHeader(imagePath)) {
      // The values are kept for a copied record too, since its date still comes from the new
      // picture. `fieldsFromHeader` is what holds the header back from the other fields.
      fitsValues = RecordValuesOf(*header);
      fieldsFromHeader = !copied;
      // The header's moment and camera serve as a camera's own record does.
      if (fitsValues->taken || !fitsValues->camera.empty()) {
        cameraData = CameraData{fitsValues->taken, std::nullopt, std::nullopt, fitsValues->camera};
      }
    }
  } else if (importing && !imagePath.empty()) {
    cameraData = ReadCameraData(imagePath);
  }
  // For a copied record the camera and exposure fields see an empty value here, while `cameraData`
  // itself stays filled for the capture date and the moon. The named empty object lets the
  // reference bind to either one without a copy.
  const std::optional<CameraData> noCameraData;
  const std::optional<CameraData>& fieldsFromCamera = copied ? noCameraData : cameraData;

  c.date = new wxDateEditCtrl(this, wxID_ANY);
  // Ten characters hold a date written as yyyy-mm-dd, such as 2024-04-08.
  c.date->SetMaxLength(10);
  PaintField(c.date);
  std::string importDate;
  // The header's date wins. Without one, the camera's moment and the earliest date of the file are
  // weighed by ImportCaptureDate.
  if (importing) {
    importDate = fitsValues && !fitsValues->captureDate.empty()
                     ? fitsValues->captureDate
                     : ImportCaptureDate(cameraData, EarliestFileDate(imagePath));
  }
  c.date->SetValue(FromUtf8(importing ? importDate : record->captureDate.str()));

  c.type =
      new wxEscapedComboBox(31, this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(18 * unit, -1), wxCB_READONLY);
  PaintField(c.type, false);
  FillFromSettingsList(c.type, "type", record->type, true);

  c.phaseOfMoon = new wxBitmapComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(5 * unit, -1), 0,
                                       nullptr, wxCB_READONLY, wxDefaultValidator, "bitmapComboBox");
  const IconSet& icons = wxGetApp().iconSet;
  // The blank entry comes first so that an entry's index equals the phase number, which OnOk
  // relies on when it stores the selection. Phase 3 takes the picture moonPhase[2], sits at index
  // 3 and is stored as 3.
  c.phaseOfMoon->Append(wxEmptyString, wxNullBitmap, reinterpret_cast<void*>(0));
  for (int phase = 1; phase <= IconSet::kMoonPhases; ++phase) {
    c.phaseOfMoon->Append(wxEmptyString, icons.moonPhase[phase - 1], reinterpret_cast<void*>(phase));
  }
  c.phaseOfMoon->SetSelection(PhaseOfMoonEntry(record->phaseOfMoon));
  // Only the user's own choice comes as an event: it ends the date's say.
  c.phaseOfMoon->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
    phaseChosenByDate = false;
    event.Skip();
  });
  // Bound after the date was given its first value, so that setting it does not reach the handler;
  // the first moon is worked out by the direct call below, once both fields exist.
  c.date->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
    ShowMoonForDate();
    event.Skip();
  });
  ShowMoonForDate();

  c.favorite = new wxCheckBox(this, ID_IMG_FAVORITE, "Favorite", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "check");
  PaintDark(c.favorite);
  c.favorite->SetValue(record->favorite == 'Y');

  c.catalogNumbers = new wxEscapedTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(10 * unit, -1));
  c.catalogNumbers->SetMaxLength(20);
  PaintField(c.catalogNumbers);
  c.catalogNumbers->SetToolTip("Enter the Messier, NGC, etc catalog numbers");
  // Two limits hold at once: 20 characters as shown on screen, and the record field's capacity for
  // the stored, escaped form, which can be longer. The limit is registered before the value is
  // set, so a change event from that first value is already checked.
  LimitField(c.catalogNumbers, {20, CharsOf<decltype(record->catalogNumbers)>()});
  // The header fills the field only when the record brings no numbers of its own.
  c.catalogNumbers->SetStoredValue(fieldsFromHeader && record->catalogNumbers.empty() ? fitsValues->catalogNumbers
                                                                                      : record->catalogNumbers.str());

  // A lookup reads the catalog numbers and fills neighbouring fields, so this control is given the
  // constellation and type lists and the object catalogue below. Those links must be in place
  // before LookUp is called.
  c.name = new wxNameLookupEditCtrl(this, c.catalogNumbers, nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxSize(18 * unit, -1));
  c.name->SetMaxLength(31);
  PaintField(c.name);
  c.name->SetToolTip(
      "Enter the common name, if there is one.\nDouble click to lookup the name based on the Catalog #.");
  LimitField(c.name, {31, CharsOf<decltype(record->name)>()});
  c.name->SetStoredValue(fieldsFromHeader && record->name.empty() ? fitsValues->name : record->name.str());

  c.constellation =
      new wxEscapedComboBox(31, this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(8 * unit, -1), wxCB_READONLY);
  PaintField(c.constellation, false);
  c.name->SetConstellationCombo(c.constellation);
  c.name->SetTypeCombo(c.type);
  c.name->SetObjectCatalogue(&wxGetApp().SkyObjects());
  FillFromSettingsList(c.constellation, "constellation", record->constellation, true);
  // Remembers the starting text, so that merely passing through the field does not set off a
  // lookup in OnCatalogNumbersLeft.
  lookedUpCatalogNumbers = c.catalogNumbers->GetStoredValue();
  c.catalogNumbers->Bind(wxEVT_KILL_FOCUS, &ImageImportDialog::OnCatalogNumbersLeft, this);

  c.scope =
      new wxEscapedComboBox(63, this, ID_IMG_SCOPE, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
  PaintDark(c.scope);
  // An import starts from the equipment used last time. The header is asked afterwards and
  // replaces it only when it names an entry of the list.
  FillFromTableColumn(c.scope, "scope", "description", importing ? settings.importScope : record->scope, true);
  if (fieldsFromHeader) SelectMatching(c.scope, fitsValues->scope);

  auto opticsField = [&](int maxLength, const std::string& value) {
    auto* field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(5 * unit, -1), 0,
                                 wxDefaultValidator, "text");
    field->SetMaxLength(maxLength);
    PaintDark(field);
    field->SetValue(FromUtf8(value));
    return field;
  };
  // These texts last in edit mode only: for an import, Build runs OnScopeSelected, which replaces
  // them with the figures of the chosen equipment.
  c.aperture = opticsField(5, OpticsIntText(record->aperture));
  c.focalLength = opticsField(5, OpticsIntText(record->focalLength));
  c.fRatio = opticsField(4, OpticsRatioText(record->fRatio));

  c.camera = new wxEscapedComboBox(31, this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
  PaintDark(c.camera);
  FillFromTableColumn(c.camera, "camera", "description", importing ? settings.importCamera : record->camera, true);
  if (importing && fieldsFromCamera) {
    // The camera is chosen as an index into the list, so the list has to be filled first and its
    // entries passed on in the order shown.
    std::vector<std::string> entries;
    for (const wxString& entry : c.camera->GetStrings()) entries.push_back(entry.utf8_string());
    c.camera->SetSelection(ImportCameraEntry(entries, fieldsFromCamera, c.camera->GetSelection()));
  }

  c.filter = new wxEscapedComboBox(31, this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
  PaintDark(c.filter);
  FillFromSettingsList(c.filter, "filter", importing ? settings.importFilter : record->filter, true);
  if (fieldsFromHeader) SelectMatching(c.filter, fitsValues->filter);

  c.keywords = new wxEscapedTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(20 * unit, -1));
  c.keywords->SetMaxLength(63);
  PaintDark(c.keywords);
  LimitField(c.keywords, {63, CharsOf<decltype(record->keywords)>()});
  c.keywords->SetStoredValue(record->keywords.str());

  // A multi-line field on GTK has no length limit of its own (SetMaxLength
  // asserts there): LimitField alone holds these two.
  constexpr std::size_t kLongTextChars = 255;
  c.exposure =
      new wxEscapedTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(20 * unit, 80), wxTE_MULTILINE);
  PaintDark(c.exposure);
  const FieldLimit exposureLimit{kLongTextChars, CharsOf<decltype(record->exposure)>()};
  LimitField(c.exposure, exposureLimit);
  // The starting text for an import is the header's exposure when there is one, else the default
  // made from the camera's data and the last import's text. ReadCaptureSettings receives it with
  // the path and the stored limit, so that it knows how much the record can hold.
  c.exposure->SetStoredValue(
      importing ? ReadCaptureSettings(imagePath,
                                      fieldsFromHeader && !fitsValues->exposure.empty()
                                          ? fitsValues->exposure
                                          : ImportExposureDefault(fieldsFromCamera, settings.importExposure),
                                      exposureLimit.maxStoredChars)
                : record->exposure.str());

  c.notes =
      new wxEscapedTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(20 * unit, 60), wxTE_MULTILINE);
  PaintDark(c.notes);
  LimitField(c.notes, {kLongTextChars, CharsOf<decltype(record->notes)>()});
  c.notes->SetStoredValue(record->notes.str());
}

// Adds what only an import offers: the resize fields, the preview, the transform buttons and, for
// a FITS file, the stretch. LayOut expects them, so this has to run before it.
void ImageImportDialog::CreateImportControls() {
  const int unit = wxGetApp().charUnit;
  Controls& c = controls;

  c.sizeLabel = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  c.resize = new wxCheckBox(this, ID_IMG_RESIZE, "Resize image?", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "check");
  c.byPixels = new wxCheckBox(this, ID_IMG_BY_PIXELS, "By pixels (width)", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "check");
  c.byPixels->SetValue(true);
  for (wxCheckBox* box : {c.resize, c.byPixels}) PaintDark(box);
  c.pixels =
      new wxTextCtrl(this, wxID_ANY, "1024", wxDefaultPosition, wxSize(5 * unit, -1), 0, wxDefaultValidator, "text");
  PaintDark(c.pixels);
  c.byPercent = new wxCheckBox(this, ID_IMG_BY_PERCENT, "By percentage", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "check");
  PaintDark(c.byPercent);
  c.percent = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(5 * unit, -1), 0,
                             wxDefaultValidator, "text");
  PaintDark(c.percent);
  if (IsFitsFileName(imagePath)) {
    // The order of these texts has to follow the values of FitsStretch, because the chosen index
    // is cast straight to that type in OnStretchChosen.
    const wxString stretches[] = {"Automatic, linked", "Automatic, per channel", "None"};
    c.stretch = new wxChoice(this, ID_IMG_STRETCH, wxDefaultPosition, wxDefaultSize, 3, stretches, 0,
                             wxDefaultValidator, "choice");
    c.stretch->SetSelection(static_cast<int>(FitsStretch::kLinked));
    c.stretch->SetToolTip("How the linear values of the FITS picture are made visible");
  }

  // The caller has loaded the picture and refused one without pixels; the
  // preview arithmetic copes with an empty one all the same (a picture still
  // decoding is one).
  UpdateSizeLabel();
  // The viewer is given the address of the member, not a copy. Edits therefore assign to `image`
  // in place and then ask the viewer to rebuild or turn its bitmap.
  preview = new SingleThumbnailViewer(this, &image, FittingPreviewSize());

  const IconSet& icons = wxGetApp().iconSet;
  // The buttons are reached by id alone: LayOut looks them up for the row below the preview, and
  // the event table ties them to their handlers.
  auto transformButton = [&](int id, const wxBitmap& icon, const char* tip) {
    auto* button = new wxBitmapButton(this, id, ButtonPicture(icon), wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                      wxDefaultValidator, "button");
    button->SetToolTip(tip);
    return button;
  };
  transformButton(ID_IMG_MIRROR, icons.horzMirror, "Mirror horizontally");
  transformButton(ID_IMG_FLIP, icons.vertMirror, "Flip vertically");
  transformButton(ID_IMG_ROTATE, icons.rotate, "Rotate 90 degrees clockwise");
}

// Places the controls in a grid of rows and columns. wxGridBagSizer does not accept overlapping
// cells, so a new or larger item needs its whole span free, in both the import and the edit
// arrangement.
void ImageImportDialog::LayOut() {
  const Controls& c = controls;
  auto* grid = new wxGridBagSizer(0, 0);
  const int rowFlags = wxALL | wxALIGN_CENTER_VERTICAL;
  auto add = [&](wxWindow* item, int row, int column, int columns = 1, int flags = wxALL | wxALIGN_CENTER_VERTICAL,
                 int border = 5,
                 int rows = 1) { grid->Add(item, wxGBPosition(row, column), wxGBSpan(rows, columns), flags, border); };
  auto label = [&](const char* text, int row, int column, int columns = 1,
                   int flags = wxALL | wxALIGN_CENTER_VERTICAL) {
    add(CreateLabel(this, text), row, column, columns, flags);
  };

  label("Date", 0, 0);
  add(c.date, 0, 1);
  label("Type", 0, 2);
  add(c.type, 0, 3);
  label("Phase of moon", 0, 4);
  add(c.phaseOfMoon, 0, 5);
  add(c.favorite, 0, 6, 3);

  label("Catalog number", 1, 0);
  add(c.catalogNumbers, 1, 1);
  label("Name", 1, 2);
  add(c.name, 1, 3);
  label("Constellation", 1, 4);
  add(c.constellation, 1, 5, 4);

  label("Equipment", 2, 0);
  add(c.scope, 2, 1);
  label("Aperture (mm)", 2, 2);
  add(c.aperture, 2, 3);
  label("FL (mm)", 2, 4);
  add(c.focalLength, 2, 5);
  label("f Ratio", 2, 6);
  add(c.fRatio, 2, 7);

  label("Camera", 3, 0);
  add(c.camera, 3, 1);
  label("Filter", 3, 2);
  add(c.filter, 3, 3);
  label("Keywords", 3, 4);
  add(c.keywords, 3, 5, 3);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // FindWindow gives null for an id that has no window yet, so both buttons must have been created
  // before this point.
  buttons->Add(FindWindow(wxID_OK), 0, wxALL | wxALIGN_CENTER, 2);
  buttons->Add(FindWindow(wxID_CANCEL), 0, wxALL | wxALIGN_CENTER, 2);
  const int buttonFlags = wxALL | wxALIGN_RIGHT | wxALIGN_BOTTOM;

  if (IsImportMode()) {
    // Column 2 with a span of 6, row 4 with a span of 7: the preview covers columns 2 to 7 and
    // rows 4 to 10. The text fields keep columns 0 and 1 beside it, and the crop hint follows in
    // row 11.
    add(preview, 4, 2, 6, wxALL | wxEXPAND, 5, 7);
    label("Exposure", 4, 0, 2, wxALL);
    add(c.exposure, 5, 0, 2, wxALL);
    label("Notes", 6, 0, 2, wxALL);
    add(c.notes, 7, 0, 2, wxALL);
    add(c.sizeLabel, 8, 0, 2, wxALL | wxALIGN_CENTER);
    add(c.resize, 9, 0, 2, wxALL);

    // Two columns with gaps of 2 pixels, filled row by row: the pixel box and its field come
    // first, the percentage pair below them.
    auto* resizeGrid = new wxGridSizer(2, 2, 2);
    resizeGrid->Add(c.byPixels, 0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT, 2);
    resizeGrid->Add(c.pixels, 0, rowFlags, 2);
    resizeGrid->Add(c.byPercent, 0, rowFlags, 2);
    resizeGrid->Add(c.percent, 0, rowFlags, 2);
    grid->Add(resizeGrid, wxGBPosition(10, 0), wxGBSpan(2, 2), wxALL | wxALIGN_RIGHT, 5);
    if (c.stretch) {
      auto* stretchRow = new wxBoxSizer(wxHORIZONTAL);
      stretchRow->Add(CreateLabel(this, "Stretch"), 0, rowFlags, 5);
      stretchRow->Add(c.stretch, 1, rowFlags, 5);
      grid->Add(stretchRow, wxGBPosition(12, 0), wxGBSpan(1, 2), wxALL | wxALIGN_CENTER_VERTICAL, 0);
    }

    wxStaticText* hint =
        CreateLabel(this, "Shift left-click and drag mouse to crop image", wxALIGN_CENTRE, &kWindowText);
    add(hint, 11, 2, 6, wxALL | wxALIGN_CENTER, 2);

    auto* transforms = new wxBoxSizer(wxHORIZONTAL);
    for (int id : {ID_IMG_MIRROR, ID_IMG_FLIP, ID_IMG_ROTATE}) {
      transforms->Add(FindWindow(id), 0, wxALL | wxALIGN_CENTER, 2);
    }
    transforms->AddStretchSpacer(1);
    grid->Add(transforms, wxGBPosition(12, 2), wxGBSpan(1, 2), wxALL, 2);
    grid->Add(buttons, wxGBPosition(12, 5), wxGBSpan(1, 3), buttonFlags, 5);
  } else {
    label("Exposure", 4, 0, 2, wxALL);
    add(c.exposure, 5, 0, 2, wxALL);
    label("Notes", 4, 2, 2, wxALL);
    add(c.notes, 5, 2, 2, wxALL);
    grid->Add(buttons, wxGBPosition(5, 5), wxGBSpan(1, 3), buttonFlags, 5);
    // Where a solved picture points: the solver's, never typed.
    PlateSolution solution;
    // A result of 0 counts as a solution found for this record. On anything else the row is left
    // out and the dialog stays that much shorter.
    if (SolutionSelect(record->id, solution) == 0) {
      label("Plate solution", 6, 0, 2, wxALL);
      auto* solved = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(SolutionSummary(solution)), wxDefaultPosition,
                                    wxDefaultSize, wxTE_READONLY, wxDefaultValidator, "solution");
      PaintDark(solved);
      add(solved, 7, 0, 8, wxALL | wxEXPAND);
    }
  }
  SetSizer(grid);
  grid->SetSizeHints(this);
  Fit();
}

// Puts a field under the length rules. Entries are only ever appended, because the deferred
// correction finds its field again by index; removing or reordering them would send it to the
// wrong one.
void ImageImportDialog::LimitField(wxEscapedTextCtrl* field, FieldLimit limit) {
  limitedFields.push_back({field, limit, std::string()});
  field->Bind(wxEVT_TEXT, &ImageImportDialog::OnLimitedText, this);
}

// One handler serves the limited fields and finds the right one by the event's sender. Text that
// fits becomes the last accepted text, the state to which ApplyLimit can fall back.
void ImageImportDialog::OnLimitedText(wxCommandEvent& event) {
  event.Skip();
  for (std::size_t index = 0; index < limitedFields.size(); ++index) {
    LimitedField& limited = limitedFields[index];
    if (limited.field != event.GetEventObject()) continue;
    const std::string typed = ShownText(limited.field);
    if (FitsLimit(typed, limited.limit)) {
      // While a correction is pending, further changes do not queue another one; the one that is
      // waiting reads the text as it stands when it runs.
      limited.accepted = typed;
    } else if (!limited.correctionPending) {
      // Changing the text inside the toolkit's own change notification
      // does not hold on GTK: correct it once the notification is over.
      limited.correctionPending = true;
      // The index is captured instead of the reference, since a reference into the vector would
      // dangle if the vector grew before the call runs.
      CallAfter([this, index] { ApplyLimit(index); });
    }
    return;
  }
}

// Runs after a change that was too long, and again from OnOk for each limited field. The text is
// read and checked anew, because it may have changed since the correction was queued or may never
// have been too long.
void ImageImportDialog::ApplyLimit(std::size_t index) {
  LimitedField& limited = limitedFields[index];
  limited.correctionPending = false;
  const std::string typed = ShownText(limited.field);
  if (FitsLimit(typed, limited.limit)) {
    limited.accepted = typed;
    return;
  }
  // The user sees the refusal: what did not fit never appears in the field.
  const std::string kept = FitEdit(limited.accepted, typed, limited.limit);
  // Read before the text is replaced, because replacing it moves the cursor. The kept text can be
  // shorter than the typed one: a cursor at 25 goes to 20 when 20 characters remain.
  const long insertion = std::min<long>(limited.field->GetInsertionPoint(), FromUtf8(kept).length());
  // ChangeValue sends no text event, unlike SetValue, so the correction does not call
  // OnLimitedText again. The accepted text is therefore updated by hand below.
  limited.field->ChangeValue(FromUtf8(kept));
  limited.field->SetInsertionPoint(insertion);
  limited.accepted = kept;
  wxBell();
}

// Looks the object up once its numbers have changed, and fills only fields that are still empty,
// so a name already typed stays. The event is skipped because the native control needs to see the
// loss of focus too.
void ImageImportDialog::OnCatalogNumbersLeft(wxFocusEvent& event) {
  event.Skip();
  const std::string catalogNumbers = controls.catalogNumbers->GetStoredValue();
  if (catalogNumbers == lookedUpCatalogNumbers) return;
  lookedUpCatalogNumbers = catalogNumbers;
  controls.name->LookUp(LookupFill::kOnlyEmpty);
}

// Follows each change of the date. The tooltip is renewed for any date that yields a moon, but the
// phase itself is set only while DateMayChoosePhase agrees, which protects a phase the user
// picked.
void ImageImportDialog::ShowMoonForDate() {
  const std::optional<MoonPhase> moon =
      MoonOnCaptureDate(controls.date->GetValue().utf8_string(), cameraData ? cameraData->taken : std::nullopt);
  if (!moon) {
    // A figure for a date no longer there would mislead.
    controls.phaseOfMoon->UnsetToolTip();
    return;
  }
  controls.phaseOfMoon->SetToolTip(FromUtf8(MoonPhaseTooltip(*moon)));
  if (!DateMayChoosePhase(controls.phaseOfMoon->GetSelection(), phaseChosenByDate)) return;
  // Setting the selection from code sends no combo box event, so the handler that records the
  // user's own choice stays silent and the flag below holds. A later date may then move the phase
  // again.
  controls.phaseOfMoon->SetSelection(MoonPhaseEntry(moon->illuminated));
  phaseChosenByDate = true;
}

// Works out the preview's size from the picture, the character unit and the screen height. Build
// calls on it twice in effect: through CreateImportControls while the picture may still be empty,
// and again once the pixels have arrived.
wxSize ImageImportDialog::FittingPreviewSize() const {
  const PixelSize size = PreviewSize(SizeOf(image), wxGetApp().charUnit, ScreenClientHeight(GetParent()));
  return {size.width, size.height};
}

void ImageImportDialog::UpdateSizeLabel() {
  if (!controls.sizeLabel) return;
  controls.sizeLabel->SetLabel(wxString::Format("Image size: %d w x %d h", image.IsOk() ? image.GetWidth() : 0,
                                                image.IsOk() ? image.GetHeight() : 0));
}

// For changes that alter the picture's size or content. The selection is dropped first, since its
// rectangle belongs to the picture shown before.
void ImageImportDialog::RefreshPreview() {
  if (!preview) return;
  preview->ResetSelection();
  preview->RebuildBitmap();
  preview->Refresh(true);
}

// Turns the small bitmap already on screen and does not rebuild it from the full picture, which
// would be slower. It fits only when `image` has just been mirrored the same way; otherwise the
// preview and the picture would differ.
void ImageImportDialog::MirrorPreview(bool horizontally) {
  if (!preview) return;
  preview->ResetSelection();
  preview->MirrorBitmap(horizontally);
  preview->Refresh(true);
}

void ImageImportDialog::ReplaceImage(const wxImage& replacement) {
  image = replacement;
  UpdateSizeLabel();
  RefreshPreview();
}

void ImageImportDialog::CropImage(const wxRect& area) {
  if (!image.IsOk()) return;
  // The area is in pixels of the picture as it stands at this moment, after the edits logged
  // before it. It must lie inside the picture, as GetSubImage requires.
  edits.push_back({PictureEdit::kCrop, area});
  ReplaceImage(image.GetSubImage(area));
}

void ImageImportDialog::OnMirror(wxCommandEvent&) {
  if (!image.IsOk()) return;
  wxBusyCursor busy;
  edits.push_back({PictureEdit::kMirror, {}});
  // A mirror keeps width and height, so the size label needs no update and the bitmap can be
  // turned in place.
  image = image.Mirror(true);
  MirrorPreview(true);
}

void ImageImportDialog::OnFlip(wxCommandEvent&) {
  if (!image.IsOk()) return;
  wxBusyCursor busy;
  edits.push_back({PictureEdit::kFlip, {}});
  image = image.Mirror(false);
  MirrorPreview(false);
}

void ImageImportDialog::OnRotate(wxCommandEvent&) {
  if (!image.IsOk()) return;
  wxBusyCursor busy;
  edits.push_back({PictureEdit::kRotate, {}});
  // A quarter turn swaps the sides, 3000 x 2000 becoming 2000 x 3000, so the preview is rebuilt
  // and the label renewed.
  image = image.Rotate90(true);
  RefreshPreview();
  UpdateSizeLabel();
}

// Starts again from the linear FITS values, because `image` has already been through a stretch
// that cannot be undone. Nothing is replaced until the new picture is complete, so a failure
// leaves the current one on show.
void ImageImportDialog::OnStretchChosen(wxCommandEvent&) {
  if (!fitsOriginal || !controls.stretch) return;
  wxBusyCursor busy;
  // No selection comes as -1 and is clamped to 0, the first entry.
  const auto stretch = static_cast<FitsStretch>(std::clamp(controls.stretch->GetSelection(), 0, 2));
  wxImage stretched = StretchedFitsImage(*fitsOriginal, stretch);
  if (!stretched.IsOk()) {
    LogText("No memory to stretch the FITS picture '" + imagePath + "' again.");
    return;
  }
  // The edits have to be replayed in the order they were made. A crop chosen after a turn is
  // measured on the turned picture, and would cut another part, or fall outside, if it came first.
  // The log is kept afterwards for the next change of stretch.
  for (const PictureEdit& edit : edits) {
    switch (edit.kind) {
      case PictureEdit::kMirror:
        stretched = stretched.Mirror(true);
        break;
      case PictureEdit::kFlip:
        stretched = stretched.Mirror(false);
        break;
      case PictureEdit::kRotate:
        stretched = stretched.Rotate90(true);
        break;
      case PictureEdit::kCrop:
        stretched = stretched.GetSubImage(edit.area);
        break;
    }
  }
  ReplaceImage(stretched);
}

// Completes the form from the header, from the surest source to the weakest: the catalogue's
// object first, then the constellation under the position, then the optics. It does nothing for a
// copied record or without a header.
void ImageImportDialog::FillFromFitsHeader() {
  if (!fitsValues || !fieldsFromHeader) return;
  const Controls& c = controls;
  // The catalogue's object for the header's numbers, into the fields the
  // header and the record left empty.
  if (!fitsValues->catalogNumbers.empty()) {
    lookedUpCatalogNumbers = c.catalogNumbers->GetStoredValue();
    c.name->LookUp(LookupFill::kOnlyEmpty);
  }
  // Asked after the lookup, so a constellation from the catalogue or the record stands, and the
  // position decides only when neither gave one.
  if (c.constellation->GetStoredValue().empty() && fitsValues->position) {
    SelectMatching(c.constellation,
                   ConstellationAt(fitsValues->position->rightAscension, fitsValues->position->declination));
  }
  // Equipment chosen in the list has already brought its own figures through OnScopeSelected; the
  // header's numbers serve only when none is chosen.
  if (c.scope->GetStoredValue().empty()) {
    if (fitsValues->aperture > 0) c.aperture->SetValue(std::to_string(fitsValues->aperture));
    if (fitsValues->focalLength > 0) c.focalLength->SetValue(std::to_string(fitsValues->focalLength));
    if (fitsValues->aperture > 0 && fitsValues->focalLength > 0) {
      // The cast keeps the fraction: 600 mm over 80 mm gives 7.5, where whole numbers would give
      // 7. The test above rules out a division by zero.
      c.fRatio->SetValue(FormatDecimal1(static_cast<double>(fitsValues->focalLength) / fitsValues->aperture));
    }
  }
}

// Opens the size fields only while resizing is ticked. Build calls it once, so they start greyed
// out.
void ImageImportDialog::OnResizeToggled(wxCommandEvent&) {
  const Controls& c = controls;
  if (!c.resize) return;
  const bool on = c.resize->IsChecked();
  for (wxWindow* window : std::initializer_list<wxWindow*>{c.byPercent, c.byPixels, c.percent, c.pixels}) {
    window->Enable(on);
  }
}

// The two boxes act as a pair: a click on one clears the other. SetValue sends no event, so the
// handlers do not set each other off.
void ImageImportDialog::OnByPixels(wxCommandEvent&) {
  if (controls.byPercent) controls.byPercent->SetValue(false);
}

void ImageImportDialog::OnByPercent(wxCommandEvent&) {
  if (controls.byPixels) controls.byPixels->SetValue(false);
}

// Overwrites the three optics fields, typed values included, with those of the chosen equipment.
// The numbers begin at 0, which is what shows if the lookup sets nothing.
void ImageImportDialog::OnScopeSelected(wxCommandEvent&) {
  int aperture = 0, focalLength = 0;
  float fRatio = 0;
  ScopeLookupByDescription(controls.scope->GetStoredValue(), aperture, focalLength, fRatio);
  controls.aperture->SetValue(std::to_string(aperture));
  controls.focalLength->SetValue(std::to_string(focalLength));
  controls.fRatio->SetValue(FormatDecimal1(fRatio));
}

// Checks the form and copies it into the record. A refusal returns before EndModal, so the dialog
// stays open with its edits, and the next Ok reads the fields again. The caller may use the record
// and the picture once the dialog has ended with wxID_OK.
void ImageImportDialog::OnOk(wxCommandEvent&) {
  const Controls& c = controls;
  // A correction queued by OnLimitedText may not have run yet when Ok arrives, so the limits are
  // enforced here before a value is read.
  for (std::size_t index = 0; index < limitedFields.size(); ++index) ApplyLimit(index);
  // The capture date is a DATE column: only a real date may leave the dialog.
  if (!c.date->IsValid(false)) {
    ShowNotice("You must enter a valid date!");
    return;
  }
  // List entries come from the catalogue and may be longer than the record
  // keeps; refuse them rather than store a cut text.
  struct ComboField {
    const wxEscapedComboBox* box;
    const char* what;
    std::size_t maxChars;
  } const combos[] = {
      {c.type, "type", CharsOf<decltype(record->type)>()},
      {c.constellation, "constellation", CharsOf<decltype(record->constellation)>()},
      {c.scope, "equipment", CharsOf<decltype(record->scope)>()},
      {c.camera, "camera", CharsOf<decltype(record->camera)>()},
      {c.filter, "filter", CharsOf<decltype(record->filter)>()},
  };
  for (const ComboField& combo : combos) {
    const std::string value = combo.box->GetStoredValue();
    // Counted in characters, as the record's limits are, and not in bytes: an accented letter
    // takes two bytes in UTF-8 but counts once.
    if (Utf8CharCount(value) > combo.maxChars) {
      ShowNotice(wxString::Format("The %s \"%s\" is too long to be stored!", combo.what, FromUtf8(value)));
      return;
    }
  }

  AppSettings& settings = wxGetApp().settings;
  record->captureDate = c.date->GetValue().utf8_string();
  record->type = c.type->GetStoredValue();
  // No selection is -1 and is stored as 0, the blank entry.
  record->phaseOfMoon = std::max(0, c.phaseOfMoon->GetSelection());
  record->catalogNumbers = TrimmedStoredValue(ShownText(c.catalogNumbers));
  record->name = TrimmedStoredValue(ShownText(c.name));
  // One of the two is enough; the test comes after trimming and looks at what would be stored.
  if (record->catalogNumbers.empty() && record->name.empty()) {
    ShowNotice("Please provide either a name or a catalog number!");
    return;
  }
  record->constellation = c.constellation->GetStoredValue();
  record->favorite = c.favorite->IsChecked() ? 'Y' : 'N';
  record->scope = c.scope->GetStoredValue();
  // Kept as the starting choice for the next import, as are the camera, the filter and the
  // exposure text further down. This happens after an edit as well.
  settings.importScope = record->scope;
  const std::string apertureText = c.aperture->GetValue().utf8_string();
  const std::string focalLengthText = c.focalLength->GetValue().utf8_string();
  const std::string fRatioText = c.fRatio->GetValue().utf8_string();
  record->aperture = ParseLeadingInt(apertureText);
  record->focalLength = ParseLeadingInt(focalLengthText);
  // Clamped while still a double, because converting a value beyond the range of float is
  // undefined: 1e300 becomes FLT_MAX, and the check of the typed text below then decides on it.
  record->fRatio = static_cast<float>(std::clamp<double>(ParseLeadingDouble(fRatioText), -FLT_MAX, FLT_MAX));
  // The server refuses the whole row for one value past its column, and
  // only after the dialog has gone with the crop and the turns: refuse it
  // here, where it can be mended.
  if (!TypedWholeNumberFits(apertureText)) {
    ShowNotice("You must enter a valid aperture!");
    return;
  }
  if (!TypedWholeNumberFits(focalLengthText)) {
    ShowNotice("You must enter a valid focal length!");
    return;
  }
  if (!TypedDecimalFits(fRatioText, kFRatioColumn)) {
    ShowNotice("You must enter a valid f ratio!");
    return;
  }
  record->camera = c.camera->GetStoredValue();
  settings.importCamera = record->camera;
  record->filter = c.filter->GetStoredValue();
  settings.importFilter = record->filter;
  record->keywords = TrimmedStoredValue(ShownText(c.keywords));
  record->exposure = c.exposure->GetStoredValue();
  settings.importExposure = record->exposure;
  record->notes = c.notes->GetStoredValue();

  // Comes after the field checks, so that a long rescale is not spent on a form that is then
  // refused.
  if (IsImportMode() && c.resize && c.resize->IsChecked()) {
    // The percentage box alone decides the method: with it cleared the pixel field counts, even if
    // the other box is cleared too.
    const ResizeRequest request =
        ComputeResize(SizeOf(image), c.byPercent->IsChecked(), c.percent->GetValue().utf8_string(),
                      c.pixels->GetValue().utf8_string());
    if (request.error == ResizeRequest::kBadPercentage) {
      ShowNotice("You must enter a valid percentage!");
      return;
    }
    if (request.error == ResizeRequest::kBadPixels) {
      ShowNotice("You must enter a valid number of pixels!");
      return;
    }
    const PixelSize target = request.size;
    wxImage resized;
    // Writes into a separate picture, so that `image` is still whole if the rescale fails. The
    // locals are captured by reference, so the work has to be finished before this block is left.
    auto rescale = [&] { resized = RescalePicture(image, target); };
    if (RescaleSeconds(SizeOf(image), target) > kForegroundRescaleSeconds) {
      RunBehindProgress(this, "Resizing the image...", rescale);
    } else {
      wxBusyCursor busy;
      rescale();
    }
    // Without the pixels, Ok would hand on an empty picture to be saved.
    if (!resized.IsOk()) {
      ShowNotice("Unable to resize the image!");
      return;
    }
    // The preview is not renewed, since the dialog closes next. The resize is not logged in
    // `edits` either, as no stretch can follow it.
    image = resized;
  }
  EndModal(wxID_OK);
}

// Skipping the event leaves closing to wxDialog, which treats it as Cancel.
void ImageImportDialog::OnClose(wxCloseEvent& event) { event.Skip(); }

// The event table stays last: the formatter cannot follow its macros.
// clang-format off
wxBEGIN_EVENT_TABLE(ImageImportDialog, wxDialog)
  EVT_BUTTON(wxID_OK, ImageImportDialog::OnOk)
  EVT_CLOSE(ImageImportDialog::OnClose)
  EVT_BUTTON(ID_IMG_MIRROR, ImageImportDialog::OnMirror)
  EVT_BUTTON(ID_IMG_FLIP, ImageImportDialog::OnFlip)
  EVT_BUTTON(ID_IMG_ROTATE, ImageImportDialog::OnRotate)
  EVT_CHECKBOX(ID_IMG_RESIZE, ImageImportDialog::OnResizeToggled)
  EVT_CHECKBOX(ID_IMG_BY_PIXELS, ImageImportDialog::OnByPixels)
  EVT_CHECKBOX(ID_IMG_BY_PERCENT, ImageImportDialog::OnByPercent)
  EVT_COMBOBOX(ID_IMG_SCOPE, ImageImportDialog::OnScopeSelected)
  EVT_CHOICE(ID_IMG_STRETCH, ImageImportDialog::OnStretchChosen)
wxEND_EVENT_TABLE()
