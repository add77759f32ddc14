#pragma once
/// The dialog in which one image record is entered (import of a new
/// picture) or edited. In import mode it previews the picture and lets the
/// user crop, mirror, flip, rotate and resize it.
///
/// Use, import:
///   ImageRecord record;                      // id 0
///   auto dialog = OpenImportDialog(parent, &record, path);
///   if (dialog && dialog->ShowModal() == wxID_OK) { insert record; save dialog->GetImage(); }
/// Use, edit: read the record (id ≠ 0), then
///   ImageImportDialog dialog(parent, &record);
///   if (dialog.ShowModal() == wxID_OK) update record;
/// On Ok the record holds plain (stored) text, and the import defaults of
/// the application's settings hold the chosen equipment and exposure.

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/date_edit_ctrl.h"
#include "controls/escaped_combo_box.h"
#include "controls/escaped_text_ctrl.h"
#include "controls/name_lookup_edit_ctrl.h"
#include "db/image_record.h"
#include "fits/fits_stretch.h"
#include "record/fits_fill.h"
#include "record/record_fields.h"
#include "sky/camera_data.h"

class PendingPicture;
class SingleThumbnailViewer;

enum {
  ID_IMG_SCOPE = 5018,
  ID_IMG_MIRROR = 5025,
  ID_IMG_FLIP = 5026,
  ID_IMG_ROTATE = 5027,
  ID_IMG_FAVORITE = 5031,
  ID_IMG_RESIZE = 5032,
  ID_IMG_BY_PIXELS = 5045,
  ID_IMG_BY_PERCENT = 5046,
  ID_IMG_STRETCH = 5047,
};

class ImageImportDialog : public wxDialog {
 public:
  /// `record` (not owned) must outlive the dialog; its id picks the mode.
  /// Import (id 0): `imagePath` names the picture and `picture` holds it,
  /// already loaded. Edit: neither is given.
  ImageImportDialog(wxWindow* parent, ImageRecord* record, const std::string& imagePath = {},
                    const wxImage& picture = wxImage());
  /// Import of the picture `pending` is decoding: the form is built while
  /// it decodes. Without pixels afterwards, GetImage() is not IsOk().
  ImageImportDialog(wxWindow* parent, ImageRecord* record, const std::string& imagePath, PendingPicture& pending);
  ~ImageImportDialog() override;

  /// The working picture: after Ok in import mode, the final picture with
  /// every crop, turn, mirror and the resize applied.
  const wxImage& GetImage() const { return image; }

  void UpdateSizeLabel();
  /// Makes `replacement` the working picture and refits the preview.
  void ReplaceImage(const wxImage& replacement);
  /// Crops the working picture to `area` (inside it), as the preview's
  /// selection asks; a FITS picture stretched again is cropped the same.
  void CropImage(const wxRect& area);

  bool IsImportMode() const { return record->id == 0; }

  /// The dialog's controls, for the code and tests that drive it. The
  /// import-only ones are null in edit mode.
  struct Controls {
    wxDateEditCtrl* date = nullptr;
    wxEscapedComboBox* type = nullptr;
    wxBitmapComboBox* phaseOfMoon = nullptr;
    wxCheckBox* favorite = nullptr;
    wxEscapedTextCtrl* catalogNumbers = nullptr;
    wxNameLookupEditCtrl* name = nullptr;
    wxEscapedComboBox* constellation = nullptr;
    wxEscapedComboBox* scope = nullptr;
    wxTextCtrl* aperture = nullptr;
    wxTextCtrl* focalLength = nullptr;
    wxTextCtrl* fRatio = nullptr;
    wxEscapedComboBox* camera = nullptr;
    wxEscapedComboBox* filter = nullptr;
    wxEscapedTextCtrl* keywords = nullptr;
    wxEscapedTextCtrl* exposure = nullptr;
    wxEscapedTextCtrl* notes = nullptr;
    wxStaticText* sizeLabel = nullptr;
    wxCheckBox* resize = nullptr;
    wxCheckBox* byPixels = nullptr;
    wxTextCtrl* pixels = nullptr;
    wxCheckBox* byPercent = nullptr;
    wxTextCtrl* percent = nullptr;
    /// Import of a FITS picture only: "Automatic, linked", "Automatic, per
    /// channel", "None" (the order of FitsStretch).
    wxChoice* stretch = nullptr;
  };
  const Controls& GetControls() const { return controls; }
  SingleThumbnailViewer* GetPreview() const { return preview; }

