#pragma once
/// "Import a folder…" of the main list's context menu and the Add button's:
/// a whole archive of finished pictures proposed for review and imported in
/// the background.

#include <functional>
#include <string>
#include <vector>

#include "archive/archive_import.h"
#include "archive/proposed_record.h"

class wxGenericProgressDialog;
class wxWindow;
class ObjectCatalogue;

/// Asks for a folder, proposes a record for every picture in it, shows them
/// for review and imports the ticked ones. Messages are parented to
/// `parent`. True when any picture was stored (the caller refreshes its
/// list); `storedIds`, when given, gets the new rows' ids in the order
/// stored (for the solves after import).
bool ImportFolderCommand(wxWindow* parent, std::vector<int>* storedIds = nullptr);

/// The same for `folder`, once it is chosen.
bool ImportFolder(wxWindow* parent, const std::string& folder, std::vector<int>* storedIds = nullptr);

/// The proposed records of every picture under `folder`, read behind a
/// progress dialog; `problems` gets the folders that could not be read.
std::vector<ProposedPicture> ProposeFolder(wxWindow* parent, const std::string& folder, const ImportChoices& choices,
                                           ObjectCatalogue& catalogue, std::vector<WalkProblem>& problems);

/// Stores `items` in the background behind a progress dialog (pictures
/// done, the time remaining, Cancel) and shows the summary. `watch`, when
/// given, is called with the progress dialog at every refresh.
ArchiveImportSummary RunArchiveImport(wxWindow* parent, std::vector<ArchiveItem> items, const std::string& dataFolder,
                                      const std::function<void(wxGenericProgressDialog&)>& watch = {});
