#pragma once
/// The two views of the main window's rows, the list and the gallery: they
/// show the same model, the gallery takes its selection from the list, and
/// the keys and pointer do the same in both. Which one is shown, and the
/// gallery's tile size, are this workstation's and kept in its INI file.

#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "thumbs/gallery_settings.h"

class HoverPreview;
class ImageListModel;
class ThumbnailCache;
class wxBitmap;
class wxButton;
class wxCatalogueListCtrl;
class wxGalleryCtrl;
class wxSlider;
class wxWindow;

class CatalogueViews {
 public:
  /// The gallery becomes a child of `frame`, beside `list`, and draws the
  /// thumbnails of `thumbnails`, which must outlive the views. `deleteId` is
  /// the frame's Delete button, which the Delete key presses in either view.
  /// `iniPath` keeps the view and the tile size.
  CatalogueViews(wxWindow* frame, wxCatalogueListCtrl* list, const ImageListModel& model, ThumbnailCache& thumbnails,
                 const std::string& dataFolder, int deleteId, std::string iniPath);
  ~CatalogueViews();
  CatalogueViews(const CatalogueViews&) = delete;
  CatalogueViews& operator=(const CatalogueViews&) = delete;

  /// The button that switches between the views, and the tile-size slider
  /// shown with the gallery, both on `panel`.
  wxButton* CreateGalleryButton(wxWindow* panel, int id, const wxBitmap& icon, int charUnit);
  wxSlider* CreateTileSizeSlider(wxWindow* panel, int charUnit);

  /// Shows the view the INI file names; called once the window is laid out.
  void ShowSavedView();
  /// Shows the gallery or the list, and keeps the choice.
  void ShowGallery(bool gallery);
  bool GalleryShown() const { return settings.gallery; }
  /// Sets the tile size as the slider does, and keeps it.
  void SetTileSize(int size);

  /// Shows the view in use, or neither (while the empty-catalogue hint is up).
  void ShowRows(bool show);
  /// The model's rows changed: the gallery shows them afresh.
  void ShowModelRows();
  /// The model has gained rows after those shown: the gallery adds them.
  void ShowMoreModelRows();
  /// Runs `action` once, soon after the view in use has next painted its
  /// rows; replaces an action still waiting, and nullptr drops it.
  void CallAfterRowsPainted(std::function<void()> action);
  /// The list's selection changed from the program: the gallery follows.
  void ShowSelection();

  wxGalleryCtrl* Gallery() const { return gallery; }
  wxSlider* TileSizeSlider() const { return slider; }
  ThumbnailCache& Thumbnails() const { return thumbnails; }
  HoverPreview& Preview() const { return *preview; }

 private:
  /// Shows the view the settings name; with `focus` it takes the keyboard.
  void ApplyView(bool focus);
  long ListSelection() const;
  void SelectInList(long row);
  void Activate(long row);
  void PressDelete();
  void PointerOnPicture(long row, const wxPoint& screenPoint);
  void RowsPainted();
  void Save();

  // A drag of the slider sets many sizes in a row; the last one is kept
  // once the slider has rested a moment, not each of them.
  static constexpr int kSaveDelayMs = 500;

  wxWindow* frame;
  wxCatalogueListCtrl* list;
  const ImageListModel& model;
  int deleteId;
  std::string iniPath;
  GalleryViewSettings settings;
  bool rowsShown = true;
  ThumbnailCache& thumbnails;
  int readyToken = 0;
  std::unique_ptr<HoverPreview> preview;
  wxGalleryCtrl* gallery = nullptr;
  wxSlider* slider = nullptr;
  wxTimer saveTimer;
  std::function<void()> afterPaint;
  // Counts the actions handed in, so that one already queued after a paint
  // does not run once a newer one has taken its place.
  unsigned afterPaintRound = 0;
};
