/*
 * Builds the readable name of a card, such as "Queen of Spades", from its value and suit.
 */
#include "CardId.h"

#include <array>

namespace model {

std::string CardName(CardId card) {
  static constexpr std::array<const char*, 14> kValues = {
      "?", "Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};
  static constexpr std::array<const char*, 4> kSuitNames = {"Clubs", "Diamonds", "Hearts", "Spades"};
  const int v = card.Value();
  // A value outside 1 .. 13, such as the 0 of a default CardId, reads "?"; Suit() is two bits, so
  // the suit index is always 0 .. 3.
  return std::string(kValues[size_t(v >= 1 && v <= 13 ? v : 0)]) + " of " +
         kSuitNames[size_t(card.Suit())];
}

}  // namespace model
