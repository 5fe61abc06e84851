#include <gtest/gtest.h>

#include "GameRegistry.h"
#include "MoveText.h"
#include "PositionText.h"

namespace {

using model::Move;
using model::MoveKind;

TEST(MoveText, NamesPilesAndSpecialMoves) {
  struct Case {
    const char* game;
    const char* position;
    Move move;
    const char* text;
  };
  const Case cases[] = {
      {"Free Cell", ";;;;;;;;2H 9S 8D 7C", Move::Cards(8, 1, 1), "col1 cell2 3"},
      {"Free Cell", "5H;;;;4H;;;", Move::Cards(0, 0, 4), "cell1 found1 1"},
      {"Klondike", ";;;;;;;;3H", Move::Cards(8, 0, 12), "waste found4 1"},
      {"Klondike", "", Move::Of(MoveKind::TurnStock), "turn"},
      {"Spider", "", Move::Of(MoveKind::DealRow), "deal"},
      {"Monte Carlo", "", Move::Of(MoveKind::RemovePair, 1, 6), "pair grid2 grid7"},
      {"Monte Carlo", "", Move::Of(MoveKind::CloseUp), "close"},
      {"Pyramid", "", Move::Of(MoveKind::RemovePair, 27, 29), "pair pyr28 waste"},
      {"Pyramid", "", Move::Of(MoveKind::RemoveOne, 28), "remove stock"},
      {"Pyramid", "", Move::Of(MoveKind::RecycleWaste), "recycle"},
  };
  for (const Case& c : cases) {
    const model::Rules& rules = model::GameNamed(c.game)->rules;
    EXPECT_EQ(solver::MoveText(rules, model_test::Read(rules, c.position), c.move), c.text) << c.game;
  }
}

}  // namespace
