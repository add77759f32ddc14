/*
 * Paints one borrowed picture on black from a scaled bitmap kept between paints, then adds the sky
 * overlay and the text bands. Mouse handlers change pan and zoom and ask for a repaint; the next
 * paint compares picture, zoom and visible part with those of the kept bitmap and rebuilds it when
 * they differ. Keys and menu choices go to the sink, which may be null. SetImage must follow a
 * change of the picture or of the record's fields, since it drops the bitmap and reads the status
 * text and the plate solution again.
 */
#include "viewer/image_viewer.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/skyfolio_app.h"
#include "controls/form_helpers.h"
#include "db/equipment_store.h"
#include "solve/solution_store.h"

namespace {

// Enlarging shows whole picture pixels, which is what one zooms in on a star
// field to see.
wxImageResizeQuality ScalingQuality(float zoom) {
  if (zoom >= 1.0f) return wxIMAGE_QUALITY_NORMAL;
  return ShrinksByAveraging(zoom) ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_BILINEAR;
}

// Shared by DrawBands and DrawOverlay, so the compass moves with the status band if this height
// changes.
int BandHeight() { return 2 * wxGetApp().charHeight; }

wxRect TextArea(const wxRect& band) { return wxRect(band.x + 5, band.y + 2, band.width - 10, band.height - 4); }

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ImageViewer, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(ImageViewer, wxScrolledWindow)
  EVT_PAINT(ImageViewer::OnPaint)
  EVT_LEFT_DOWN(ImageViewer::OnLeftDown)
  EVT_MOTION(ImageViewer::OnMotion)
  EVT_LEFT_UP(ImageViewer::OnLeftUp)
  EVT_LEFT_DCLICK(ImageViewer::OnLeftDoubleClick)
  EVT_MOUSEWHEEL(ImageViewer::OnMouseWheel)
  EVT_RIGHT_DOWN(ImageViewer::OnRightDown)
  EVT_MOUSE_CAPTURE_LOST(ImageViewer::OnCaptureLost)
  EVT_CHAR(ImageViewer::OnChar)
  EVT_MENU(ImageViewer::ID_EXPORT_IMAGE, ImageViewer::OnMenuCommand)
  EVT_MENU(ImageViewer::ID_WIKI_SEARCH, ImageViewer::OnMenuCommand)
  EVT_MENU(ImageViewer::ID_VIEW_EXTERNAL, ImageViewer::OnMenuCommand)
wxEND_EVENT_TABLE()
// clang-format on

ImageViewer::ImageViewer(const wxImage* image, const ImageRecord* record, float zoom, wxWindow* parent, wxWindowID id,
                         const wxPoint& position, const wxSize& size)
    : image(image), record(record), zoom(zoom) {
  // Everything is painted, black included: no background erase to flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, position, size, wxHSCROLL | wxVSCROLL, "panel");
  UpdateStatusText();
}

void ImageViewer::SetImage(const wxImage* newImage) {
  image = newImage;
  // A new picture may come at the address of the old one.
  viewImage = nullptr;
  view = wxBitmap();
  UpdateStatusText();
}

// Clears the earlier results first, so a null record or a failed lookup leaves no solution or
// objects of the previous picture behind. Both selects report success with 0.
void ImageViewer::UpdateStatusText() {
  statusText.clear();
  solution.reset();
  fieldObjects.reset();
  if (!record) return;
  std::string scale;
  if (record->focalLength > 0 && !record->camera.empty()) {
    CameraRecord camera;
    camera.description = record->camera.str();
    if (CameraSelect(camera) == 0) scale = ImageScaleText(record->focalLength, record->fRatio, camera.pixelSize);
  }
  PlateSolution solved;
  if (record->id != 0 && SolutionSelect(record->id, solved) == 0) {
    // Has to run after the camera lookup, because it takes that scale text, possibly empty, as its
    // input.
    scale = WithMeasuredScale(scale, solved.arcsecPerPixel);
    solution = std::move(solved);
  }
  statusText = StatusBandText(record->keywords.str(), scale);
}

// Worked out on the first call after UpdateStatusText and then kept. Without a solution an empty
// list is kept too. The returned reference lasts until the next SetImage, which resets the list.
const std::vector<FieldObject>& ImageViewer::OverlayObjects() {
  if (!fieldObjects) {
    fieldObjects.emplace();
    if (solution) *fieldObjects = ObjectsInField(solution->wcs, wxGetApp().SkyObjects().Objects());
  }
  return *fieldObjects;
}

void ImageViewer::DrawOverlay(wxDC& dc) {
  if (!overlay || !solution || !image || !image->IsOk()) return;
  // Picture pixel (FITS, centre of the first at 1) to window position.
  auto screen = [this](double x, double y) {
    // The pan is where the picture's top left corner lies in the window. With panX 10 and zoom 2,
    // x = 1 gives 10 + 0.5 * 2 = 11, the middle of a first pixel that spans 10 to 12.
    return wxPoint(static_cast<int>(std::lround(panX + (x - 0.5) * zoom)),
                   static_cast<int>(std::lround(panY + (y - 0.5) * zoom)));
  };
  const wxColour colour(120, 200, 255);
  dc.SetPen(wxPen(colour, 1));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(colour);
  for (const FieldObject& field : OverlayObjects()) {
    const std::vector<std::pair<double, double>> outline = ObjectOutline(solution->wcs, *field.object);
    const wxPoint centre = screen(field.x, field.y);
    // An object without an outline gets a circle of 6 window pixels, the same at every zoom.
    if (outline.empty()) {
      dc.DrawCircle(centre, 6);
    } else {
      std::vector<wxPoint> points;
      for (const auto& [x, y] : outline) points.push_back(screen(x, y));
      dc.DrawPolygon(static_cast<int>(points.size()), points.data());
    }
    dc.DrawText(wxString::FromUTF8(OverlayLabel(*field.object)), centre.x + 8, centre.y + 8);
  }
  // The compass in the lower left corner, clear of the band.
  const Compass compass = CompassOf(solution->wcs);
  const int length = 40;
  // Leaves room for an arm in any direction: with a client height of 600 and a band of 32 the
  // origin is (60, 508), so an arm pointing straight down ends at 548, 20 above the band.
  const wxPoint origin(20 + length, GetClientSize().GetHeight() - BandHeight() - 20 - length);
  dc.SetPen(wxPen(*wxWHITE, 2));
  dc.SetTextForeground(*wxWHITE);
  for (const auto& [dx, dy, label] :
       {std::tuple{compass.northX, compass.northY, "N"}, std::tuple{compass.eastX, compass.eastY, "E"}}) {
    // The components are added without a change of sign, so they count in window directions with y
    // growing downwards: (0, -1) puts the tip 40 pixels above the origin.
    const wxPoint tip(origin.x + static_cast<int>(std::lround(dx * length)),
                      origin.y + static_cast<int>(std::lround(dy * length)));
    dc.DrawLine(origin, tip);
    dc.DrawText(label, tip.x + static_cast<int>(std::lround(dx * 8)) - 4,
                tip.y + static_cast<int>(std::lround(dy * 8)) - 7);
  }
}

void ImageViewer::OnPaint(wxPaintEvent&) {
  // This class requires the wxBG_STYLE_PAINT set in the constructor.
  wxAutoBufferedPaintDC dc(this);
  DoPrepareDC(dc);
  Draw(dc);
}

// The size comes from the window and not from `dc`, so a caller with its own device context gets
// the window's extent. The black fill comes first because the picture may cover only part of it.
void ImageViewer::Draw(wxDC& dc) {
  wxSize clientSize = GetClientSize();
  PixelSize client{clientSize.GetWidth(), clientSize.GetHeight()};
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawRectangle(0, 0, client.width, client.height);
  DrawPicture(dc, client);
  DrawOverlay(dc);
  DrawBands(dc, client);
}

// Keeps `view` in one of two forms: the whole picture scaled, where panning only moves the blit,
// or just the visible part, which is cut out and scaled again when a pan changes it.
void ImageViewer::DrawPicture(wxDC& dc, PixelSize client) {
  if (!image || !image->IsOk()) return;
  PixelSize picture{image->GetWidth(), image->GetHeight()};

  if (ScalesWholePicture(picture, zoom, client)) {
    if (!(viewIsWhole && viewImage == image && viewZoom == zoom)) {
      PixelSize scaled = ZoomedSize(picture, zoom);
      // wxImage::Scale needs both sides above 0, whatever the rounding for a very thin picture
      // gives.
      scaled = {std::max(scaled.width, 1), std::max(scaled.height, 1)};
      view = wxBitmap(image->Scale(scaled.width, scaled.height, ScalingQuality(zoom)));
      viewImage = image;
      viewZoom = zoom;
      viewIsWhole = true;
    }
    // The bitmap is scaled already, so the visible part is found at 1.0 in bitmap pixels and
    // copied without stretching.
    VisiblePart part = VisiblePartOf({view.GetWidth(), view.GetHeight()}, 1.0f, panX, panY, client);
    if (part.source.Empty()) return;
    wxMemoryDC memory;
    memory.SelectObjectAsSource(view);
    dc.Blit(part.target.x, part.target.y, part.source.width, part.source.height, &memory, part.source.x, part.source.y);
    memory.SelectObject(wxNullBitmap);
    return;
  }

  VisiblePart part = VisiblePartOf(picture, zoom, panX, panY, client);
  if (part.source.Empty()) return;
  // `viewIsWhole` must be tested as well, because the other branch leaves `viewPart` as it was and
  // an old part could seem to match.
  if (viewIsWhole || viewImage != image || viewZoom != zoom || !(viewPart.source == part.source) ||
      !(viewPart.target == part.target)) {
    wxImage piece = image->GetSubImage(wxRect(part.source.x, part.source.y, part.source.width, part.source.height));
    if (part.target.width != part.source.width || part.target.height != part.source.height) {
      piece.Rescale(part.target.width, part.target.height, ScalingQuality(zoom));
    }
    view = wxBitmap(piece);
    viewImage = image;
    viewZoom = zoom;
    viewIsWhole = false;
    viewPart = part;
  }
  dc.DrawBitmap(view, part.target.x, part.target.y, false);
}

void ImageViewer::DrawBands(wxDC& dc, PixelSize client) {
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  dc.SetTextBackground(*wxBLACK);
  dc.SetTextForeground(*wxWHITE);
  const int bandHeight = BandHeight();

  wxRect status(0, client.height - bandHeight, client.width, bandHeight);
  dc.DrawRectangle(status);
  wxRect text = TextArea(status);
  DrawTextAligned(dc, wxString::FromUTF8(statusText), text, ALIGN_LEFT | ALIGN_VCENTRE);
  // Shares the rectangle with the status text and is drawn second, so it lands on top where a long
  // text reaches the right end.
  DrawTextAligned(dc, ZoomText(zoom), text, ALIGN_RIGHT | ALIGN_VCENTRE);

  if (paused) {
    wxRect band(0, 0, client.width, bandHeight);
    dc.DrawRectangle(band);
    DrawTextAligned(dc, "PAUSED", TextArea(band), ALIGN_HCENTRE | ALIGN_VCENTRE);
  }
}

// Takes the focus so that keys reach OnChar. The capture is taken only when not already held, so
// the single ReleaseMouse in OnLeftUp undoes it.
void ImageViewer::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  drag.Begin(event.GetX(), event.GetY());
  // Held, so a drag that leaves the window still reaches it and ends here.
  if (!HasCapture()) CaptureMouse();
  Refresh(false);
}

