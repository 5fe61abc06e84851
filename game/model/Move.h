#pragma once

#include <cstdint>

namespace model {

// What a move does. A game offers the kinds its rules know.
enum class MoveKind : uint8_t {
  Cards,         // the cards from `index` to the top of pile `from` go onto pile `to`
  TurnStock,     // the stock's next card(s) go face up onto the waste (Klondike turns the
                 // waste back by itself when the stock runs out)
  RecycleWaste,  // the waste is turned back onto the empty stock
  DealRow,       // the stock deals one card onto every column (Spider)
  RemovePair,    // the top cards of piles `from` and `to` leave the game together
  RemoveOne,     // the top card of pile `from` leaves by itself (Pyramid's king)
  CloseUp,       // the layout closes its gaps and refills from the stock (Monte Carlo)
};

// One move as a value. Which fields count depends on the kind; unused ones stay 0 so that two
// equal moves compare equal.
struct Move {
  MoveKind kind = MoveKind::Cards;
  uint8_t from = 0;
  uint8_t index = 0;  // Cards: the first (lowest) card moved
  uint8_t to = 0;

  static constexpr Move Cards(int from, int index, int to) {
    return {MoveKind::Cards, uint8_t(from), uint8_t(index), uint8_t(to)};
  }
  static constexpr Move Of(MoveKind kind, int from = 0, int to = 0) {
    return {kind, uint8_t(from), 0, uint8_t(to)};
  }
  constexpr bool operator==(const Move&) const = default;
};

}  // namespace model
