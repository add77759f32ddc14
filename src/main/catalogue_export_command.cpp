#include "main/catalogue_export_command.h"

#include <mysql.h>
#include <wx/dirdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <atomic>
#include <thread>

#include "app/skyfolio_app.h"
#include "controls/notices.h"
#include "db/catalogue_db.h"
#include "transfer/catalogue_transfer.h"

namespace {

// What the worker and the GUI thread share. The counters and flags are
// atomic; the rest is written by the worker before `finished` and read by
// the GUI thread after the join.
struct ExportJob {
  std::atomic<long> done{0};
  std::atomic<long> total{-1};
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  int status = 1;
  ExportSummary summary;
  std::string errorText;
};

// The worker: the program's connection belongs to the GUI thread, so the
// export reads on a side connection of its own.
void RunExportJob(ExportJob& job, const std::string& dataFolder, const std::string& folder) {
  mysql_thread_init();
  MYSQL* handle = DbOpenSideConnection(job.errorText);
  if (handle) {
    ExportOptions options;
    options.cancel = &job.cancel;
    options.progress = [&job](long done, long total) {
      job.total = total;
      job.done = done;
    };
    job.status = ExportCatalogue(handle, dataFolder, folder, options, job.summary, job.errorText);
    mysql_close(handle);
  }
  mysql_thread_end();
  job.finished = true;
}

}  // namespace

ExportOutcome RunCatalogueExport(wxWindow* parent, const std::string& dataFolder, const std::string& folder,
                                 const std::function<void(wxGenericProgressDialog&)>& watch) {
  if (!IsUsableExportFolder(folder)) {
    ShowNotice("The folder for the export must be empty!", parent);
    return ExportOutcome::Refused;
  }
  ExportJob job;
  {
    wxGenericProgressDialog progress("Skyfolio", "Exporting the catalogue\u2026", 1000, parent,
                                     wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_SMOOTH);
    if (watch) watch(progress);
    if (!progress.Pulse()) job.cancel = true;
    std::thread worker(RunExportJob, std::ref(job), dataFolder, folder);
    while (!job.finished) {
      if (watch) watch(progress);
      long total = job.total, done = job.done;
      bool goOn = total > 0 ? progress.Update(static_cast<int>(done * 1000 / total),
                                              wxString::Format("Exporting the catalogue: picture %ld of %ld", done,
                                                               total))
                            : progress.Pulse();
      if (!goOn) job.cancel = true;
      wxMilliSleep(20);
    }
    worker.join();
  }
  if (job.status == 0) {
    // A message box cannot show thousands of lines.
    ShowNotice(wxString::FromUTF8(ExportSummaryText(job.summary, folder, 10)), parent);
    return ExportOutcome::Done;
  }
  if (job.summary.cancelled) {
    ShowNotice("The export was cancelled; the chosen folder was left empty.", parent);
    return ExportOutcome::Cancelled;
  }
  ShowNotice("Unable to export catalogue!\n" + wxString::FromUTF8(job.errorText), parent);
  return ExportOutcome::Failed;
}

void ExportCatalogueCommand(wxWindow* parent) {
  wxDirDialog dialog(parent, "Choose an empty folder for the export", wxEmptyString,
                     wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, "dialog");
  if (dialog.ShowModal() != wxID_OK) return;
  RunCatalogueExport(parent, wxGetApp().settings.dataFolder, dialog.GetPath().utf8_string());
}
