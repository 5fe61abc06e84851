#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "CardGame.h"

// A game with a difficulty level that is asked before every deal (Spider, Diplomat) and kept
// in the game's settings key as "Level", beside "Played" and "Won".
class LevelGame : public CardGame {
 public:
  static constexpr const char* kLevelValue = "Level";

  LevelGame(std::string name, Deck& deck, GameTable& table, int cardWidth, int cardHeight,
            int32_t level)
      : CardGame(std::move(name), deck, table, cardWidth, cardHeight), level_(level) {}

  // The base statistics, then "Level" from the same key: a missing key or value, or one that
  // is not an integer, leaves the level as it was.
  void LoadStats(const std::string& key) override;
  // The base statistics, then the level as "Level".
  void SaveStats(const std::string& key) override;

  // The level of the next deal (the one the dialog last gave); the position of a dealt game
  // keeps its own.
  int32_t GetLevel() const { return level_; }
  void SetLevel(int32_t level) { level_ = level; }
  int GetDealLevel() const override { return level_; }

 protected:
  int32_t level_;
};
