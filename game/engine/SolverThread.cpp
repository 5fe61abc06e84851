/*
 * Runs posted tasks one at a time on a worker thread. Post and Cancel replace the waiting task and
 * raise the cancel flag under mutex_, and Loop takes the task and clears the flag. runMutex_ keeps
 * RunHere's task from overlapping a background one.
 */
#include "SolverThread.h"

SolverThread::SolverThread() : thread_([this] { Loop(); }) {}

SolverThread::~SolverThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    next_ = nullptr;
    cancel_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SolverThread::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    next_ = std::move(task);
    cancel_ = true;
  }
  changed_.notify_all();
}

void SolverThread::Cancel() {
  std::lock_guard lock(mutex_);
  next_ = nullptr;
  cancel_ = true;
}

void SolverThread::RunHere(const std::function<void()>& task) {
  Cancel();
  std::lock_guard run(runMutex_);
  task();
}

bool SolverThread::IsBusy() const {
  std::lock_guard lock(mutex_);
  return running_ || next_ != nullptr;
}

void SolverThread::WaitIdle() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !running_ && !next_; });
}

void SolverThread::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || next_ != nullptr; });
    if (stop_) return;
    Task task = std::move(next_);
    next_ = nullptr;
    cancel_ = false;
    running_ = true;
    // The mutex is released while the task runs, so Post and Cancel can raise cancel_ in the
    // middle of a search.
    lock.unlock();
    {
      std::lock_guard run(runMutex_);
      task(cancel_);
    }
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}
