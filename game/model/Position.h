#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "CardId.h"

namespace model {

// The packed form of a position, for a solver that holds millions of them: per pile one bit
// "holds cards", then per card its value and suit (6 bits), its face (1 bit) and "another card
// follows in this pile" (1 bit); then the counters that take part in play, 16 bits each. A
// one-deck game needs at most 64 bytes. Copies of a card are not told apart (they are
// interchangeable in play), so two-deck positions that differ only in which copy lies where
// pack alike.
struct PackedPosition {
  static constexpr size_t kWords = 16;  // 128 bytes: enough for 104 cards in 32 piles
  std::array<uint64_t, kWords> words{};
  uint16_t bits = 0;  // bits used

  size_t Bytes() const { return (bits + 7u) / 8u; }
  bool operator==(const PackedPosition&) const = default;
  size_t Hash() const;
};

// A game's position as a value: its piles of cards (index 0 the bottom, the last the top), each
// card with its face, and the game's named counters (their names and meaning come from the
// game's rules). A flat, fixed-size value: copying is a memcpy, nothing is allocated, so it may
// be copied, compared and hashed freely, by any thread.
class Position {
 public:
  static constexpr int kMaxCards = 104;
  static constexpr int kMaxPiles = 32;
  static constexpr int kMaxCounters = 6;

  Position() = default;
  // `piles` empty piles and `counters` counters at 0; more than the maxima are clamped.
  Position(int piles, int counters);

  int PileCount() const { return pileCount_; }
  int CounterCount() const { return counterCount_; }
  int CardCount() const { return start_[pileCount_]; }

  // The cards of pile `pile`, the bottom first. `pile` must lie in 0 .. PileCount() - 1.
  std::span<const CardId> Pile(int pile) const {
    return {cards_.data() + start_[pile], size_t(start_[pile + 1] - start_[pile])};
  }
  int Size(int pile) const { return start_[pile + 1] - start_[pile]; }
  bool Empty(int pile) const { return Size(pile) == 0; }
  // Card `index` of `pile` (0 the bottom); index -1 is the top card. The pile must hold it.
  CardId At(int pile, int index) const {
    return cards_[size_t(index < 0 ? start_[pile + 1] + index : start_[pile] + index)];
  }
  CardId Top(int pile) const { return cards_[size_t(start_[pile + 1] - 1)]; }

  // Puts `card` on top of `pile`. False (nothing changes) when the position is full.
  bool Push(int pile, CardId card);
  // Takes the top card off `pile` (which must hold one) and returns it.
  CardId Pop(int pile);
  // Moves the cards from `index` to the top of `from` onto the top of `to`, keeping their order.
  void MoveCards(int from, int index, int to);
  // Reverses the order of the cards of `pile` (the top becomes the bottom), turning each face
  // up or down: a waste turned back onto its stock, in one step.
  void TurnOver(int pile, bool faceUp);
  // Turns card `index` (-1 the top) of `pile` face up or down.
  void SetFace(int pile, int index, bool up);
  // Empties every pile.
  void ClearPiles();

  int32_t Counter(int index) const { return counters_[size_t(index)]; }
  void SetCounter(int index, int32_t value) { counters_[size_t(index)] = value; }
  void AddToCounter(int index, int32_t delta) { counters_[size_t(index)] += delta; }

  // `playCounters` is a bit mask of the counters that take part in play (see PackedPosition).
  PackedPosition Pack(uint32_t playCounters = 0) const;

  bool operator==(const Position& other) const;
  size_t Hash() const;

 private:
  uint8_t pileCount_ = 0;
  uint8_t counterCount_ = 0;
  std::array<uint8_t, kMaxPiles + 1> start_{};  // pile p holds cards_[start_[p] .. start_[p+1])
  std::array<int32_t, kMaxCounters> counters_{};
  std::array<CardId, kMaxCards> cards_{};
};

}  // namespace model

template <>
struct std::hash<model::Position> {
  size_t operator()(const model::Position& p) const { return p.Hash(); }
};
template <>
struct std::hash<model::PackedPosition> {
  size_t operator()(const model::PackedPosition& p) const { return p.Hash(); }
};
