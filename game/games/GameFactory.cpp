#include "GameFactory.h"

#include <array>

#include "CardGame.h"
#include "GameTable.h"

namespace {
constexpr std::array<const char*, kGameTypeCount> kGameNames = {
    "Klondike", "Free Cell", "Spider", "Monte Carlo", "Pyramid", "Diplomat"};
}  // namespace

std::string GetGameTypeName(int type) {
  if (type < 0 || type >= kGameTypeCount) return {};
  return kGameNames[size_t(type)];
}

std::unique_ptr<CardGame> CreateGame(int type, GameTable& table, Deck& deck) {
  switch (GameType(type)) {
    default:
      return nullptr;
  }
}
