#include "GameFactory.h"

#include <array>

#include "CardGame.h"
#include "FreeCell.h"
#include "GameTable.h"
#include "Klondike.h"

namespace {
constexpr std::array<const char*, kGameTypeCount> kGameNames = {
    "Klondike", "Free Cell", "Spider", "Monte Carlo", "Pyramid", "Diplomat"};
}  // namespace

std::string GetGameTypeName(int type) {
  if (type < 0 || type >= kGameTypeCount) return {};
  return kGameNames[size_t(type)];
}

std::unique_ptr<CardGame> CreateGame(int type, GameTable& table, Deck& deck) {
  const int cw = table.GetCardWidth();
  const int ch = table.GetCardHeight();
  switch (GameType(type)) {
    case GameType::Klondike:
      return std::make_unique<Klondike>(deck, table, cw, ch);
    case GameType::FreeCell:
      return std::make_unique<FreeCell>(deck, table, cw, ch);
    default:
      return nullptr;
  }
}
