#pragma once
/// The main window's side of plate solving: which pictures go to the solve
/// queue, what the status line says meanwhile, and where the answers are
/// stored. The solver itself never runs on the program thread.

#include <wx/string.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <string>

#include "sky/object_catalogue.h"
#include "solve/solve_queue.h"

class PictureSolving {
 public:
  /// `owner` hands the answers to the program thread; `showProgress` puts a
  /// text in the status line (empty when idle); `solved` is called after an
  /// answer has changed an image's rows. The queue starts with the first
  /// picture to solve, so start-up pays nothing for it.
  PictureSolving(wxWindow* owner, std::string dataFolder, ObjectCatalogue& objects,
                 std::function<void(const wxString&)> showProgress, std::function<void(int imageId)> solved);
  /// Cancels what runs and waits for the queue's worker to end.
  ~PictureSolving();
  PictureSolving(const PictureSolving&) = delete;
  PictureSolving& operator=(const PictureSolving&) = delete;

  /// Whether astrometry.net's programs are installed.
  bool Installed() const { return installed; }

  /// The list menu's entry: "Solve picture", or what to install.
  wxString MenuLabel() const;

  /// Queues image `imageId` when the catalogue's setting asks for a solve
  /// after each import and the solver is installed.
  void SolveAfterImport(int imageId);

  /// Queues image `imageId` because the user asked: a picture that cannot
  /// be solved is then reported in a message box.
  void Solve(int imageId);

  /// Ends the running solve and drops the waiting ones.
  void CancelAll();

  /// Whether any picture is waiting or being solved.
  bool Busy() const;

  /// Whether the catalogue keeps the objects of solved fields (a catalogue
  /// the update has not reached does not).
  bool FieldsKept() const { return fieldsKept; }

 private:
  void Queue(int imageId, bool requested);
  void Collect();
  void ShowProgress();
  void Report(const SolveTask& task, const std::string& message);

  wxWindow* owner;
  std::string dataFolder;
  ObjectCatalogue& objects;
  std::function<void(const wxString&)> showProgress;
  std::function<void(int)> solved;
  bool installed = false;
  bool fieldsKept = false;
  std::unique_ptr<SolveQueue> queue;
  // Lets a result that arrives while this object is going away be dropped.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// The status line's text for a queue solving `runningImage` with
/// `pending` pictures in all (the running one included); empty when idle.
wxString SolvingProgressText(int runningImage, std::size_t pending);
