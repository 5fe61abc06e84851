#pragma once

#include <cstdint>
#include <string>

namespace model {

// Suits as the card library numbers them.
enum Suit : uint8_t { kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3 };

constexpr int kAce = 1;
constexpr int kKing = 13;
constexpr int kRanks = 13;
constexpr int kSuits = 4;
constexpr int kDeckFaces = 52;

// One card of a game: value 1 (ace) .. 13 (king), suit, and which copy of that card it is (0 in
// a one-deck game; games with several decks, or Spider's one- and two-suit decks, have copies
// 0 .. 7). Packed into 16 bits together with the face-up bit, so that a position is a small,
// flat value.
class CardId {
 public:
  constexpr CardId() = default;
  constexpr CardId(int value, int suit, int copy = 0, bool faceUp = false)
      : bits_(uint16_t((value & 0xF) | (suit & 3) << 4 | (copy & 7) << 6 | (faceUp ? kFaceUp : 0))) {}

  constexpr int Value() const { return bits_ & 0xF; }
  constexpr int Suit() const { return bits_ >> 4 & 3; }
  constexpr int Copy() const { return bits_ >> 6 & 7; }
  // Colour code as the games compare it: 0 black (clubs, spades), 1 red (diamonds, hearts).
  constexpr int Color() const { return (Suit() == kDiamonds || Suit() == kHearts) ? 1 : 0; }
  constexpr bool FaceUp() const { return (bits_ & kFaceUp) != 0; }

  constexpr CardId WithFace(bool up) const {
    CardId c;
    c.bits_ = uint16_t(up ? (bits_ | kFaceUp) : (bits_ & ~kFaceUp));
    return c;
  }
  // The card without its face: the same for a card face up and face down.
  constexpr CardId Identity() const { return WithFace(false); }
  // The index of the card among the 52 faces of one deck: suit * 13 + value - 1, the order in
  // which a deck file stores its faces.
  constexpr int FaceIndex() const { return Suit() * kRanks + Value() - 1; }
  // Value and suit as 0 .. 63 (the packed form's six bits).
  constexpr int Face6() const { return bits_ & 0x3F; }

  constexpr uint16_t Bits() const { return bits_; }
  static constexpr CardId FromBits(uint16_t bits) {
    CardId c;
    c.bits_ = bits;
    return c;
  }
  constexpr bool operator==(const CardId&) const = default;

 private:
  static constexpr uint16_t kFaceUp = 0x8000;
  uint16_t bits_ = 0;
};

// "7 of Hearts", "Ace of Spades": the name a player reads and hears.
std::string CardName(CardId card);

// Rule predicates the games are written in.
// `lower` may lie on `upper` in a column built down in alternating colours.
constexpr bool IsAlternateDescending(CardId upper, CardId lower) {
  return upper.Color() != lower.Color() && upper.Value() == lower.Value() + 1;
}
// `next` continues a foundation whose top is `top`: same suit, one higher.
constexpr bool IsSameSuitAscending(CardId top, CardId next) {
  return top.Suit() == next.Suit() && next.Value() == top.Value() + 1;
}
// `lower` may lie on `upper` in a column built down regardless of suit.
constexpr bool IsDescending(CardId upper, CardId lower) { return upper.Value() == lower.Value() + 1; }
// `lower` continues a run of one suit built down from `upper`.
constexpr bool IsSameSuitDescending(CardId upper, CardId lower) {
  return upper.Suit() == lower.Suit() && IsDescending(upper, lower);
}

}  // namespace model
