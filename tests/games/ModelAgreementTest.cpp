// The table and the model agree: a move made by a mouse gesture through the table gives the
// same position as Rules::Apply on the model, and the cells show that position card for card.
#include <gtest/gtest.h>

#include <random>

#include "Card.h"
#include "Klondike.h"
#include "MonteCarlo.h"
#include "Position.h"
#include "Pyramid.h"

namespace {

class KlondikeAgreement : public position::GameFixture<Klondike> {
 protected:
  // The gesture a player makes for `move`.
  void Perform(const model::Move& move) {
    if (move.kind == model::MoveKind::TurnStock) {
      if (Cell(Klondike::kStock).GetCount() > 0) position::ClickOn(table, Top(Klondike::kStock));
      else position::ClickCell(table, Klondike::kStock);
      return;
    }
    position::DragTo(table, At(move.from, move.index), move.to);
  }
};

TEST_F(KlondikeAgreement, GesturesGiveTheModelsPositionsOnSeededPlayouts) {
  const int made = position::PlayAgainstTheModel(
      game, table, 12, 60, 5, position::NoPreparation, [&](const model::Move& m) { Perform(m); },
      position::NoCheck, position::AnyMove);
  EXPECT_GT(made, 300);
}

class MonteCarloAgreement : public position::GameFixture<MonteCarlo> {
 protected:
  // The clicks a player makes for `move`: both cards of a pair, or the stock.
  void Perform(const model::Move& move) {
    if (move.kind == model::MoveKind::RemovePair) {
      position::ClickOn(table, Top(move.from));
      position::ClickOn(table, Top(move.to));
    } else if (Cell(MonteCarlo::kStock).GetCount() > 0) {
      position::ClickOn(table, Top(MonteCarlo::kStock));
    } else {
      position::ClickCell(table, MonteCarlo::kStock);
    }
  }
};

TEST_F(MonteCarloAgreement, ClicksGiveTheModelsPositionsOnSeededPlayouts) {
  const int made = position::PlayAgainstTheModel(
      game, table, 12, 60, 5, position::NoPreparation, [&](const model::Move& m) { Perform(m); },
      [&](const model::Position&) { ASSERT_FALSE(game.IsSelectionActive()); }, position::AnyMove);
  EXPECT_GT(made, 200);
}

class PyramidAgreement : public position::GameFixture<Pyramid> {
 protected:
  // The clicks a player makes for `move`: a king, both cards of a pair, a double-click on the
  // stock, or a click on the empty stock's frame.
  void Perform(const model::Move& move) {
    switch (move.kind) {
      case model::MoveKind::RemoveOne:
        position::ClickOn(table, Top(move.from));
        break;
      case model::MoveKind::RemovePair:
        position::ClickOn(table, Top(move.from));
        position::ClickOn(table, Top(move.to));
        break;
      case model::MoveKind::TurnStock:
        position::DoubleClickOn(table, Top(Pyramid::kStock));
        break;
      default:
        position::ClickCell(table, Pyramid::kStock);
        break;
    }
  }
};

TEST_F(PyramidAgreement, ClicksGiveTheModelsPositionsOnSeededPlayouts) {
  // A double-click's first click takes a king on the stock away by itself.
  auto usable = [](const model::Position& now, const model::Move& m) {
    return !(m.kind == model::MoveKind::TurnStock && !now.Empty(Pyramid::kStock) &&
             now.Top(Pyramid::kStock).Value() == model::kKing);
  };
  const int made = position::PlayAgainstTheModel(
      game, table, 12, 80, 5, position::NoPreparation, [&](const model::Move& m) { Perform(m); },
      [&](const model::Position&) { ASSERT_EQ(game.GetSelected(), nullptr); }, usable);
  EXPECT_GT(made, 300);
}

}  // namespace
