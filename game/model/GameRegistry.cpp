#include "GameRegistry.h"

#include <array>

#include "KlondikeRules.h"

namespace model {

namespace {

const KlondikeRules kKlondike;

const std::array<GameInfo, 1> kGames = {{
    {0, "Klondike", "&Klondike", kKlondike},
}};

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
