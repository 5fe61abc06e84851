// The table and the model agree: a move made by a mouse gesture through the table gives the
// same position as Rules::Apply on the model, and the cells show that position card for card.
#include <gtest/gtest.h>

#include <random>

#include "Card.h"
#include "Klondike.h"
#include "Position.h"

namespace {

// Whether every cell holds the sprites of its pile's cards, in order, with their faces.
::testing::AssertionResult CellsShow(const CardGame& game, const GameTable& table) {
  const model::Position& p = game.GetPosition();
  for (int c = 0; c < p.PileCount(); ++c) {
    const TableCell& cell = table.GetCell(c);
    if (cell.GetCount() != p.Size(c)) return ::testing::AssertionFailure() << "cell " << c << " count";
    for (int i = 0; i < p.Size(c); ++i) {
      const model::CardId card = p.At(c, i);
      const CardWrapper* w = cell.GetWrapper(i);
      if (w != game.WrapperOf(card) || w->GetCard()->GetValue() != card.Value() ||
          w->GetCard()->GetSuit() != card.Suit() || w->GetFrontUp() != card.FaceUp())
        return ::testing::AssertionFailure() << "cell " << c << " card " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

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
  const model::Rules& rules = *game.GetRules();
  std::mt19937 random(5);
  std::vector<model::Move> moves;
  int made = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    table.SetNextDealNumber(seed);
    game.NewGame();
    table.Paint();
    ASSERT_EQ(game.GetPosition(), rules.Deal(seed));
    ASSERT_TRUE(CellsShow(game, table));
    for (int step = 0; step < 60; ++step) {
      rules.LegalMoves(game.GetPosition(), moves);
      if (moves.empty() || rules.IsWon(game.GetPosition())) break;
      const model::Move move = moves[random() % moves.size()];
      model::Position expected = game.GetPosition();
      rules.Apply(expected, move);
      Perform(move);
      ASSERT_EQ(game.GetPosition(), expected) << "seed " << seed << " step " << step;
      ASSERT_TRUE(CellsShow(game, table)) << "seed " << seed << " step " << step;
      ++made;
    }
  }
  EXPECT_GT(made, 300);
}

}  // namespace
