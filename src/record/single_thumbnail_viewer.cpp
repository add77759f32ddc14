#include "record/single_thumbnail_viewer.h"

#include <wx/dcbuffer.h>
#include <wx/pen.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/form_helpers.h"
#include "controls/picture_tools.h"
#include "record/image_import_dialog.h"

namespace {

/// The picture shrunk to width × height by taking the nearest pixel. The
/// toolkit's Scale does the same, except when the sizes divide exactly: it
/// then averages every block, a pass over the whole picture (tens of
/// milliseconds at 24 MP) that the dialog's opening cannot afford.
wxImage ShrinkNearest(const wxImage& picture, int width, int height) {
  const std::vector<int> columns = NearestSourcePixels(picture.GetWidth(), width);
  const std::vector<int> rows = NearestSourcePixels(picture.GetHeight(), height);
  wxImage shrunk(width, height, false);
  const unsigned char* source = picture.GetData();
  unsigned char* target = shrunk.GetData();
  const std::size_t sourceWidth = static_cast<std::size_t>(picture.GetWidth());
  for (int row : rows) {
    const unsigned char* line = source + static_cast<std::size_t>(row) * sourceWidth * 3;
    for (int column : columns) {
      const unsigned char* pixel = line + static_cast<std::size_t>(column) * 3;
      *target++ = pixel[0];
      *target++ = pixel[1];
      *target++ = pixel[2];
    }
  }
  if (picture.HasMask()) {
    shrunk.SetMaskColour(picture.GetMaskRed(), picture.GetMaskGreen(), picture.GetMaskBlue());
  } else if (picture.HasAlpha()) {
    shrunk.SetAlpha();
    const unsigned char* alpha = picture.GetAlpha();
    unsigned char* shrunkAlpha = shrunk.GetAlpha();
    for (int row : rows) {
      const unsigned char* line = alpha + static_cast<std::size_t>(row) * sourceWidth;
      for (int column : columns) *shrunkAlpha++ = line[column];
    }
  }
  return shrunk;
}

}  // namespace

SingleThumbnailViewer::SingleThumbnailViewer(ImageImportDialog* parent, wxImage* image, const wxSize& size)
    : dialog(parent), image(image) {
  // The paint handler covers every pixel; the toolkit need not erase first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, wxID_ANY, wxDefaultPosition, size, wxBORDER_NONE, "panel");
  SetMinSize(size);
  ResetSelection();
  RebuildBitmap();
}

void SingleThumbnailViewer::ComputeScale() {
  const wxSize client = GetClientSize();
  // Before the window is laid out its client area may still be empty.
  const wxSize area = client.x > 0 && client.y > 0 ? client : GetMinSize();
  scale = PreviewScale(SizeOf(*image), {area.x, area.y});
}

void SingleThumbnailViewer::RebuildBitmap() {
  ComputeScale();
  scaled = wxImage();
  bitmap = wxBitmap();
  const PixelSize picture = SizeOf(*image);
  if (!HasPixels(picture)) return;
  const auto [width, height] = ScaledSize(picture, scale);
  // Shrinking, the toolkit's bilinear filter still reads only four pixels
  // for each one it writes, so it shows no more than the nearest pixel and
  // takes several times as long; enlarging a small crop, it is smoother.
  if (width == picture.width && height == picture.height) {
    scaled = *image;
  } else if (scale < 1) {
    scaled = ShrinkNearest(*image, width, height);
  } else {
    scaled = image->Scale(width, height, wxIMAGE_QUALITY_BILINEAR);
  }
  bitmap = wxBitmap(scaled);
}

void SingleThumbnailViewer::MirrorBitmap(bool horizontally) {
  if (!scaled.IsOk()) return RebuildBitmap();
  scaled = scaled.Mirror(horizontally);
  bitmap = wxBitmap(scaled);
}

void SingleThumbnailViewer::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kWindowGrey));
  dc.DrawRectangle(GetClientRect());
  if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0, false);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  if (selection.Dragging()) {
    // The band in black and white dashes shows on any part of the sky.
    dc.SetPen(*wxBLACK_PEN);
    DrawRectangleOutline(dc, selection.StartX(), selection.StartY(), selection.EndX(), selection.EndY());
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SHORT_DASH));
    DrawRectangleOutline(dc, selection.StartX(), selection.StartY(), selection.EndX(), selection.EndY());
  }
}

wxRect SingleThumbnailViewer::BandRect() const {
  if (!selection.Dragging()) return {};
  const int left = std::min(selection.StartX(), selection.EndX());
  const int top = std::min(selection.StartY(), selection.EndY());
  const int right = std::max(selection.StartX(), selection.EndX());
  const int bottom = std::max(selection.StartY(), selection.EndY());
  return wxRect(left, top, right - left + 1, bottom - top + 1).Inflate(1);
}

void SingleThumbnailViewer::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  selection.Press(event.GetX(), event.GetY());
}

void SingleThumbnailViewer::OnMotion(wxMouseEvent& event) {
  const wxRect before = BandRect();
  if (!selection.Move(event.GetX(), event.GetY(), event.Dragging(), event.ShiftDown() || event.ControlDown())) return;
  // Only the band's old and new outlines are drawn again, over the cached
  // picture; the rest of the preview stays as it is.
  RefreshRect(before.IsEmpty() ? BandRect() : before.Union(BandRect()), false);
}

void SingleThumbnailViewer::OnLeftUp(wxMouseEvent&) {
  const wxRect band = BandRect();
  const CropOutcome outcome = selection.Release(scale, SizeOf(*image));
  switch (outcome.kind) {
    case CropOutcome::kNone:
      return;
    case CropOutcome::kDiscard:
    case CropOutcome::kOutside:
      RefreshRect(band, false);
      return;
    case CropOutcome::kCrop: {
      wxBusyCursor busy;
      dialog->CropImage(wxRect(outcome.x, outcome.y, outcome.width, outcome.height));
      return;
    }
  }
}

// The event table stays last: the formatter cannot follow its macros.
// clang-format off
wxBEGIN_EVENT_TABLE(SingleThumbnailViewer, wxWindow)
  EVT_PAINT(SingleThumbnailViewer::OnPaint)
  EVT_LEFT_DOWN(SingleThumbnailViewer::OnLeftDown)
  EVT_LEFT_UP(SingleThumbnailViewer::OnLeftUp)
  EVT_MOTION(SingleThumbnailViewer::OnMotion)
wxEND_EVENT_TABLE()