void ImageViewer::OnMotion(wxMouseEvent& event) {
  if (!drag.Active()) return;
  PanDrag::Step step = drag.MoveTo(event.GetX(), event.GetY(), event.Dragging());
  if (step.dx == 0 && step.dy == 0) return;
  // The pan is not limited here: a picture dragged right out of the window gives an empty part,
  // and DrawPicture then leaves the black fill.
  panX += step.dx;
  panY += step.dy;
  Refresh(false);
}

void ImageViewer::OnLeftUp(wxMouseEvent&) {
  // The capture may already have been lost, and wxWidgets asserts when a window releases a capture
  // it does not hold.
  if (HasCapture()) ReleaseMouse();
  if (drag.End()) Refresh(false);
}

// wxWidgets expects a window that captures the mouse to handle this event. The capture is already
// gone, so there is no ReleaseMouse.
void ImageViewer::OnCaptureLost(wxMouseCaptureLostEvent&) { drag.End(); }

// Goes back to 100 % with the picture's corner at the window's corner, not to the zoom given at
// construction.
void ImageViewer::OnLeftDoubleClick(wxMouseEvent&) {
  panX = 0;
  panY = 0;
  zoom = 1.0f;
  Refresh(false);
}

void ImageViewer::OnMouseWheel(wxMouseEvent& event) {
  int direction = WheelZoomDirection(event.GetWheelRotation(), event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL);
  if (direction == 0) return;
  // The pan stays, so the picture grows or shrinks from its top left corner and not around the
  // pointer.
  zoom = ZoomStep(zoom, direction);
  Refresh(false);
}

