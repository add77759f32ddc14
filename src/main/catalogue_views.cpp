/*
 * Keeps the list and the gallery in step as two views of one model. The list holds the selection:
 * the gallery reads and sets it through handlers the constructor installs, and its activations and
 * deletions are replayed as events sent to the list and the Delete button. settings says which
 * view is wanted and rowsShown whether either may be visible; ApplyView and ShowRows combine the
 * two. Choices reach the INI file through Save, at once for a switch of view and after a delay for
 * the tile size.
 */
#include "main/catalogue_views.h"

#include <wx/button.h>
#include <wx/slider.h>

#include "base/log.h"
#include "controls/form_helpers.h"
#include "main/catalogue_list_ctrl.h"
#include "main/gallery_ctrl.h"
#include "main/image_list_model.h"
#include "thumbs/hover_preview.h"
#include "thumbs/thumbnail_cache.h"

// settings is loaded from this->iniPath because the parameter of the same name has been moved from
// by then; iniPath must therefore stay declared before settings.
CatalogueViews::CatalogueViews(wxWindow* frame, wxCatalogueListCtrl* list, const ImageListModel& model,
                               ThumbnailCache& thumbnails, const std::string& dataFolder, int deleteId,
                               std::string iniPath)
    : frame(frame),
      list(list),
      model(model),
      deleteId(deleteId),
      iniPath(std::move(iniPath)),
      settings(LoadGalleryView(this->iniPath)),
      thumbnails(thumbnails),
      preview(std::make_unique<HoverPreview>(frame, dataFolder)) {
  gallery = new wxGalleryCtrl(frame, wxID_ANY, model, thumbnails);
  gallery->SetTileSize(settings.tileSize);
  gallery->SetInitialSize(list->GetSize());
  gallery->DragAcceptFiles(true);
  gallery->Hide();
  wxGalleryCtrl::Handlers handlers;
  handlers.selectedRow = [this] { return ListSelection(); };
  handlers.selectRow = [this](long row) { SelectInList(row); };
  handlers.activate = [this](long row) { Activate(row); };
  handlers.deleteSelected = [this] { PressDelete(); };
  handlers.pointerOnPicture = [this](long row, const wxPoint& at) { PointerOnPicture(row, at); };
  gallery->SetHandlers(std::move(handlers));
  readyToken = thumbnails.AddReadyHandler([this](int id) { gallery->ThumbnailReady(id); });
  list->SetFirstColumnHoverHandler([this](long row, const wxPoint& at) { PointerOnPicture(row, at); });
  list->SetDeleteKeyHandler([this] { PressDelete(); });
  saveTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Save(); });
  // Whichever view is shown paints; the hidden one does not.
  for (wxWindow* rows : {list->RowsWindow(), static_cast<wxWindow*>(gallery)}) {
    rows->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
      // Skipping lets the window's own painting go ahead after this handler; without it the rows
      // would stay undrawn.
      event.Skip();
      RowsPainted();
    });
  }
}

CatalogueViews::~CatalogueViews() {
  thumbnails.RemoveReadyHandler(readyToken);
  // A running timer means a tile size changed within the last half second and not yet written.
  if (saveTimer.IsRunning()) {
    saveTimer.Stop();
    Save();
  }
}

wxButton* CatalogueViews::CreateGalleryButton(wxWindow* panel, int id, const wxBitmap& icon, int charUnit) {
  wxButton* button = CreateIconButton(panel, id, icon, "Gallery", charUnit);
  button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowGallery(!settings.gallery); });
  return button;
}

wxSlider* CatalogueViews::CreateTileSizeSlider(wxWindow* panel, int charUnit) {
  slider = new wxSlider(panel, wxID_ANY, settings.tileSize, kSmallestTileSize, kLargestTileSize, wxDefaultPosition,
                        wxSize(16 * charUnit, -1), wxSL_HORIZONTAL, wxDefaultValidator, "slider");
  slider->SetToolTip("Tile size");
  slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { SetTileSize(slider->GetValue()); });
  slider->Show(settings.gallery);
  return slider;
}

void CatalogueViews::ShowSavedView() { ApplyView(false); }

