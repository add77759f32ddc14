#pragma once
/// The review table of an archive import: every proposed record in one
/// grid, edited in place, before anything is stored.

#include <wx/dialog.h>
#include <wx/grid.h>

#include <atomic>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "archive/archive_review.h"

class wxStaticText;

class ArchiveReviewDialog : public wxDialog {
 public:
  /// Shows `review`; hashes (with `knownHashes`, the catalogue's) and
  /// thumbnails are read on a worker while the table is open. Ends with
  /// wxID_OK on "Import".
  ArchiveReviewDialog(wxWindow* parent, ArchiveReview& review, std::unordered_set<std::string> knownHashes);
  ~ArchiveReviewDialog() override;

  wxGrid* Grid() const { return grid; }

  enum { ID_FILL_DOWN = 5060, ID_REVIEW_GRID = 5061 };

 private:
  void OnFillDown(wxCommandEvent& event);
  void OnImport(wxCommandEvent& event);
  void OnLabelClick(wxGridEvent& event);
  void OnCellChanged(wxGridEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void RefreshRows();
  void ShowProblemOf(int row);
  void ReadInBackground();
  void StopReading();

  ArchiveReview& review;
  std::unordered_set<std::string> knownHashes;
  wxGrid* grid = nullptr;
  wxStaticText* problemLine = nullptr;
  wxStaticText* countLine = nullptr;
  int sortedColumn = -1;
  bool sortedAscending = true;

  // Read on the worker, handed over on the window's thread.
  std::unordered_map<std::string, wxBitmap> thumbnails;  // by source path
  std::thread reader;
  std::atomic<bool> stopReading{false};

  friend class ReviewGridTable;
  friend class ThumbnailRenderer;
  wxDECLARE_EVENT_TABLE();
};
