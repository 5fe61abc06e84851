#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QLockFile;

// The games' statistics in the settings store ("Played" and "Won" of a key such as
// "Games/Klondike"), changed only by increments: a change is added to the value that the file
// holds at that moment, under a lock file beside the settings file, so that any number of
// running programs count every deal. Other settings keep "the last writer wins".
class StatsStore {
 public:
  static constexpr const char* kPlayedValue = "Played";
  static constexpr const char* kWonValue = "Won";
  // The lock file: the settings file's path followed by this.
  static constexpr const char* kLockSuffix = ".stats.lock";
  // How long a change waits for another program's change to end.
  static constexpr int kLockTimeoutMs = 5000;

  struct Counts {
    int64_t played = 0;
    int64_t won = 0;
  };

  // Holds the statistics lock while it lives. Every read-change-write of statistics values
  // (the counts here, and any later record kept beside them) runs under it.
  class Lock {
   public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    // False when the lock could not be taken within kLockTimeoutMs.
    bool IsLocked() const { return locked_; }

   private:
    std::unique_ptr<QLockFile> file_;
    bool locked_ = false;
  };

  // Under the lock: re-reads `key` from the file, adds the deltas to "Played" and "Won" (a
  // missing or ill-typed value counts as 0; sums stop at the limits of 64 bits), writes both
  // and syncs. True with `after` (when given) set to the new values; false when the lock or
  // the write failed, with `after` untouched (the store may then be unchanged).
  static bool AddToStats(const std::string& key, int64_t playedDelta, int64_t wonDelta,
                         Counts* after = nullptr);
  // Under the lock: sets "Played" and "Won" of `key` to 0 (the statistics window's Reset).
  // False when the lock or the write failed.
  static bool ResetStats(const std::string& key);
};
