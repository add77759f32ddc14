/*
 * Runs solve tasks one after another on a single worker thread. Add puts a task in the waiting
 * list and wakes the worker, which solves it, looks up the objects in its field and leaves a
 * result for TakeResults. One mutex guards the shared state; it is released during the solve and
 * before the notify callback, so the callback may call back into the queue.
 */
#include "solve/solve_queue.h"

#include <algorithm>

SolveQueue::SolveQueue(SolverSetup setup, ObjectCatalogue& objects)
    : setup_(std::move(setup)), objects_(objects), worker_([this] { Work(); }) {}

SolveQueue::~SolveQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    waiting_.clear();
    cancel_ = true;
  }
  wake_.notify_all();
  // A running solve still delivers its result and calls notify before the worker ends, so the
  // receiver must outlive this join.
  worker_.join();
}

void SolveQueue::SetNotify(std::function<void()> notify) {
  std::lock_guard<std::mutex> lock(mutex_);
  notify_ = std::move(notify);
}

void SolveQueue::Add(SolveTask task) {
  std::function<void()> notify;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // running_ is 0 while idle, so a task with image id 0 is not accepted then.
    if (task.imageId == running_) return;
    auto same = [&](const SolveTask& waiting) { return waiting.imageId == task.imageId; };
    auto found = std::find_if(waiting_.begin(), waiting_.end(), same);
    if (found != waiting_.end()) {
      // Asked for again by the user: the answer is then shown to the user.
      found->requested = found->requested || task.requested;
      return;
    }
    waiting_.push_back(std::move(task));
    notify = notify_;
  }
  wake_.notify_all();
  if (notify) notify();
}

void SolveQueue::CancelAll() {
  std::function<void()> notify;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
    // Waiting tasks vanish without a result; the running one still delivers its outcome.
    if (running_ != 0) cancel_ = true;
    notify = notify_;
  }
  if (notify) notify();
}

std::size_t SolveQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_.size() + (running_ != 0 ? 1 : 0);
}

int SolveQueue::RunningImage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

std::vector<SolveResult> SolveQueue::TakeResults() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<SolveResult> taken;
  taken.swap(results_);
  return taken;
}

void SolveQueue::Work() {
  for (;;) {
    SolveTask task;
    std::function<void()> starting;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      task = std::move(waiting_.front());
      waiting_.pop_front();
      running_ = task.imageId;
      // Reset under the lock, so a cancel meant for the previous task cannot end this one, and one
      // that comes later is not lost.
      cancel_ = false;
      starting = notify_;
    }
    if (starting) starting();
    SolveResult result;
    result.outcome = SolvePicture(task.job, setup_, cancel_);
    if (result.outcome.status == SolveStatus::kSolved) {
      result.inField = ObjectsInField(result.outcome.solution.wcs, objects_.Objects());
      const FieldObject* main = MainObject(result.outcome.solution.wcs, result.inField);
      // The subtraction needs MainObject to point into inField; an index also stays right when the
      // result is copied.
      result.mainObject = main ? static_cast<int>(main - result.inField.data()) : -1;
    }
    result.task = std::move(task);
    std::function<void()> notify;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Cleared together with storing the result, so whoever sees the image finished can already
      // take its result.
      running_ = 0;
      results_.push_back(std::move(result));
      notify = notify_;
    }
    if (notify) notify();
  }
}