void CatalogueViews::ShowGallery(bool show) {
  if (show == settings.gallery) return;
  settings.gallery = show;
  ApplyView(true);
  Save();
}

void CatalogueViews::ApplyView(bool focus) {
  const bool show = settings.gallery;
  preview->Hide();
  if (rowsShown) {
    list->Show(!show);
    gallery->Show(show);
  }
  if (slider) {
    slider->Show(show);
    slider->GetParent()->Layout();
  }
  // The gallery needs its final size before ShowSelection, which works out from the window height
  // whether the selected row is in view.
  frame->Layout();
  if (show) {
    gallery->ShowSelection();
    if (focus && rowsShown) gallery->SetFocus();
  } else {
    const long selected = ListSelection();
    if (selected >= 0) list->EnsureVisible(selected);
    if (focus && rowsShown) list->SetFocus();
  }
}

void CatalogueViews::SetTileSize(int size) {
  size = ClampTileSize(size);
  // Follows a size set by the program or changed by the clamp. This comes before the early return,
  // so a slider out of step is corrected even when the size itself stays the same.
  if (slider && slider->GetValue() != size) slider->SetValue(size);
  if (size == settings.tileSize) return;
  settings.tileSize = size;
  gallery->SetTileSize(size);
  // Each call restarts the wait: changes at 0, 200 and 400 ms lead to one save at 900 ms.
  saveTimer.StartOnce(kSaveDelayMs);
}

void CatalogueViews::ShowRows(bool show) {
  rowsShown = show;
  list->Show(show && !settings.gallery);
  gallery->Show(show && settings.gallery);
}

void CatalogueViews::ShowModelRows() {
  preview->Hide();
  // The gallery asks the list for its selection during this call, so the list should hold the new
  // rows already.
  gallery->ShowModelRows();
}

void CatalogueViews::ShowMoreModelRows() { gallery->ShowMoreModelRows(); }

void CatalogueViews::CallAfterRowsPainted(std::function<void()> action) {
  afterPaint = std::move(action);
  // Disowns an action that RowsPainted has already queued: one queued in round 1 finds round 2
  // when it runs and does nothing. Handing in nullptr counts as a round too.
  ++afterPaintRound;
  if (!afterPaint) return;
  list->RowsWindow()->Refresh();
  gallery->Refresh();
}

void CatalogueViews::RowsPainted() {
  if (!afterPaint) return;
  // After this paint has been drawn, not before.
  frame->CallAfter([this, round = afterPaintRound, action = std::move(afterPaint)] {
    if (round == afterPaintRound) action();
  });
  // A moved-from std::function has no defined state, so it is emptied outright; later paints then
  // return at the top.
  afterPaint = nullptr;
}

void CatalogueViews::ShowSelection() { gallery->ShowSelection(); }

long CatalogueViews::ListSelection() const { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

void CatalogueViews::SelectInList(long row) {
  if (row < 0 || row >= list->GetItemCount()) return;
  list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  list->EnsureVisible(row);
}

void CatalogueViews::Activate(long row) {
  preview->Hide();
  // The list's own activation: the window views or edits the row as for a
  // double click in the list.
  SelectInList(row);
  wxListEvent activation(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  activation.m_itemIndex = row;
  activation.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(activation);
}

void CatalogueViews::PressDelete() {
  preview->Hide();
  auto* button = dynamic_cast<wxButton*>(frame->FindWindow(deleteId));
  wxCommandEvent click(wxEVT_BUTTON, deleteId);
  click.SetEventObject(button ? static_cast<wxWindow*>(button) : frame);
  (button ? static_cast<wxWindow*>(button) : frame)->ProcessWindowEvent(click);
}

void CatalogueViews::PointerOnPicture(long row, const wxPoint& screenPoint) {
  // Id 0 stands for no picture, which is what a row of -1 gives.
  const int id = row >= 0 ? model.RowId(static_cast<std::size_t>(row)) : 0;
  preview->PointerAt(id, screenPoint);
}

void CatalogueViews::Save() {
  saveTimer.Stop();
  if (SaveGalleryView(iniPath, settings) != 0) {
    LogText("Unable to keep the view in '" + iniPath + "'.");
  }
}
