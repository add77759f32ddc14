#pragma once
/// "Export catalogue…" of the main list's context menu: the export of the
/// whole catalogue into a folder the user chooses, run on a worker thread
/// with its own connection while a progress dialog offers a cancel.

#include <functional>
#include <string>

class wxGenericProgressDialog;
class wxWindow;

/// Asks for a folder, then exports into it. Messages are parented to `parent`.
void ExportCatalogueCommand(wxWindow* parent);

/// What became of one export.
enum class ExportOutcome { Done, Refused, Cancelled, Failed };

/// Exports the open catalogue (data folder `dataFolder`) into `folder`,
/// which must be missing or empty, and tells the user how it went.
/// `watch`, when given, is called on the GUI thread with the progress dialog
/// before the worker starts and then at every refresh.
ExportOutcome RunCatalogueExport(wxWindow* parent, const std::string& dataFolder, const std::string& folder,
                                 const std::function<void(wxGenericProgressDialog&)>& watch = {});
