/*
 * Sends pictures to a solve queue with a worker of its own, then stores and announces the answers
 * on the program thread. Queue checks a picture and adds it as a task; the queue's notice arrives
 * on the worker and only posts a call to Collect, which saves the results, calls `solved` and
 * refreshes the status text. The `requested` flag travels with the task and decides whether a
 * failure opens a message or only goes to the log.
 */
#include "solve/picture_solving.h"

#include "base/folders.h"
#include "base/log.h"
#include "controls/notices.h"
#include "db/image_store.h"
#include "solve/solution_store.h"

namespace {

constexpr const char* kSolveMenuLabel = "Solve picture";

}  // namespace

wxString SolvingProgressText(int runningImage, std::size_t pending) {
  if (pending == 0) return wxString();
  if (runningImage == 0) {
    return pending == 1 ? wxString("1 picture to solve")
                        : wxString::Format("%d pictures to solve", static_cast<int>(pending));
  }
  if (pending == 1) return wxString::Format("Solving picture %d", runningImage);
  // `pending` includes the running picture: image 7 with 3 pending reads "Solving picture 7 (2
  // more waiting)".
  return wxString::Format("Solving picture %d (%d more waiting)", runningImage, static_cast<int>(pending - 1));
}

PictureSolving::PictureSolving(wxWindow* owner, std::string dataFolder, ObjectCatalogue& objects,
                               std::function<void(const wxString&)> showProgress, std::function<void(int)> solved)
    : owner(owner),
      dataFolder(std::move(dataFolder)),
      objects(objects),
      showProgress(std::move(showProgress)),
      solved(std::move(solved)) {
  // Looked up only here, so a solver installed later is not noticed until this object is made
  // again.
  installed = SolverInstalled(SolverSetup());
  fieldsKept = FieldObjectsKept();
}

// Calls already posted to the owner may run after this object is gone; they find `alive` false or
// expired and do nothing. The owner must outlive this object, because the worker can post to it
// until the queue has ended.
PictureSolving::~PictureSolving() {
  *alive = false;
  // The queue's destructor ends the solver's process group and joins the worker.
  queue.reset();
}

wxString PictureSolving::MenuLabel() const {
  if (installed) return kSolveMenuLabel;
  return wxString::FromUTF8(std::string(kSolveMenuLabel) +
                            " (install astrometry.net and astrometry-data-tycho2-10-19 first)");
}

void PictureSolving::SolveAfterImport(int imageId) {
  if (installed && ReadSolveAfterImport()) Queue(imageId, false);
}

void PictureSolving::Solve(int imageId) {
  if (!installed) {
    ShowNotice(wxString::FromUTF8(kSolverMissingMessage), owner);
    return;
  }
  Queue(imageId, true);
}

void PictureSolving::CancelAll() {
  if (queue) queue->CancelAll();
  ShowProgress();
}

bool PictureSolving::Busy() const { return queue && queue->Pending() > 0; }

void PictureSolving::Queue(int imageId, bool requested) {
  SolveTask task;
  task.imageId = imageId;
  task.requested = requested;
  ImageRecord record;
  record.id = imageId;
  if (ImageSelect(record) != 0) {
    Report(task, "Unable to read image record!");
    return;
  }
  task.job.picturePath = ImageFilePath(dataFolder, imageId);
  if (!ReadPngSize(task.job.picturePath, task.job.width, task.job.height)) {
    Report(task, "The picture of this image could not be read, so it cannot be solved.");
    return;
  }
  // Needs the width read just above, so the picture's size has to be known first.
  task.job.expectedArcsecPerPixel = EquipmentArcsecPerPixel(record, task.job.width);
  if (!queue) {
    // Read once: which index files are installed does not change while the program runs.
    queue = std::make_unique<SolveQueue>(InstalledSolverSetup(), objects);
    // The posted call holds its own weak copy, so it can test whether this object still lives
    // without touching it.
    std::weak_ptr<bool> living = alive;
    queue->SetNotify([this, living] {
      // On the queue's worker: only a note to the program thread.
      owner->CallAfter([this, living] {
        if (auto still = living.lock(); still && *still) Collect();
      });
    });
  }
  queue->Add(std::move(task));
  ShowProgress();
}

void PictureSolving::Collect() {
  if (!queue) return;
  for (SolveResult& result : queue->TakeResults()) {
    const int id = result.task.imageId;
    switch (result.outcome.status) {
      case SolveStatus::kSolved: {
        // mainObject is an index into inField, negative when there is none. The pointer is good
        // only while `result` keeps its list unchanged.
        const FieldObject* main = result.mainObject >= 0 ? &result.inField[result.mainObject] : nullptr;
        if (SolutionSave(id, result.outcome.solution, result.inField, main) != 0) {
          // The image may have been deleted while it was being solved.
          LogMessage("Unable to store the plate solution of image %d.", id);
        } else {
          LogMessage("Image %d solved: %.2f arc-sec/pixel, %d catalogued objects in its field.", id,
                     result.outcome.solution.arcsecPerPixel, static_cast<int>(result.inField.size()));
          // Called only after the save has succeeded, so the listener finds the new solution in
          // the store.
          if (solved) solved(id);
        }
        break;
      }
      // A cancelled solve is neither logged nor shown as a failure.
      case SolveStatus::kCancelled:
        break;
      default:
        Report(result.task, result.outcome.message);
        break;
    }
  }
  ShowProgress();
}

void PictureSolving::Report(const SolveTask& task, const std::string& message) {
  LogMessage("Image %d not solved: %s", task.imageId, message.c_str());
  if (task.requested) ShowNotice(wxString::FromUTF8(message), owner);
}

void PictureSolving::ShowProgress() {
  if (!showProgress) return;
  // Before the first picture there is no queue, and the status text is empty as it is when idle.
  showProgress(queue ? SolvingProgressText(queue->RunningImage(), queue->Pending()) : wxString());
}
