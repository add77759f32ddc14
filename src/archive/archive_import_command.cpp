/*
 * Carries a folder import from the chooser to the closing summary. ImportFolder has the folder
 * walked and a record proposed for each picture, lets the user tick them in the review dialog, and
 * hands the ticked items to RunArchiveImport. There, worker threads prepare the pictures while
 * this thread stores the rows and refreshes the progress dialog between them. Backing out of the
 * chooser or the review stores nothing.
 */
#include "archive/archive_import_command.h"

#include <wx/dirdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "app/skyfolio_app.h"
#include "archive/archive_picture.h"
#include "archive/archive_review_dialog.h"
#include "archive/folder_walk.h"
#include "archive/object_in_name.h"
#include "base/log.h"
#include "base/program_thread.h"
#include "controls/file_name_rules.h"
#include "controls/notices.h"
#include "controls/picture_tools.h"
#include "db/image_store.h"
#include "sky/object_catalogue.h"

namespace fs = std::filesystem;

std::vector<ProposedPicture> ProposeFolder(wxWindow* parent, const std::string& folder, const ImportChoices& choices,
                                           ObjectCatalogue& catalogue, std::vector<WalkProblem>& problems) {
  std::vector<ProposedPicture> proposed;
  // Both results are filled by reference from inside the lambda, so it must have finished before
  // proposed is returned.
  RunBehindProgress(parent, "Reading the folder...", [&] {
    FolderWalk walk = WalkPictureFolder(folder, [](std::string_view name) { return IsImageFileName(name); });
    problems = std::move(walk.problems);
    // The folder's own last name goes along with the walk: "/pictures/M31" passes "M31", while a
    // path ending in a slash would pass an empty name.
    proposed = ProposeAll(walk, ShownFileName(fs::path(folder).filename().string()), choices, catalogue,
                          ArchiveImport::WorkersForThisMachine());
  });
  return proposed;
}

ArchiveImportSummary RunArchiveImport(wxWindow* parent, std::vector<ArchiveItem> items, const std::string& dataFolder,
                                      const std::function<void(wxGenericProgressDialog&)>& watch) {
  std::unordered_set<std::string> known;
  // Read afresh here, so rows stored while the review was open count as known too. A failed read
  // is logged and the import goes on with what the set holds.
  if (ImageReadSourceHashes(known) != 0) LogText("Unable to read the source hashes of the catalogue.");
  // Counted before the items are moved into the import, which leaves this vector without
  // dependable contents.
  const int total = static_cast<int>(items.size());
  ArchiveImportSummary summary;
  {
    // Declared before the progress dialog, so it is destroyed after it: the dialog closes first,
    // then the destructor waits for the workers and removes pictures prepared but not stored.
    ArchiveImport import(std::move(items), dataFolder, std::move(known), PrepareArchivePicture,
                         ArchiveImport::WorkersForThisMachine());
    wxGenericProgressDialog progress(
        "Skyfolio", wxString::Format("Importing %d pictures...", total), std::max(total, 1), parent,
        wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME | wxPD_SMOOTH | wxPD_AUTO_HIDE);
    // Short waits keep the windows painted between two stored rows.
    while (import.StoreNext(std::chrono::milliseconds(15))) {
      const int done = static_cast<int>(import.Handled());
      if (watch) watch(progress);
      // The dialog ends itself at its maximum: that is for the summary.
      if (!progress.Update(std::min(done, std::max(total - 1, 0)),
                           wxString::Format("%d of %d pictures done", done, total))) {
        import.Cancel();
      }
    }
    // Copied while the import still exists; the block's end destroys it, before the notice is
    // shown.
    summary = import.Summary();
  }
  ShowNotice(wxString::FromUTF8(ArchiveImportSummaryText(summary)), parent);
  return summary;
}

bool ImportFolderCommand(wxWindow* parent, std::vector<int>* storedIds) {
  AppSettings& settings = wxGetApp().settings;
  wxDirDialog chooser(parent, "Choose a folder of pictures to import", wxString::FromUTF8(settings.lastImportFolder),
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "dirdlg");
  if (chooser.ShowModal() != wxID_OK) return false;
  // The chooser gives the folder's name as text: a name that is not UTF-8
  // comes back converted, and the walk below reads every name beneath it
  // by its bytes.
  return ImportFolder(parent, chooser.GetPath().utf8_string(), storedIds);
}

bool ImportFolder(wxWindow* parent, const std::string& folder, std::vector<int>* storedIds) {
  AppSettings& settings = wxGetApp().settings;
  const ImportChoices choices = ReadImportChoices(settings.importScope.str(), settings.importCamera.str(),
                                                  settings.importFilter.str(), settings.importExposure.str());
  std::vector<WalkProblem> problems;
  std::vector<ProposedPicture> proposed = ProposeFolder(parent, folder, choices, wxGetApp().SkyObjects(), problems);
  // Logged before the empty check, so an unreadable folder leaves a trace even when no picture was
  // found.
  for (const WalkProblem& problem : problems)
    LogText("Unable to read the folder '" + problem.shownPath + "': " + problem.reason);
  if (proposed.empty()) {
    ShowNotice("There are no pictures in that folder.", parent);
    return false;
  }

  std::unordered_set<std::string> known;
  ImageReadSourceHashes(known);
  ArchiveReview review(std::move(proposed), choices);
  std::vector<ArchiveItem> items;
  {
    ArchiveReviewDialog dialog(parent, review, std::move(known));
    if (dialog.ShowModal() != wxID_OK) return false;
    items = review.TickedItems();
  }
  const ArchiveImportSummary summary = RunArchiveImport(parent, std::move(items), settings.dataFolder);
  // Reached only after an import has run; the earlier returns leave the caller's vector untouched.
  if (storedIds) *storedIds = summary.storedIds;
  // A cancelled or partly failed import still counts as true if at least one row was stored, since
  // the caller's list has changed.
  return summary.imported > 0;
}
