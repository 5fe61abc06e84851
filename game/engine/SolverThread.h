#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// One background thread that runs the solver's tasks one at a time, so that a search never
// blocks the user-interface thread and at most one search (and its memory) exists at a time.
//
// A task gets a cancel flag that it passes to Solver::Solve: Post and Cancel set it, and the
// search then ends soon with an Unknown verdict. A task reports its result itself (the owner
// gives it a way to hand the result to its own thread).
class SolverThread {
 public:
  using Task = std::function<void(const std::atomic<bool>& cancel)>;

  SolverThread();
  // Cancels the running task, drops the waiting one and joins the thread.
  ~SolverThread();
  SolverThread(const SolverThread&) = delete;
  SolverThread& operator=(const SolverThread&) = delete;

  // Cancels the running task and makes `task` the next one (a task that was waiting is dropped).
  void Post(Task task);
  // Cancels the running task and drops the waiting one.
  void Cancel();
  // Cancels and drops as Cancel does, waits for the running task to end, and runs `task` on the
  // calling thread while no background task runs (for a search the player waits for).
  void RunHere(const std::function<void()>& task);
  // Whether a task runs or waits.
  bool IsBusy() const;
  // Waits until no task runs or waits (tests).
  void WaitIdle() const;

 private:
  void Loop();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::mutex runMutex_;  // held while a task runs, on either thread
  Task next_;
  bool running_ = false;
  bool stop_ = false;
  std::atomic<bool> cancel_{false};
  std::thread thread_;
};