void ImageViewer::OnRightDown(wxMouseEvent& event) {
  wxMenu menu;
  menu.Append(ID_EXPORT_IMAGE, "Export image", wxEmptyString);
  menu.Append(ID_WIKI_SEARCH, "Wiki search", wxEmptyString);
  menu.Append(ID_VIEW_EXTERNAL, "View in external app", wxEmptyString);
  // The chosen command arrives before PopupMenu returns; until then the
  // window holds the picture the menu was opened on.
  if (sink) sink->ViewerMenuOpening();
  PopupMenu(&menu, event.GetPosition());
  // Also reached when the menu is dismissed without a choice, so a sink that holds something on
  // opening can let go of it here.
  if (sink) sink->ViewerMenuClosed();
}

void ImageViewer::OnChar(wxKeyEvent& event) {
  // Both codes are passed because keys without a character, such as the function keys, have only a
  // key code.
  ViewerKey key = ClassifyViewerKey(static_cast<int>(event.GetUnicodeKey()), event.GetKeyCode());
  if (key == ViewerKey::Other) {
    // Not ours: left to the dialog's navigation, and no repaint for it.
    event.Skip();
    return;
  }
  if (sink) sink->ViewerKeyCommand(key);
}

void ImageViewer::OnMenuCommand(wxCommandEvent& event) {
  if (sink) sink->ViewerMenuCommand(event.GetId());
}
