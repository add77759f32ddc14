#pragma once
/// The viewer's drawing surface: one picture on black at a zoom, panned by
/// dragging, with a status band of keywords, image scale and zoom.

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

#include <optional>
#include <string>
#include <vector>

#include "db/image_record.h"
#include "solve/field_objects.h"
#include "solve/plate_solver.h"
#include "viewer/viewer_rules.h"

/// Receives what the canvas does not handle itself: the keyboard commands
/// (pause and zoom; other keys go on to the parent) and the context menu's
/// commands, with word of the menu opening and closing round them.
class ViewerCommandSink {
 public:
  virtual void ViewerKeyCommand(ViewerKey key) = 0;
  virtual void ViewerMenuOpening() = 0;
  virtual void ViewerMenuCommand(int id) = 0;
  virtual void ViewerMenuClosed() = 0;

 protected:
  ~ViewerCommandSink() = default;
};

class ImageViewer : public wxScrolledWindow {
 public:
  enum {
    ID_EXPORT_IMAGE = 5047,
    ID_WIKI_SEARCH = 5048,
    ID_VIEW_EXTERNAL = 5049,
  };

  /// `image` (may be null: nothing is drawn) and `record` stay owned by the
  /// caller and must outlive the canvas or be replaced through SetImage.
  ImageViewer(const wxImage* image, const ImageRecord* record, float zoom, wxWindow* parent, wxWindowID id,
              const wxPoint& position, const wxSize& size);
  ImageViewer() = default;  // for the toolkit's creation by class name

  /// A new picture for the record the canvas was given (its fields changed
  /// with it). Zoom and pan stay; the camera is looked up once here.
  void SetImage(const wxImage* newImage);

  void SetCommandSink(ViewerCommandSink* newSink) { sink = newSink; }

  float Zoom() const { return zoom; }
  void SetZoom(float newZoom) { zoom = newZoom; }
  bool Paused() const { return paused; }
  void SetPaused(bool newPaused) { paused = newPaused; }
  int PanX() const { return panX; }
  int PanY() const { return panY; }

  /// The left text of the status band.
  const std::string& StatusText() const { return statusText; }
  /// Whether the objects of a solved picture's field and a north/east
  /// compass are drawn over it (key "O").
  bool Overlay() const { return overlay; }
  void SetOverlay(bool show) { overlay = show; }
  /// The solved picture's objects the overlay draws; empty when the picture
  /// has no solution.
  const std::vector<FieldObject>& OverlayObjects();

  /// Draws the whole canvas into `dc`, as a paint does.
  void Draw(wxDC& dc);

 private:
  void DrawPicture(wxDC& dc, PixelSize client);
  void DrawBands(wxDC& dc, PixelSize client);
  void DrawOverlay(wxDC& dc);
  void UpdateStatusText();

  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDoubleClick(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnMenuCommand(wxCommandEvent& event);

  const wxImage* image = nullptr;
  const ImageRecord* record = nullptr;
  float zoom = 1.0f;
  PanDrag drag;
  int panX = 0;
  int panY = 0;
  bool paused = false;
  std::string statusText;
  ViewerCommandSink* sink = nullptr;
  bool overlay = false;
  // The record's plate solution, and the objects in its field once the
  // overlay has asked for them.
  std::optional<PlateSolution> solution;
  std::optional<std::vector<FieldObject>> fieldObjects;

  // The picture as last drawn, scaled: below 100 % the whole picture at
  // `viewZoom`, otherwise only `viewPart`. Painting blits from it, so the
  // full-size picture is scaled once per zoom change (or per pan step when
  // zoomed in), never per paint.
  wxBitmap view;
  const wxImage* viewImage = nullptr;
  float viewZoom = 0;
  bool viewIsWhole = false;
  VisiblePart viewPart;

  wxDECLARE_DYNAMIC_CLASS(ImageViewer);
  wxDECLARE_EVENT_TABLE();
};
