#include "GameFactory.h"

#include <array>

#include "CardGame.h"
#include "Diplomat.h"
#include "FreeCell.h"
#include "GameTable.h"
#include "Klondike.h"
#include "MonteCarlo.h"
#include "Pyramid.h"
#include "Spider.h"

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
    case GameType::Spider:
      return std::make_unique<Spider>(deck, table, cw, ch);
    case GameType::MonteCarlo:
      return std::make_unique<MonteCarlo>(deck, table, cw, ch);
    case GameType::Pyramid:
      return std::make_unique<Pyramid>(deck, table, cw, ch);
    case GameType::Diplomat:
      return std::make_unique<Diplomat>(deck, table, cw, ch);
    default:
      return nullptr;
  }
}
