// Save and resume of a game in progress in each of the six games: the deal, its level, the
// position, the undo and redo history, the clock and the moves come back on a new table; a
// resumed deal is never counted twice; a replaced deal is recorded lost, a won one won, and a
// won deal leaves no save.

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "DealHistory.h"
#include "Diplomat.h"
#include "FreeCell.h"
#include "GameFiles.h"
#include "Klondike.h"
#include "MonteCarlo.h"
#include "Position.h"
#include "Pyramid.h"
#include "Spider.h"
#include "TableCell.h"

namespace {

const bool kSettingsReady = testkit::UseTemporarySettings();

template <class G>
class Resume : public position::GameFixture<G> {
 protected:
  using Base = position::GameFixture<G>;
  using Base::game;
  using Base::table;

  void SetUp() override {
    ASSERT_TRUE(kSettingsReady);
    testkit::ClearSettings();
    std::remove(DealHistory::FilePath().c_str());
    std::remove(GameFiles::SavePath(game.GetName()).c_str());
    Base::SetUp();
  }

  // Up to three legal moves made; every position before one becomes an undo step, and the
  // last move is taken back as a redo step.
  void PlaySome() {
    std::vector<model::Move> moves;
    std::vector<TablePosition> undo;
    std::vector<TablePosition> redo;
    for (int i = 0; i < 3; ++i) {
      game.GetRules()->LegalMoves(game.GetPosition(), moves);
      if (moves.empty()) break;
      undo.push_back(TablePosition::OfModel(game.GetPosition()));
      ASSERT_TRUE(game.MakeMove(moves.front()));
    }
    ASSERT_FALSE(undo.empty());
    redo.push_back(TablePosition::OfModel(game.GetPosition()));
    game.SetPosition(*undo.back().GetModel());
    undo.pop_back();
    table.SetHistory(undo, redo);
    table.SetMoveCount(17);
    table.GetClock().Reset(123'456);
  }

  // A second table, as after the next start.
  struct Later {
    testkit::RecordingHost host;
    Deck deck;
    GameTable table{deck, host};
    G game{deck, table, Base::kW, Base::kH};
    Later() {
      testkit::PaintTestDeck(deck, Base::kW, Base::kH);
      table.ResizeCards(Base::kW, Base::kH);
      table.SetGame(&game);
    }
  };
};

using Games = ::testing::Types<Klondike, FreeCell, Spider, MonteCarlo, Pyramid, Diplomat>;
TYPED_TEST_SUITE(Resume, Games);

TYPED_TEST(Resume, TheNextStartFindsTheSameGame) {
  this->PlaySome();
  this->game.CountPlayed();
  ASSERT_TRUE(GameFiles::Save(this->game));

  typename TestFixture::Later later;
  const int64_t played = later.game.GetPlayed();
  ASSERT_EQ(GameFiles::Resume(later.game), GameFiles::LoadResult::Resumed);
  EXPECT_EQ(later.game.GetDealNumber(), this->game.GetDealNumber());
  EXPECT_EQ(later.game.GetDealtLevel(), this->game.GetDealtLevel());
  EXPECT_EQ(later.game.GetPosition(), this->game.GetPosition());
  EXPECT_EQ(later.table.GetUndoSteps(), this->table.GetUndoSteps());
  EXPECT_EQ(later.table.GetRedoSteps(), this->table.GetRedoSteps());
  EXPECT_EQ(later.table.GetMoveCount(), 17u);
  EXPECT_EQ(later.table.GetClock().ElapsedMs(), 123'456u);
  EXPECT_FALSE(later.table.GetClock().IsRunning()) << "it waits for a press";
  EXPECT_TRUE(later.game.IsPlayedCounted());
  // The cells show the position, card for card.
  ASSERT_EQ(later.table.GetCellCount(), this->table.GetCellCount());
  for (int p = 0; p < later.game.GetPosition().PileCount(); ++p) {
    const auto cards = later.game.GetPosition().Pile(p);
    ASSERT_EQ(later.table.GetCell(p).GetCount(), int(cards.size())) << "pile " << p;
    for (size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(later.table.GetCell(p).GetWrapper(int(i)), later.game.WrapperOf(cards[i]));
      EXPECT_EQ(later.game.WrapperOf(cards[i])->GetFrontUp(), cards[i].FaceUp());
    }
  }
  // The history works: undo puts back the step before, redo the step after.
  ASSERT_TRUE(later.table.Undo());
  EXPECT_EQ(later.game.GetPosition(), *this->table.GetUndoSteps().back().GetModel());
  ASSERT_TRUE(later.table.Redo());
  ASSERT_TRUE(later.table.Redo());
  EXPECT_EQ(later.game.GetPosition(), *this->table.GetRedoSteps().back().GetModel());
  EXPECT_EQ(later.table.GetMoveCount(), 20u) << "every undo and redo is a move";

  // Counted once: the first press of the resumed deal counts nothing.
  later.game.CountPlayed();
  EXPECT_EQ(later.game.GetPlayed(), played);
}

TYPED_TEST(Resume, AReplacedDealIsLostAndAWonDealLeavesNoSave) {
  this->PlaySome();
  const uint32_t deal = this->game.GetDealNumber();
  this->game.NewGame();  // not counted yet: nothing recorded
  EXPECT_TRUE(DealHistory::Read(this->game.GetName()).empty());

  this->PlaySome();
  this->game.CountPlayed();
  const uint32_t counted = this->game.GetDealNumber();
  this->table.SetNextDealNumber(deal);
  this->game.NewGame();
  std::vector<DealHistory::Record> records = DealHistory::Read(this->game.GetName());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FALSE(records[0].won);
  EXPECT_EQ(records[0].deal, counted);
  EXPECT_EQ(records[0].ms, 123'456u);
  EXPECT_EQ(records[0].moves, 17u);

  this->game.CountPlayed();
  ASSERT_TRUE(GameFiles::Save(this->game));
  this->game.EndGame(true);
  records = DealHistory::Read(this->game.GetName());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[1].won);
  EXPECT_EQ(records[1].deal, deal);
  EXPECT_TRUE(GameFiles::Save(this->game));
  EXPECT_EQ(GameFiles::Load(this->game.GetName()), std::nullopt) << "a won deal is not resumed";
  this->game.NewGame();
  EXPECT_EQ(DealHistory::Read(this->game.GetName()).size(), 2u) << "a won deal is not lost too";
}

}  // namespace
