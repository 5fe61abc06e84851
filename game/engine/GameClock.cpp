#include "GameClock.h"

namespace {
uint64_t MillisecondsBetween(GameClock::Clock::time_point from, GameClock::Clock::time_point to) {
  if (to <= from) return 0;
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}
}  // namespace

void GameClock::Reset(uint64_t elapsedMs) {
  elapsedMs_ = elapsedMs;
  begun_ = false;
  ended_ = false;
}

void GameClock::Settle(Clock::time_point now) {
  if (IsRunning()) elapsedMs_ += MillisecondsBetween(since_, now);
  since_ = now;
}

void GameClock::Begin(Clock::time_point now) {
  Settle(now);
  begun_ = true;
}

void GameClock::Hold(bool held, Clock::time_point now) {
  Settle(now);
  held_ = held;
}

void GameClock::End(Clock::time_point now) {
  Settle(now);
  ended_ = true;
}

uint64_t GameClock::ElapsedMs(Clock::time_point now) const {
  return IsRunning() ? elapsedMs_ + MillisecondsBetween(since_, now) : elapsedMs_;
}
