#pragma once
/// Pictures waiting to be solved, solved one at a time on a worker thread of
/// their own so that no window ever waits for the solver.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "sky/object_catalogue.h"
#include "solve/field_objects.h"
#include "solve/plate_solver.h"

struct SolveTask {
  int imageId = 0;
  SolveJob job;
  /// Asked for by the user for this picture, rather than after an import.
  bool requested = false;
};

/// A finished task: the solver's outcome and, when solved, the objects of
/// the catalogue in its field and the main one among them.
struct SolveResult {
  SolveTask task;
  SolveOutcome outcome;
  std::vector<FieldObject> inField;
  /// Index into inField; -1 for none.
  int mainObject = -1;
};

class SolveQueue {
 public:
  /// `objects` must outlive the queue; it is only read.
  SolveQueue(SolverSetup setup, ObjectCatalogue& objects);
  /// Cancels what runs, drops what waits and waits for the worker to end.
  ~SolveQueue();
  SolveQueue(const SolveQueue&) = delete;
  SolveQueue& operator=(const SolveQueue&) = delete;

  /// Called on the worker thread after each task ends and whenever the
  /// queue's length changes: the receiver only arranges for the program
  /// thread to look (TakeResults, Pending).
  void SetNotify(std::function<void()> notify);

  /// Queues a picture; one already waiting or running is not queued twice.
  void Add(SolveTask task);

  /// Ends the running solve (its process group within half a second) and
  /// drops every waiting one.
  void CancelAll();

  /// Tasks waiting, plus the running one.
  std::size_t Pending() const;

  /// The image being solved now; 0 when none.
  int RunningImage() const;

  /// The results that arrived since the last call, oldest first.
  std::vector<SolveResult> TakeResults();

 private:
  void Work();

  SolverSetup setup_;
  ObjectCatalogue& objects_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<SolveTask> waiting_;
  std::vector<SolveResult> results_;
  int running_ = 0;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};
  std::function<void()> notify_;
  std::thread worker_;
};
