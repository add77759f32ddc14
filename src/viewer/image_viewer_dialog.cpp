#include "viewer/image_viewer_dialog.h"

#include <wx/dirdlg.h>
#include <wx/sizer.h>

#include <filesystem>
#include <string>

#include "app/skyfolio_app.h"
#include "base/folders.h"
#include "base/log.h"
#include "controls/desktop_launch.h"
#include "controls/form_helpers.h"
#include "controls/notices.h"
#include "controls/picture_tools.h"
#include "db/image_store.h"
#include "viewer/picture_export.h"

namespace {

std::string PictureFileOf(int id) { return ImageFilePath(wxGetApp().settings.dataFolder, id); }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ImageViewerDialog, wxDialog)
  EVT_SIZE(ImageViewerDialog::OnSize)
  EVT_TIMER(wxID_ANY, ImageViewerDialog::OnTimer)
  EVT_CHAR_HOOK(ImageViewerDialog::OnCharHook)
  EVT_CLOSE(ImageViewerDialog::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

ImageViewerDialog::ImageViewerDialog(wxWindow* parent, std::unique_ptr<SlotArray> idList)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"),
      ids(idList ? std::move(idList) : std::make_unique<SlotArray>(256)) {
  float zoom = 1.0f;
  PixelSize size;
  LoadCurrentImage(zoom, size);
  if (!HasPixels(size)) {
    // Nothing to show: a window of a useful size rather than a sliver.
    const SkyfolioApp& app = wxGetApp();
    size = {40 * app.charUnit, 10 * app.charHeight};
  }
  canvas = new ImageViewer(image.get(), &record, zoom, this, wxID_ANY, wxPoint(0, 0), wxSize(size.width, size.height));
  canvas->SetCommandSink(this);

  auto* layout = new wxBoxSizer(wxVERTICAL);
  layout->Add(canvas, 1, wxEXPAND | wxALL, 0);
  SetSizer(layout);
  Fit();
  Centre(wxBOTH);
  // The keys work at once, not only after a click into the picture.
  canvas->SetFocus();

  timer.SetOwner(this);
  StartTimer();
}

ImageViewerDialog::~ImageViewerDialog() {
  timer.Stop();
  // The canvas reads the picture and the record: let it go before they do.
  DestroyChildren();
}

void ImageViewerDialog::StartTimer() {
  // One-shot, started again once a picture is shown: a slow load or an open
  // message box never makes pictures follow back to back.
  if (ids->Count() <= 1 || paused || holds > 0) return;
  timer.StartOnce(SlideshowPeriodMs(wxGetApp().settings.slideShowInterval));
}

bool ImageViewerDialog::LoadCurrentImage(float& zoom, PixelSize& size) {
  const int id = ids->IdAt(currentIndex);
  ImageRecord read;
  read.id = id;
  if (id <= 0 || ImageSelect(read) != 0) {
    if (reportedIds.insert(id).second) {
      ShowNotice("Unable to find image!");
    } else {
      LogMessage("Image %d is still missing; the slideshow passes it.", id);
    }
    return false;
  }
  record = read;
  SetTitle(wxString::FromUTF8(ViewerTitle(record.catalogNumbers, record.name, record.captureDate)));

  image.reset();
  auto loaded = std::make_unique<wxImage>();
  std::string reason;
  if (LoadPictureQuietly(PictureFileOf(id), *loaded, reason)) {
    image = std::move(loaded);
  } else {
    LogText(reason);
  }
  if (canvas) canvas->SetImage(image.get());

  zoom = 1.0f;
  size = {};
  if (image) {
    zoom = FittingZoom(image->GetHeight(), ScreenClientHeight(GetParent() ? GetParent() : this));
    size = ZoomedSize(SizeOf(*image), zoom);
  }
  return true;
}

void ImageViewerDialog::SlideshowStep() {
  if (ids->Count() <= 1 || paused) return;
  currentIndex = currentIndex + 1 >= ids->Count() ? 0 : currentIndex + 1;
  float zoom = 1.0f;
  PixelSize size;
  // The canvas keeps its zoom and pan, the window its size.
  LoadCurrentImage(zoom, size);
  canvas->Refresh(false);
}

void ImageViewerDialog::HoldSlideshow() {
  if (holds++ == 0) timer.Stop();
}

void ImageViewerDialog::ReleaseSlideshow() {
  if (holds > 0 && --holds == 0) StartTimer();
}

void ImageViewerDialog::OnTimer(wxTimerEvent&) {
  // A tick already on its way when a hold began.
  if (holds > 0) return;
  SlideshowStep();
  StartTimer();
}

void ImageViewerDialog::OnSize(wxSizeEvent& event) {
  // The sizer gives the canvas the whole client area once this goes on.
  if (canvas) canvas->Refresh(false);
  event.Skip();
}

void ImageViewerDialog::OnCharHook(wxKeyEvent& event) {
  // A dialog without a Cancel button would otherwise ignore Escape.
  if (event.GetKeyCode() == WXK_ESCAPE) {
    Close();
    return;
  }
  event.Skip();
}

void ImageViewerDialog::OnClose(wxCloseEvent&) {
  timer.Stop();
  Destroy();
}

void ImageViewerDialog::ViewerKeyCommand(ViewerKey key) {
  switch (key) {
    case ViewerKey::TogglePause:
      paused = !paused;
      canvas->SetPaused(paused);
      if (paused) {
        timer.Stop();
      } else {
        StartTimer();
      }
      break;
    case ViewerKey::ZoomIn:
      canvas->SetZoom(ZoomStep(canvas->Zoom(), 1));
      break;
    case ViewerKey::ZoomOut:
      canvas->SetZoom(ZoomStep(canvas->Zoom(), -1));
      break;
    case ViewerKey::ToggleOverlay:
      canvas->SetOverlay(!canvas->Overlay());
      break;
    case ViewerKey::Other:
      // The canvas passes other keys on without calling here.
      return;
  }
  canvas->Refresh(false);
}

void ImageViewerDialog::ViewerMenuOpening() {
  HoldSlideshow();
  menuTarget = MenuTarget{record, image != nullptr};
}

void ImageViewerDialog::ViewerMenuClosed() {
  menuTarget.reset();
  ReleaseSlideshow();
}

void ImageViewerDialog::ViewerMenuCommand(int id) {
  // A command that comes without the menu acts on the picture shown now.
  const MenuTarget target = menuTarget ? *menuTarget : MenuTarget{record, image != nullptr};
  // Held through the command's dialogs too, or the slideshow would move on
  // under them.
  HoldSlideshow();
  switch (id) {
    case ImageViewer::ID_EXPORT_IMAGE:
      ExportImage(target.record, target.hasPicture);
      break;
    case ImageViewer::ID_WIKI_SEARCH:
      SearchEncyclopedia(target.record);
      break;
    case ImageViewer::ID_VIEW_EXTERNAL:
      ViewExternally(target.record);
      break;
    default:
      break;
  }
  ReleaseSlideshow();
}

void ImageViewerDialog::ExportImage(const ImageRecord& target, bool hasPicture) {
  if (!hasPicture) {
    ShowNotice("Unable to save file!");
    return;
  }
  wxDirDialog chooser(canvas, "Choose a folder to store your image in", wxEmptyString, wxDD_DEFAULT_STYLE);
  if (chooser.ShowModal() != wxID_OK || chooser.GetPath().empty()) return;
  const std::string file = ExportFilePath(chooser.GetPath().utf8_string(), target.id);
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) {
    wxString name = wxString::FromUTF8(std::filesystem::path(file).filename().string());
    if (!AskYesNo(wxString::Format("A file named %s already exists. Replace it?", name), this)) return;
  }
  // The stored file is the picture shown, already encoded: copying it is
  // exact and takes a fraction of encoding it again.
  std::string reason;
  if (!CopyPictureFile(PictureFileOf(target.id), file, reason)) {
    LogText(reason);
    ShowNotice("Unable to save file!");
  }
}

void ImageViewerDialog::SearchEncyclopedia(const ImageRecord& target) {
  if (target.id <= 0) return;
  std::string url = EncyclopediaSearchUrl(EncyclopediaSearchTerm(target.catalogNumbers, target.name));
  if (!OpenInBrowser(url)) LogText("No browser could be started for " + url);
}

void ImageViewerDialog::ViewExternally(const ImageRecord& target) {
  if (target.id <= 0) return;
  std::string path = PictureFileOf(target.id);
  if (!OpenWithDefaultApplication(path)) LogText("No application could be started for '" + path + "'");
}
