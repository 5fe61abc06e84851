#pragma once

#include <chrono>
#include <cstdint>

// The clock of one deal. It runs only while the deal has begun (a card was pressed), the
// window is not held (minimised) and the deal has not ended; the time it ran adds up. Every
// call takes the present moment, so tests drive it with their own times.
class GameClock {
 public:
  using Clock = std::chrono::steady_clock;

  // Stopped at `elapsedMs`, not begun, not held: the clock of a new deal (0), or of a resumed
  // one, which runs again at the next press.
  void Reset(uint64_t elapsedMs = 0);
  // A card was pressed: the clock runs unless it is held or ended.
  void Begin(Clock::time_point now = Clock::now());
  // The window was minimised (true) or shown again (false).
  void Hold(bool held, Clock::time_point now = Clock::now());
  // The deal ended: the clock stops for good, until the next Reset.
  void End(Clock::time_point now = Clock::now());

  uint64_t ElapsedMs(Clock::time_point now = Clock::now()) const;
  bool IsRunning() const { return begun_ && !held_ && !ended_; }

 private:
  // Adds the time run since `since_` when the clock runs; called before every change of state.
  void Settle(Clock::time_point now);

  uint64_t elapsedMs_ = 0;
  Clock::time_point since_{};
  bool begun_ = false;
  bool held_ = false;
  bool ended_ = false;
};
