#pragma once
/// The record dialog's preview of the picture being imported. A Shift- or
/// Ctrl-drag over it crops the picture.

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

#include "record/preview_rules.h"

class ImageImportDialog;

class SingleThumbnailViewer : public wxWindow {
 public:
  /// Shows `image` (the dialog's working picture, not owned) fitted into
  /// `size`.
  SingleThumbnailViewer(ImageImportDialog* parent, wxImage* image, const wxSize& size);

  /// Fits the picture into the window again and scales the bitmap that is
  /// drawn; called after every change of the picture.
  void RebuildBitmap();
  void ComputeScale();
  /// Follows a mirror (or flip) of the picture: the scale stays, so the
  /// scaled picture is mirrored instead of scaled again.
  void MirrorBitmap(bool horizontally);
  void ResetSelection() { selection.Reset(); }

  double GetScale() const { return scale; }
  const CropSelection& GetSelection() const { return selection; }
  /// The bitmap the preview draws (the picture at the preview's scale).
  const wxBitmap& GetPreviewBitmap() const { return bitmap; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);

  /// The window area the band covers, its outline included.
  wxRect BandRect() const;

  ImageImportDialog* dialog;
  wxImage* image;
  // The picture scaled once per change: scaling a 24 MP bitmap on every
  // paint takes longer than a frame.
  wxImage scaled;
  wxBitmap bitmap;
  double scale = 1;
  CropSelection selection;

  wxDECLARE_EVENT_TABLE();
};
