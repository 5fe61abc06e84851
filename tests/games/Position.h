#pragma once

// Builds game positions directly in the cells and plays them through the table's event
// interface, as a player would.

#include <cstdlib>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CardGame.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TestSupport.h"

namespace position {

// Cards written as value and suit: "AS", "10H", "QD", "KC"; "#" before one lays it face down.
struct Pile {
  int cell;
  const char* cards;  // bottom card first, separated by spaces
};

inline Card& ParseCard(Deck& deck, const std::string& token) {
  const char suitLetter = token.back();
  const std::string rank = token.substr(0, token.size() - 1);
  int value = 0;
  if (rank == "A") value = 1;
  else if (rank == "J") value = 11;
  else if (rank == "Q") value = 12;
  else if (rank == "K") value = 13;
  else value = std::stoi(rank);
  const CardSuit suit = suitLetter == 'C' ? Clubs : suitLetter == 'D' ? Diamonds
                        : suitLetter == 'H' ? Hearts : Spades;
  return testkit::Face(deck, value, suit);
}

// Replaces the deal on the table by the given piles (the game's own cells, all other cells
// empty), lays the cells out and paints, as the window would show it.
inline void Lay(CardGame& game, GameTable& table, const std::vector<Pile>& piles) {
  table.Clear();
  game.CreateCells();
  Deck& deck = game.GetDeck();
  for (const Pile& pile : piles) {
    std::istringstream in(pile.cards);
    std::string token;
    while (in >> token) {
      const bool faceDown = token[0] == '#';
      if (faceDown) token.erase(0, 1);
      CardWrapper& w = table.WrapCard(ParseCard(deck, token));
      w.SetFrontUp(!faceDown);
      table.GetCell(pile.cell).AddCard(&w);
    }
  }
  game.TakePositionFromTable();
  game.Layout();
  table.Paint();
}

inline void Lay(CardGame& game, GameTable& table, std::initializer_list<Pile> piles) {
  Lay(game, table, std::vector<Pile>(piles));
}

// The cards of a cell, bottom first, in the notation above (face-down ones with "#").
inline std::string Describe(const TableCell& cell) {
  static const char* const kRanks[] = {"?", "A", "2", "3", "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
  static const char kSuits[] = {'C', 'D', 'H', 'S'};
  std::string out;
  for (const CardWrapper* w : cell.GetCards()) {
    if (!out.empty()) out += ' ';
    if (!w->GetFrontUp()) out += '#';
    out += kRanks[w->GetCard()->GetValue()];
    out += kSuits[w->GetCard()->GetSuit()];
  }
  return out;
}

inline std::string Describe(const GameTable& table, int cell) { return Describe(table.GetCell(cell)); }

inline std::pair<int, int> Grip(const CardWrapper& w) { return testkit::GripOf(w); }

// Presses on `w`, drags it by (dx, dy) and releases; then paints as the window would.
inline void DragBy(GameTable& table, const CardWrapper& w, int dx, int dy) {
  auto [x, y] = Grip(w);
  testkit::Drag(table, x, y, x + dx, y + dy);
  table.Paint();
}

// Drags `w` so that it lands exactly on the target rectangle of cell `target`.
inline void DragTo(GameTable& table, const CardWrapper& w, int target) {
  const InclusiveRect r = table.GetCell(target).GetTargetRect();
  DragBy(table, w, r.left - w.GetLeft(), r.top - w.GetTop());
}

inline void ClickOn(GameTable& table, const CardWrapper& w) {
  auto [x, y] = Grip(w);
  testkit::Click(table, x, y);
  table.Paint();
}

// A left click inside an (empty) cell's frame.
inline void ClickCell(GameTable& table, int cell) {
  const TableCell& c = table.GetCell(cell);
  testkit::Click(table, c.GetLeft() + 3, c.GetTop() + 3);
  table.Paint();
}

inline void DoubleClickOn(GameTable& table, const CardWrapper& w) {
  auto [x, y] = Grip(w);
  testkit::DoubleClick(table, x, y);
  table.Paint();
}

// Sets the counter `name` ("runsRemoved") of a game on the model in its current position, as a
// deal in progress would have it: for positions laid by hand.
inline void SetCounter(CardGame& game, const char* name, int32_t value) {
  const int index = game.GetRules() ? game.GetRules()->CounterIndex(name) : -1;
  ASSERT_GE(index, 0) << "no counter " << name;
  model::Position p = game.GetPosition();
  p.SetCounter(index, value);
  game.SetPosition(p);
}

// Whether every cell of a game on the model holds the sprites of its pile's cards, in order,
// with their values, suits and faces.
inline ::testing::AssertionResult CellsShowPosition(const CardGame& game, const GameTable& table) {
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

// Deals `deals` seeded deals (deal numbers 1 .. deals; `prepare(number)` runs before each, to
// answer a level) and plays each by up to `steps` random legal moves of the model, made
// through `perform(move)` as a player makes them. After every move the table must hold the
// model's position and show it card for card, and `check(position)` runs its own expectations.
// `usable(position, move)` leaves out moves a gesture cannot make. Returns the moves made.
template <class Prepare, class Perform, class Check, class Usable>
int PlayAgainstTheModel(CardGame& game, GameTable& table, uint32_t deals, int steps,
                        uint32_t randomSeed, Prepare prepare, Perform perform, Check check,
                        Usable usable) {
  const model::Rules& rules = *game.GetRules();
  std::mt19937 random(randomSeed);
  std::vector<model::Move> legal;
  std::vector<model::Move> moves;
  int made = 0;
  for (uint32_t number = 1; number <= deals; ++number) {
    table.SetNextDealNumber(number);
    prepare(number);
    game.NewGame();
    table.Paint();
    EXPECT_TRUE(CellsShowPosition(game, table)) << "deal " << number;
    for (int step = 0; step < steps; ++step) {
      const model::Position now = game.GetPosition();
      if (rules.IsWon(now)) break;
      rules.LegalMoves(now, legal);
      moves.clear();
      for (const model::Move& m : legal)
        if (usable(now, m)) moves.push_back(m);
      if (moves.empty()) break;
      const model::Move move = moves[random() % moves.size()];
      model::Position expected = now;
      rules.Apply(expected, move);
      perform(move);
      if (game.GetPosition() != expected || !CellsShowPosition(game, table)) {
        ADD_FAILURE() << "deal " << number << " step " << step;
        return made;
      }
      check(expected);
      ++made;
    }
  }
  return made;
}

inline void NoPreparation(uint32_t) {}
inline void NoCheck(const model::Position&) {}
inline bool AnyMove(const model::Position&, const model::Move&) { return true; }

// The indices of the cards of `cell` that are lifted (moving), bottom first.
inline std::vector<int> MovingIndices(const TableCell& cell) {
  std::vector<int> lifted;
  for (int i = 0; i < cell.GetCount(); ++i)
    if (cell.GetWrapper(i)->IsMoving()) lifted.push_back(i);
  return lifted;
}

// The faces (deck indices) that a fresh deal of game G puts into cells first .. last, bottom
// first, with ZEL_SEED set to `seed` while the deck and the table are made.
template <class G>
std::vector<int> SeededDealFaces(const char* seed, int first, int last) {
  setenv("ZEL_SEED", seed, 1);
  testkit::RecordingHost host;
  Deck deck;
  GameTable table(deck, host);
  unsetenv("ZEL_SEED");
  testkit::PaintTestDeck(deck, 68, 100);
  table.ResizeCards(68, 100);
  G game(deck, table, 68, 100);
  table.SetGame(&game);
  game.NewGame();
  std::vector<int> faces;
  for (int c = first; c <= last; ++c)
    for (const CardWrapper* w : table.GetCell(c).GetCards())
      faces.push_back(testkit::FaceIndex(deck, w->GetCard()));
  return faces;
}

// The table with a deck of small solid pictures at 68 x 100 and game G dealt once.
template <class G>
class GameFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 68;
  static constexpr int kH = 100;
  void SetUp() override {
    testkit::PaintTestDeck(deck, kW, kH);
    table.ResizeCards(kW, kH);
    table.SetGame(&game);
    game.NewGame();
    table.Paint();
  }
  TableCell& Cell(int i) { return table.GetCell(i); }
  CardWrapper& Top(int i) { return *table.GetCell(i).GetWrapper(-1); }
  CardWrapper& At(int i, int index) { return *table.GetCell(i).GetWrapper(index); }
  std::string Pile(int i) { return Describe(table, i); }
  void Lay(std::initializer_list<position::Pile> piles) { position::Lay(game, table, piles); }
  void Lay(const std::vector<position::Pile>& piles) { position::Lay(game, table, piles); }

  testkit::RecordingHost host;
  Deck deck;
  GameTable table{deck, host};
  G game{deck, table, kW, kH};
};

}  // namespace position
