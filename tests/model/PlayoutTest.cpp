#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "GameRegistry.h"
#include "PositionText.h"

using model::Move;
using model::MoveKind;
using model::Position;

namespace {

// Every card of a position, face ignored, counted.
std::map<uint16_t, int> CardsOf(const Position& p) {
  std::map<uint16_t, int> cards;
  for (int pile = 0; pile < p.PileCount(); ++pile)
    for (model::CardId c : p.Pile(pile)) ++cards[c.Identity().Bits()];
  return cards;
}

// Every move a game could be asked about: each card moved to each other pile, each special
// kind, each pair of piles.
std::vector<Move> CandidateMoves(const Position& p) {
  std::vector<Move> out;
  const int piles = p.PileCount();
  for (int from = 0; from < piles; ++from) {
    for (int index = 0; index < p.Size(from); ++index)
      for (int to = 0; to < piles; ++to)
        if (to != from) out.push_back(Move::Cards(from, index, to));
    out.push_back(Move::Of(MoveKind::RemoveOne, from));
    for (int to = from + 1; to < piles; ++to) out.push_back(Move::Of(MoveKind::RemovePair, from, to));
  }
  for (MoveKind kind : {MoveKind::TurnStock, MoveKind::RecycleWaste, MoveKind::DealRow, MoveKind::CloseUp})
    out.push_back(Move::Of(kind));
  return out;
}

class PlayoutTest : public testing::TestWithParam<int> {};

// Thousands of random legal moves from seeded deals of every game: no card is lost or doubled,
// the position keeps the game's shape, LegalMoves lists exactly the moves that Check accepts,
// and the game ends as a win only when IsWon says so.
TEST_P(PlayoutTest, RandomLegalMovesKeepThePositionConsistent) {
  const model::GameInfo& game = model::Games()[size_t(GetParam())];
  const model::Rules& rules = game.rules;
  std::mt19937 random(1234);
  std::vector<Move> legal;
  int totalMoves = 0;
  const int levels = std::max<int>(1, int(game.levels.size()));
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const int level = int(seed) % levels;
    Position p = rules.Deal(seed, level);
    ASSERT_TRUE(rules.Fits(p));
    const auto dealt = CardsOf(p);
    for (int step = 0; step < 250; ++step) {
      rules.LegalMoves(p, legal);
      // Every listed move is accepted, every other candidate refused.
      for (const Move& m : CandidateMoves(p)) {
        const bool listed = std::find(legal.begin(), legal.end(), m) != legal.end();
        ASSERT_EQ(bool(rules.Check(p, m)), listed)
            << game.name << " seed " << seed << " step " << step << ": "
            << model_test::Write(rules, m) << " in " << model_test::Write(p);
      }
      for (const Move& m : legal) ASSERT_TRUE(rules.Check(p, m)) << model_test::Write(rules, m);
      if (legal.empty() || rules.IsWon(p)) break;
      const Move m = legal[random() % legal.size()];
      rules.Apply(p, m);
      ++totalMoves;
      ASSERT_TRUE(rules.Fits(p));
      ASSERT_EQ(CardsOf(p), dealt) << game.name << " after " << model_test::Write(rules, m);
    }
  }
  EXPECT_GT(totalMoves, 1000) << game.name;
}

INSTANTIATE_TEST_SUITE_P(EveryGame, PlayoutTest, testing::Range(0, int(model::Games().size())),
                         [](const testing::TestParamInfo<int>& param) {
                           std::string name = model::Games()[size_t(param.param)].name;
                           std::erase(name, ' ');
                           return name;
                         });

}  // namespace
