#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The history of finished deals behind the statistics window: a text file in the program's data
// folder (GameFiles::Folder), one line per deal, the oldest first:
//   <seconds since the epoch> TAB <game name> TAB W or L TAB <milliseconds> TAB <moves>
//   TAB <deal number>
// A deal is recorded won when the game ends it won, and lost when a new deal replaces one that
// was counted as played and not won. The file keeps the last kMaxPerGame deals of each game.
// Every change re-reads the file and writes it anew (atomically) under the statistics lock
// (StatsStore::Lock), so that two running programs never lose a deal; a line that does not
// parse is dropped.
class DealHistory {
 public:
  static constexpr const char* kFileName = "history.txt";
  static constexpr size_t kMaxPerGame = 1000;
  // Far beyond six games' kMaxPerGame lines (about 60 bytes each).
  static constexpr uint64_t kMaxFileBytes = 4 * 1024 * 1024;

  struct Record {
    int64_t when = 0;
    std::string game;
    bool won = false;
    uint64_t ms = 0;
    uint32_t moves = 0;
    uint32_t deal = 0;
    bool operator==(const Record&) const = default;
  };

  // What the statistics window shows of a game's records.
  struct Summary {
    int currentStreak = 0;  // wins since the last loss
    int longestStreak = 0;
    std::optional<uint64_t> bestMs;     // of a won deal; none without one
    std::optional<uint64_t> averageMs;  // of the won deals
    std::optional<uint32_t> fewestMoves;
  };

  // The file's path.
  static std::string FilePath();
  // Adds a record under the lock; false when the lock, the read or the write failed (a file
  // that is not a regular file of at most kMaxFileBytes is never replaced).
  static bool Add(const Record& record);
  // The records of `game`, the oldest first (none when the file cannot be read).
  static std::vector<Record> Read(const std::string& game);
  // Removes every record of `game` under the lock.
  static bool Reset(const std::string& game);

  // ---- The file's text ----
  // The records of every line that parses, in file order.
  static std::vector<Record> Parse(std::string_view text);
  static std::string Format(const std::vector<Record>& records);
  // Drops the oldest records of each game beyond `maxPerGame`, keeping the order.
  static void Trim(std::vector<Record>& records, size_t maxPerGame = kMaxPerGame);
  // The streaks, best and average time and fewest moves of `records` (one game's, oldest first).
  static Summary Summarise(const std::vector<Record>& records);
};
