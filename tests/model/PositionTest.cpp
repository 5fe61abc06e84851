/*
 * Checks the Position container through a shared Klondike rules object: moving a slice of one pile
 * onto another, pushing and popping cards with their face flags, equality and hashing, the packed
 * form, and the Dealer's picks. Positions are built either from seeded deals or from the short
 * text that Read parses, and are compared through Write.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "Dealer.h"
#include "KlondikeRules.h"
#include "Position.h"
#include "PositionText.h"

using model::CardId;
using model::Position;
using model_test::Read;
using model_test::Write;

namespace {

// One const rules object serves every test; it gives positions their pile shape and deals them
// from seeds.
const model::KlondikeRules kRules;

TEST(PositionTest, MoveCardsKeepsOrderInBothDirections) {
  struct Case {
    const char* before;
    int from, index, to;
    const char* after;
  };
  const Case cases[] = {
      {"AS 2H 3C;;5D", 0, 1, 2, "AS;;5D 2H 3C"},     // up past an empty pile
      {"AS;;5D 2H 3C", 2, 1, 0, "AS 2H 3C;;5D"},     // down past an empty pile
      {"AS;KD", 1, 0, 0, "AS KD;"},                  // a whole pile
      {"AS 2H;KD", 0, 0, 1, ";KD AS 2H"},
      {"AS;KD", 0, 1, 1, "AS;KD"},                   // nothing to move
  };
  for (const Case& c : cases) {
    Position p = Read(kRules, c.before);
    p.MoveCards(c.from, c.index, c.to);
    // Read shapes the position for the full Klondike layout, so Write adds further separators
    // after the piles a case names; only the prefix as long as the expected text is compared.
    EXPECT_EQ(Write(p).substr(0, std::string(c.after).size()), c.after) << c.before;
    // Every case must keep the card count; in "AS;KD" with index 1 the index equals the pile's
    // size, so nothing moves.
    EXPECT_EQ(p.CardCount(), Read(kRules, c.before).CardCount());
  }
}

TEST(PositionTest, PushPopAndFaces) {
  Position p = kRules.EmptyPosition();
  EXPECT_TRUE(p.Push(3, CardId(5, model::kHearts)));
  EXPECT_TRUE(p.Push(1, CardId(1, model::kSpades, 0, true)));
  EXPECT_TRUE(p.Push(3, CardId(6, model::kClubs)));
  EXPECT_EQ(p.Size(3), 2);
  // The test expects index -1 to address the top card, since afterwards only the top card is face
  // up and the bottom card of pile 3 is still down.
  p.SetFace(3, -1, true);
  EXPECT_TRUE(p.Top(3).FaceUp());
  EXPECT_FALSE(p.At(3, 0).FaceUp());
  // The popped card equals a face-up 6C, so the face flag takes part in card equality.
  EXPECT_EQ(p.Pop(3), CardId(6, model::kClubs, 0, true));
  EXPECT_EQ(p.Top(1).Value(), 1);
  EXPECT_EQ(p.CardCount(), 2);
}

// Each copy differs from the deal in one way only (a face, an order of piles, a counter); the set
// keeps all four only if equality and hash both see each difference.
TEST(PositionTest, EqualityAndHashSeeEveryPart) {
  const Position a = kRules.Deal(7);
  Position faces = a, order = a, counter = a;
  faces.SetFace(7, -1, true);
  order.MoveCards(7, 23, 8);
  counter.SetCounter(0, 1);
  std::unordered_set<Position> set = {a, faces, order, counter};
  EXPECT_EQ(set.size(), 4u);
  EXPECT_EQ(a, kRules.Deal(7));
  EXPECT_EQ(a.Hash(), kRules.Deal(7).Hash());
}

TEST(PositionTest, OneDeckPackedFormFitsIn64BytesAndTellsPositionsApart) {
  const Position a = kRules.Deal(11);
  EXPECT_LE(a.Pack().Bytes(), 64u);
  Position b = a;
  b.SetFace(0, 0, false);
  Position c = a;
  c.MoveCards(7, 23, 8);
  EXPECT_NE(a.Pack(), b.Pack());
  EXPECT_NE(a.Pack(), c.Pack());
  EXPECT_EQ(a.Pack(), kRules.Deal(11).Pack());
  // Counters take part only when they are play counters.
  Position d = a;
  d.SetCounter(0, 3);
  EXPECT_EQ(a.Pack(0), d.Pack(0));
  EXPECT_NE(a.Pack(1), d.Pack(1));
}

// With seed 42, each pass of 52 picks must hit every FaceIndex exactly once; `seen` is reset at
// the start of each pass.
TEST(DealerTest, PicksEveryFaceOncePerPass) {
  model::Dealer dealer(42);
  for (int pass = 0; pass < 2; ++pass) {
    bool seen[52] = {};
    for (int i = 0; i < 52; ++i) {
      const CardId c = dealer.Pick();
      ASSERT_FALSE(seen[c.FaceIndex()]);
      seen[c.FaceIndex()] = true;
    }
  }
}

}  // namespace
