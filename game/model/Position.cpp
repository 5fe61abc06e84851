/*
 * Implements Position's card storage and its hashing and packing. All cards lie in one array, pile
 * by pile, and start_ gives each pile's range. Every edit shifts the cards after the changed pile
 * and adjusts the later start_ entries. Equality and Hash look only at the used parts of the
 * arrays, so positions that are equal also hash alike.
 */
#include "Position.h"

#include <algorithm>
#include <cstring>

namespace model {

namespace {

// 64-bit FNV-1a over bytes, finished with a mixer so that low bits spread.
size_t HashBytes(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return size_t(h);
}

class BitWriter {
 public:
  explicit BitWriter(PackedPosition& out) : out_(out) {}
  void Put(uint32_t value, int bits) {
    for (int b = 0; b < bits; ++b) {
      if (out_.bits >= PackedPosition::kWords * 64) return;  // cannot happen within the maxima
      // Bits go in lowest first. Put only ORs them in, so it relies on the words starting at zero.
      // With 130 bits written, the next bit lands in word 2, bit 2.
      if (value >> b & 1u) out_.words[out_.bits / 64] |= uint64_t(1) << (out_.bits % 64);
      ++out_.bits;
    }
  }

 private:
  PackedPosition& out_;
};

}  // namespace

// Hashes the whole 64-bit words holding the used bits, seeded with the bit count: 70 bits hash (70
// + 63) / 64 = 2 words, or 16 bytes.
size_t PackedPosition::Hash() const { return HashBytes(words.data(), (bits + 63u) / 64u * 8u, bits); }

Position::Position(int piles, int counters)
    : pileCount_(uint8_t(std::clamp(piles, 0, kMaxPiles))),
      counterCount_(uint8_t(std::clamp(counters, 0, kMaxCounters))) {}

bool Position::Push(int pile, CardId card) {
  const int total = CardCount();
  if (total >= kMaxCards) return false;
  // The card goes just past the pile's end. copy_backward moves every later card one place right,
  // because the two ranges overlap.
  const int at = start_[pile + 1];
  std::copy_backward(cards_.begin() + at, cards_.begin() + total, cards_.begin() + total + 1);
  cards_[size_t(at)] = card;
  for (int p = pile + 1; p <= pileCount_; ++p) ++start_[p];
  return true;
}

CardId Position::Pop(int pile) {
  const int total = CardCount();
  const int at = start_[pile + 1] - 1;
  const CardId card = cards_[size_t(at)];
  std::copy(cards_.begin() + at + 1, cards_.begin() + total, cards_.begin() + at);
  for (int p = pile + 1; p <= pileCount_; ++p) --start_[p];
  return card;
}

void Position::MoveCards(int from, int index, int to) {
  if (from == to) return;
  // For example, if pile 2 spans cards 5 to 8 and index is 1, then first = 6, last = 9 and n = 3.
  const int first = start_[from] + index;
  const int last = start_[from + 1];  // one past the moved cards
  const int n = last - first;
  if (n <= 0) return;
  // The moved block is set aside, the cards between it and its place shift over, and the block
  // goes in behind them: three plain copies, cheaper than a general rotation.
  std::array<CardId, kMaxCards> block;
  std::memcpy(block.data(), cards_.data() + first, sizeof(CardId) * size_t(n));
  if (to > from) {
    const int dest = start_[to + 1];  // the block ends here
    std::memmove(cards_.data() + first, cards_.data() + last, sizeof(CardId) * size_t(dest - last));
    std::memcpy(cards_.data() + dest - n, block.data(), sizeof(CardId) * size_t(n));
    for (int p = from + 1; p <= to; ++p) start_[p] = uint8_t(start_[p] - n);
  } else {
    const int dest = start_[to + 1];  // the block starts here
    // Here the target pile ends before the block, so the cards from its end up to the block shift
    // right by n. memmove allows the overlap.
    std::memmove(cards_.data() + dest + n, cards_.data() + dest, sizeof(CardId) * size_t(first - dest));
    std::memcpy(cards_.data() + dest, block.data(), sizeof(CardId) * size_t(n));
    for (int p = to + 1; p <= from; ++p) start_[p] = uint8_t(start_[p] + n);
  }
}

void Position::TurnOver(int pile, bool faceUp) {
  std::reverse(cards_.begin() + start_[pile], cards_.begin() + start_[pile + 1]);
  for (int i = start_[pile]; i < start_[pile + 1]; ++i) cards_[size_t(i)] = cards_[size_t(i)].WithFace(faceUp);
}

void Position::SetFace(int pile, int index, bool up) {
  const int at = index < 0 ? start_[pile + 1] + index : start_[pile] + index;
  cards_[size_t(at)] = cards_[size_t(at)].WithFace(up);
}

// Only the pile bounds are reset; counters keep their values.
void Position::ClearPiles() { start_.fill(0); }

PackedPosition Position::Pack(uint32_t playCounters) const {
  PackedPosition packed;
  BitWriter out(packed);
  for (int p = 0; p < pileCount_; ++p) {
    const int n = Size(p);
    // A Monte Carlo deal of 27 piles and 52 cards packs into 27 + 52 * 8 = 443 bits, which Bytes()
    // gives as 56.
    out.Put(n > 0, 1);
    for (int i = 0; i < n; ++i) {
      const CardId c = cards_[size_t(start_[p] + i)];
      out.Put(uint32_t(c.Face6()), 6);
      out.Put(c.FaceUp(), 1);
      out.Put(i + 1 < n, 1);
    }
  }
  for (int k = 0; k < counterCount_; ++k)
    if (playCounters >> k & 1u) out.Put(uint32_t(counters_[size_t(k)]) & 0xFFFF, 16);
  return packed;
}

bool Position::operator==(const Position& other) const {
  if (pileCount_ != other.pileCount_ || counterCount_ != other.counterCount_) return false;
  // Only the pileCount_ + 1 bounds, the used counters and the first CardCount cards are compared,
  // so anything left past them never matters.
  if (std::memcmp(start_.data(), other.start_.data(), size_t(pileCount_) + 1) != 0) return false;
  if (!std::equal(counters_.begin(), counters_.begin() + counterCount_, other.counters_.begin()))
    return false;
  return std::equal(cards_.begin(), cards_.begin() + CardCount(), other.cards_.begin());
}

size_t Position::Hash() const {
  uint64_t h = HashBytes(start_.data(), size_t(pileCount_) + 1);
  h = HashBytes(counters_.data(), sizeof(int32_t) * counterCount_, h);
  return HashBytes(cards_.data(), sizeof(CardId) * size_t(CardCount()), h);
}

}  // namespace model
