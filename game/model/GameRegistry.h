#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Rules.h"

namespace model {

// One choice of a game's level dialog: the name tests and the dialog's buttons know it by, and
// the text the player reads.
struct LevelChoice {
  const char* objectName;
  const char* text;
};

// Everything the program knows of a game besides its rules: its type number (the menu order
// and the stored "Game" value), name, menu caption, and its level dialog when it has one.
// Adding a game means one rules unit, one line in the registry and one rules text.
struct GameInfo {
  int type;
  const char* name;     // shown in the status bar; names the rules text and the statistics key
  const char* caption;  // the "Game type" menu item, with its accelerator
  const Rules& rules;
  const char* levelTitle = nullptr;  // the level dialog's title; nullptr: the game has no levels
  std::span<const LevelChoice> levels = {};
  // The level dialog's smallest client size in pixels, and whether its title bar has a close
  // box (closing it keeps the preset level).
  int levelDialogWidth = 0;
  int levelDialogHeight = 0;
  bool levelCloseBox = false;

  // Numbers first .. last that deal a game's own numbered deals (Free Cell's classic ones)
  // rather than the model's generator; none when `numberedDeal` is nullptr.
  Position (*numberedDeal)(uint32_t number) = nullptr;
  uint32_t firstNumbered = 0;
  uint32_t lastNumbered = 0;

  bool HasLevels() const { return !levels.empty(); }
  // The deal of number `number` at `level`: the numbered deal where the game has one for the
  // number, else Rules::Deal. The same number deals the same cards in every version.
  Position DealFor(uint32_t number, int level) const;
  // The largest number a random deal takes: the numbered deals where the game has them (so a
  // random Free Cell deal is a classic one), else 999,999,999 (at most nine digits to read).
  uint32_t RandomDealLimit() const { return numberedDeal ? lastNumbered : 999'999'999u; }
  // "Games/" + name: the settings key of the game's statistics and level.
  std::string StatsKey() const { return std::string("Games/") + name; }
  // "Rules/" + name + ".txt", relative to the data folder.
  std::string RulesFile() const { return std::string("Rules/") + name + ".txt"; }
};

// Every game, in type order.
std::span<const GameInfo> Games();
// The game of type `type`, or nullptr outside the registry.
const GameInfo* GameOfType(int type);
// The game named `name` ("Free Cell"), or nullptr.
const GameInfo* GameNamed(std::string_view name);

}  // namespace model
