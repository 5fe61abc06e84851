#include "GameRegistry.h"

#include "KlondikeRules.h"

namespace model {

namespace {

const KlondikeRules kKlondike;

// In type order: the type is the menu order and the stored "Game" value.
const GameInfo kGames[] = {
    {0, "Klondike", "&Klondike", kKlondike},
};

}  // namespace

std::span<const GameInfo> Games() { return kGames; }

const GameInfo* GameOfType(int type) {
  for (const GameInfo& game : kGames)
    if (game.type == type) return &game;
  return nullptr;
}

const GameInfo* GameNamed(std::string_view name) {
  for (const GameInfo& game : kGames)
    if (name == game.name) return &game;
  return nullptr;
}

}  // namespace model
