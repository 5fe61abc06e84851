#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Position.h"

// A game in progress as the save file keeps it: which deal of which game, how far the player
// got (the position, and the undo and redo history as positions), the deal's clock and move
// count, and whether the deal has been counted as played (and won) in the statistics.
//
// The file (little-endian):
//   "ZELSAVE\n", u32 version (kVersion), u16 length + the game's name (UTF-8, at most
//   kMaxNameBytes), u32 deal number, i32 level, u8 flags (bit 0 counted as played, bit 1
//   counted as won), u32 + u32 the clock in milliseconds (low, high), u32 moves,
//   u32 undo steps, u32 redo steps, then the current position, the undo steps (the oldest
//   first) and the redo steps (the next to redo last), and at the end u32 FNV-1a of every
//   byte before it.
//   A position: u8 piles, u8 counters, per pile u8 cards + u16 card bits each
//   (model::CardId::Bits), then i32 per counter.
// No other layout is read: another magic, another version, a wrong checksum, a count beyond
// the bounds or bytes left over refuse the whole file.
struct SavedGame {
  static constexpr char kMagic[] = "ZELSAVE\n";
  static constexpr size_t kMagicBytes = 8;
  static constexpr uint32_t kVersion = 1;
  static constexpr size_t kMaxNameBytes = 64;
  // Undo and redo steps kept, each; a longer history keeps its latest steps.
  static constexpr uint32_t kMaxSteps = 20000;
  // Far beyond the largest file the bounds allow: (1 + 2 * kMaxSteps) positions of at most
  // 32 + 2 * 104 + 24 + 2 bytes.
  static constexpr uint64_t kMaxFileBytes = 16 * 1024 * 1024;

  std::string game;  // the registry's name ("Free Cell")
  uint32_t dealNumber = 0;
  int32_t level = 0;
  bool countedPlayed = false;
  bool countedWon = false;
  uint64_t clockMs = 0;
  uint32_t moves = 0;
  model::Position position;
  std::vector<model::Position> undo;  // the oldest first
  std::vector<model::Position> redo;  // the next to redo last

  bool operator==(const SavedGame&) const = default;
};

// The file's bytes. Histories longer than kMaxSteps keep their latest steps (undo: the last
// ones; redo: the ones to redo first).
std::vector<uint8_t> EncodeSavedGame(const SavedGame& game);

// Reads a whole file, all or nothing: std::nullopt unless the bytes hold exactly one save of
// the layout above, whose game is `expectedGame` (a registry name), whose level is one the
// game has, and every position of which fits the game's rules (model::Rules::Fits) and holds
// exactly the cards of the deal of that number and level, no more, no fewer.
std::optional<SavedGame> DecodeSavedGame(std::span<const uint8_t> bytes,
                                         const std::string& expectedGame);

// FNV-1a over `bytes`: the file's last four bytes.
uint32_t SavedGameChecksum(std::span<const uint8_t> bytes);
