/*
 * Builds one constant rules object per game and a table of GameInfo entries in type order. The
 * table wires Free Cell's classic numbered deal and the level choices of Spider and Diplomat.
 * Lookups scan the table by type or by name. DealFor chooses, per number, between a game's
 * numbered deal and its rules' own generator.
 */
#include "GameRegistry.h"

#include "DiplomatRules.h"
#include "FreeCellRules.h"
#include "KlondikeRules.h"
#include "MonteCarloRules.h"
#include "PyramidRules.h"
#include "SpiderRules.h"

namespace model {

namespace {

// The GameInfo entries below hold references to these objects, so these objects are defined first
// and live for the whole program.
const KlondikeRules kKlondike;
const MonteCarloRules kMonteCarlo;
const PyramidRules kPyramid;
const FreeCellRules kFreeCell;
const SpiderRules kSpider;
const DiplomatRules kDiplomat;

// The level choices as the dialogs show them, in level order.
const LevelChoice kSpiderLevels[] = {
    {"Easy", "Thinking is tiring (1 suit)"},
    {"Medium", "Got plenty of time to waste (2 suits)"},
    {"Hard", "Mission Impossible (4 suits)"},
};
const LevelChoice kDiplomatLevels[] = {
    {"Normal", "Normal (any card can move to an empty cell)"},
    {"Hard", "Hard (only kings can move to an empty cell)"},
};

// In type order: the type is the menu order and the stored "Game" value.
const GameInfo kGames[] = {
    {0, "Klondike", "&Klondike", kKlondike},
    {1, "Free Cell", "&Free Cell", kFreeCell, nullptr, {}, 0, 0, false, FreeCellRules::DealClassic,
     FreeCellRules::kFirstClassicDeal, FreeCellRules::kLastClassicDeal},
    {2, "Spider", "&Spider", kSpider, "Spider - Zel Solitaire", kSpiderLevels, 243, 127, false},
    {3, "Monte Carlo", "&Monte Carlo", kMonteCarlo},
    {4, "Pyramid", "&Pyramid", kPyramid},
    {5, "Diplomat", "&Diplomat", kDiplomat, "Diplomat - Zel Solitaire", kDiplomatLevels, 266, 113,
     true},
};

}  // namespace

std::span<const GameInfo> Games() { return kGames; }

Position GameInfo::DealFor(uint32_t number, int level) const {
  // The level is not passed to the numbered deal. A number outside first .. last falls through to
  // Rules::Deal, and so does any number of a game without a numbered deal. For example, Free Cell
  // number 1,000,001 is dealt by the generator.
  if (numberedDeal && number >= firstNumbered && number <= lastNumbered) return numberedDeal(number);
  return rules.Deal(number, level);
}

// Matches on the stored type field, not the array index, so a caller gets the right game or
// nullptr whatever the table's order.
const GameInfo* GameOfType(int type) {
  for (const GameInfo& game : kGames)
    if (game.type == type) return &game;
  return nullptr;
}

// A string_view compared with a const char* compares characters, so an exact name such as "Spider"
// matches; a case or spelling difference gives nullptr.
const GameInfo* GameNamed(std::string_view name) {
  for (const GameInfo& game : kGames)
    if (name == game.name) return &game;
  return nullptr;
}

}  // namespace model