 private:
  void Build(wxWindow* parent, PendingPicture* pending);
  void CreateControls();
  void CreateImportControls();
  void LayOut();
  /// Keeps a text field within what its record field stores whole.
  void LimitField(wxEscapedTextCtrl* field, FieldLimit limit);
  /// The preview's size for the picture on this screen.
  wxSize FittingPreviewSize() const;
  void RefreshPreview();
  void MirrorPreview(bool horizontally);

  void OnOk(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnScopeSelected(wxCommandEvent& event);
  void OnMirror(wxCommandEvent& event);
  void OnFlip(wxCommandEvent& event);
  void OnRotate(wxCommandEvent& event);
  void OnResizeToggled(wxCommandEvent& event);
  void OnByPixels(wxCommandEvent& event);
  void OnByPercent(wxCommandEvent& event);
  /// Stretches the FITS picture as read again, then repeats the turns,
  /// mirrors and crops made so far, in their order.
  void OnStretchChosen(wxCommandEvent& event);
  /// What the FITS header gives the fields after the form is built: the
  /// catalogue's object, the constellation at the picture's position and
  /// the optics when no scope is chosen.
  void FillFromFitsHeader();
  void OnLimitedText(wxCommandEvent& event);
  /// Leaving the catalogue numbers changed looks them up, filling only
  /// the fields still empty.
  void OnCatalogNumbersLeft(wxFocusEvent& event);
  /// Pre-selects the Moon's phase for the capture date, unless the entry
  /// is one the user picked or the record came with.
  void ShowMoonForDate();
  /// Puts a field that grew past its limit back within it.
  void ApplyLimit(std::size_t index);

  std::string imagePath;
  ImageRecord* record;
  /// The decode of the picture while the form is built; null otherwise.
  PendingPicture* pendingPicture = nullptr;
  /// What the camera wrote into the imported file, read once; nothing in
  /// edit mode and for a pasted picture.
  std::optional<CameraData> cameraData;
  /// The values of the imported FITS file's header; nothing for other
  /// pictures and in edit mode.
  std::optional<FitsRecordValues> fitsValues;
  /// Whether the header may fill the fields: not over a copy of the last
  /// record, whose values count as the user's.
  bool fieldsFromHeader = false;
  /// The FITS picture's values as read, for another stretch; null for
  /// other pictures.
  std::shared_ptr<const FitsPicture> fitsOriginal;
  /// The turns, mirrors and crops made to the picture, in their order.
  struct PictureEdit {
    enum Kind { kMirror, kFlip, kRotate, kCrop } kind;
    wxRect area;  ///< kCrop only
  };
  std::vector<PictureEdit> edits;
  SingleThumbnailViewer* preview = nullptr;
  Controls controls;
  wxImage image;

  struct LimitedField {
    wxEscapedTextCtrl* field;
    FieldLimit limit;
    std::string accepted;  ///< the last text that fitted, UTF-8
    bool correctionPending = false;
  };
  std::vector<LimitedField> limitedFields;

  /// The catalogue numbers last looked up (or first shown), stored form.
  std::string lookedUpCatalogNumbers;
  /// Whether the phase entry shown is the date's choice, not the user's.
  bool phaseChosenByDate = false;

  wxDECLARE_EVENT_TABLE();
};

/// Opens the import dialog (`record` with id 0) on the picture at `path`,
/// decoding the picture while the form is built. A picture that cannot be
/// read or has no pixels is refused with "Unable to read that image file!":
/// null then, and nothing has been shown but the message.
std::unique_ptr<ImageImportDialog> OpenImportDialog(wxWindow* parent, ImageRecord* record, const std::string& path);
