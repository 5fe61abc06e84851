#include "KlondikeSearch.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "KlondikeRules.h"

namespace solver {

namespace {

using K = model::KlondikeRules;
using Ns = std::chrono::nanoseconds;
using board_search::Finish;
using board_search::kMulA;
using board_search::kMulB;
using board_search::kShuffleOneIn;
using board_search::kShuffleSeed;

constexpr int kRanks = model::kRanks;
constexpr int kDeckCards = model::kSuits * kRanks;
constexpr uint8_t kNoCard = 0xFF;

// The beam's share of the state and time bounds, and the quick rounds' after it (one in this
// many); the complete search has the rest.
constexpr uint64_t kBeamShareDen = 3;
// With the complete search on another thread, the beam takes no time from it: it has half the
// bounds, as the memory it shares with the other thread slows it down (by a third to a half).
constexpr uint64_t kPairedBeamShareDen = 2;
// With two threads, each complete search keeps the other's positions it entered in this share of
// its memory.
constexpr size_t kHelpShareDen = 16;
constexpr uint64_t kQuickShareDen = 8;
// The beam's widths: the first, each next this many times wider, up to the widest. Wider beams
// won none of the first thousand deals within 2 s, and in a lost deal they only take time
// from the complete search.
constexpr size_t kFirstBeam = 64;
constexpr size_t kBeamGrowth = 4;
constexpr size_t kWidestBeam = 4 * 1024;
// What a position promises the beam: each card home, less each face-down card and, in the
// first of the beams of each width, more for a deep column of them (they are what wins take
// longest to dig out), and a little for each card of the stock and waste. Each of the two beams
// wins deals the other does not: of the seventy deals of the first thousand that are hardest
// for the beam, five each.
constexpr int kPromiseHome = 10;
constexpr int kPromiseDown = 20;
constexpr std::array<int, 2> kPromiseDeep = {2, 0};
constexpr int kPromiseStock = 1;
// The first quick round's states; each next one has twice as many, for at most kQuickRounds
// rounds. Every deal of the first thousand that a quick round wins, one of the first eight wins
// (the longest, 128,000 states); in a lost deal, longer rounds only took about a tenth of a
// second from the complete search.
constexpr uint64_t kFirstRoundStates = 1'000;
constexpr int kQuickRounds = 8;
// The shuffle of the second complete search, when two threads share one (see Solve).
constexpr int kSecondRound = kQuickRounds + 1;

// Move order: higher first.
constexpr int kFoundationCard = 40;
constexpr int kTurnUp = 100;       // a face-down card turned up ...
constexpr int kTurnUpDeeper = 15;  // ... and more for each face-down card under it
constexpr int kEmptied = 5;
constexpr int kFillEmpty = -5;
constexpr int kRearrange = -10;  // a top card moved off a face-up card

// It stops asking once fewer than one in kRelaxedRarest answers, after the first
// kRelaxedTrial, have been "lost": in some deals it almost never is, and costs only time.
constexpr uint64_t kRelaxedRarest = 32;
constexpr uint64_t kRelaxedTrial = 4096;
// The relaxed game's tries of a run's card and its twin both ways (see Hopeless) go on while
// at least one in kTwinRarest of each kTwinTries proves a loss; otherwise they pause for the
// next kTwinPause positions asked. In many deals they never prove one; in some, one in ten.
constexpr uint64_t kTwinTries = 4096;
constexpr uint64_t kTwinRarest = 32;
constexpr uint64_t kTwinPause = 32 * 1024;
// CrowdedLost's tries of a pair of twins go on while at least one in kCrowdRarest of each
// kCrowdTries proves a loss; otherwise the pair is left out of its next kCrowdPause questions.
// In a deal, mostly one or two pairs ever prove one, but those often.
constexpr uint64_t kCrowdTries = 1024;
constexpr uint64_t kCrowdRarest = 32;
constexpr uint64_t kCrowdPause = 32 * 1024;
constexpr int kCrowdLongest = 5;
// A pair whose places are a pair too is played with both held back on one try in kCrowdSample,
// and otherwise as the last kCrowdMemory or so of its losses say pays (see CrowdedLost).
constexpr uint64_t kCrowdSample = 16;
constexpr uint64_t kCrowdMemory = 64;
// A pair's second way is played also where the first wins while at least one in kHalvesRarest
// of each kHalvesTries such games proves a loss (see CrowdedLost); at most kMustGo ways that
// pairs must go are kept a position.
constexpr uint64_t kHalvesTries = 4096;
constexpr uint64_t kHalvesRarest = 64;
constexpr int kMustGo = 8;

// The depth-first searches keep their children's keys only this deep (2 KiB a position, beside
// the stack's own memory); deeper, they look each child up only when they reach it. The hardest
// of the first thousand deals reach about fifty.
constexpr size_t kKeyedDepths = 1024;

constexpr int kColumnPlaces = 20;  // KlondikeSearch::kColumnCards
// A random word for each card at each place in a column (splitmix64's sequence).
constexpr auto kCardAt = [] {
  std::array<std::array<uint64_t, kDeckCards>, kColumnPlaces> words{};
  uint64_t state = 0;
  for (auto& place : words) {
    for (uint64_t& word : place) {
      state += kMulA;
      uint64_t z = state;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }
  return words;
}();

// Each card's two places (the cards one higher of the other colour; none for a king) as a bit
// set of cards.
constexpr auto kPlacesOf = [] {
  std::array<uint64_t, kDeckCards> places{};
  for (int card = 0; card < kDeckCards; ++card) {
    const int value = card % kRanks + 1, suit = card / kRanks;
    const bool red = suit == model::kDiamonds || suit == model::kHearts;
    for (int t = 0; t < model::kSuits && value < kRanks; ++t)
      if ((t == model::kDiamonds || t == model::kHearts) != red)
        places[size_t(card)] |= uint64_t(1) << (t * kRanks + value);
  }
  return places;
}();

// Each card's twin, the other card of its value and colour, as a bit set of cards.
constexpr auto kTwinOf = [] {
  std::array<uint64_t, kDeckCards> twin{};
  for (int card = 0; card < kDeckCards; ++card)
    twin[size_t(card)] = uint64_t(1) << ((model::kSuits - 1 - card / kRanks) * kRanks + card % kRanks);
  return twin;
}();

int Value(uint8_t card) { return card % kRanks + 1; }
int SuitOf(uint8_t card) { return card / kRanks; }
bool Red(int suit) { return suit == model::kDiamonds || suit == model::kHearts; }
// The other suit of the same colour.
int Partner(int suit) { return model::kSuits - 1 - suit; }

// The end of `limits`' time bound for a search that began at `began` (never, without one).
Ns DeadlineFrom(const Limits& limits, Ns began) {
  return limits.maxTime.count() > 0 ? began + Ns(limits.maxTime) : Ns::max();
}

Ns Now(Limits::Clock clock) {
  if (clock == Limits::Clock::Wall)
    return std::chrono::duration_cast<Ns>(std::chrono::steady_clock::now().time_since_epoch());
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + Ns(t.tv_nsec);
}

}  // namespace

bool KlondikeSearch::SafeToFound(int value, int suit, const std::array<int, 4>& heights) {
  constexpr int kAlwaysSafe = 2;
  if (value <= kAlwaysSafe) return true;
  const int partner = heights[size_t(Partner(suit))];
  int other = kRanks;
  for (int s = 0; s < model::kSuits; ++s)
    if (Red(s) != Red(suit)) other = std::min(other, heights[size_t(s)]);
  // The cards of the other colour one lower are home: nothing needs this card. Or they are
  // next for their foundations, and the cards they could hold are home or next for theirs:
  // whatever would have gone onto this card goes home instead, uncovering the same cards.
  return other >= value - 1 || (other >= value - 2 && partner >= value - 3);
}

std::optional<KlondikeSearch::Board> KlondikeSearch::Read(const model::Position& position) {
  if (position.PileCount() != K::kPileCount) return std::nullopt;
  Board b{};
  for (int c = 0; c < kColumns; ++c) {
    const auto pile = position.Pile(K::kFirstColumn + c);
    if (pile.size() > size_t(kColumnCards)) return std::nullopt;
    b.size[size_t(c)] = uint8_t(pile.size());
    int down = 0;
    for (size_t i = 0; i < pile.size(); ++i) {
      const model::CardId card = pile[i];
      if (card.Copy() != 0 || card.Value() < model::kAce || card.Value() > model::kKing) return std::nullopt;
      b.column[size_t(c)][i] = uint8_t(card.FaceIndex());
      if (!card.FaceUp()) {
        if (down != int(i)) return std::nullopt;  // face down over face up
        ++down;
      }
    }
    if (!pile.empty() && down == int(pile.size())) return std::nullopt;  // the top is face down
    // The face-up cards a run, which no move lengthens past a king: the column fits the board.
    if (down + kRanks > kColumnCards) return std::nullopt;
    for (size_t i = size_t(down) + 1; i < pile.size(); ++i)
      if (!model::IsAlternateDescending(pile[i - 1], pile[i])) return std::nullopt;
    b.down[size_t(c)] = uint8_t(down);
  }
  const auto waste = position.Pile(K::kWaste);
  const auto stock = position.Pile(K::kStock);
  if (waste.size() + stock.size() > size_t(kCycleCards)) return std::nullopt;
  size_t n = 0;
  for (const model::CardId card : waste) b.cycle[n++] = uint8_t(card.FaceIndex());
  for (auto card = stock.rbegin(); card != stock.rend(); ++card) b.cycle[n++] = uint8_t(card->FaceIndex());
  b.cycleSize = uint8_t(n);
  b.split = uint8_t(waste.size());
  std::array<bool, model::kSuits> suitSeen{};
  for (int f = K::kFirstFoundation; f <= K::kLastFoundation; ++f) {
    const auto pile = position.Pile(f);
    if (pile.empty()) continue;
    const int suit = pile.front().Suit();
    if (suitSeen[size_t(suit)]) return std::nullopt;
    suitSeen[size_t(suit)] = true;
    for (size_t i = 0; i < pile.size(); ++i)
      if (pile[i].Suit() != suit || pile[i].Value() != int(i) + 1) return std::nullopt;
    b.found[size_t(suit)] = uint8_t(pile.size());
  }
  // Each card once at most: a column takes no more cards than the board holds.
  uint64_t cards = 0;
  for (int pile = 0; pile < K::kPileCount; ++pile) {
    for (const model::CardId card : position.Pile(pile)) {
      if (card.Value() < model::kAce || card.Value() > model::kKing) return std::nullopt;
      const uint64_t bit = uint64_t(1) << card.FaceIndex();
      if ((cards & bit) != 0) return std::nullopt;
      cards |= bit;
    }
  }
  for (int c = 0; c < kColumns; ++c) b.terms[size_t(c)] = TermsOf(b, c);
  return b;
}

bool KlondikeSearch::Won(const Board& board) {
  return std::all_of(board.found.begin(), board.found.end(), [](uint8_t h) { return h == kRanks; });
}

int KlondikeSearch::Turned(int split, int cycleSize) {
  if (cycleSize == 0) return split;
  // One card at a time; at the stock's end the waste goes back and the turn goes on.
  split += K::kCardsTurned;
  while (split > cycleSize) split -= cycleSize;
  return split;
}

void KlondikeSearch::Make(Board& b, const Step& step) {
  uint8_t card = kNoCard;
  if (step.kind == StepKind::WasteToFoundation || step.kind == StepKind::WasteToColumn) {
    const int split = step.from;
    card = b.cycle[size_t(split - 1)];
    std::memmove(&b.cycle[size_t(split - 1)], &b.cycle[size_t(split)], size_t(b.cycleSize - split));
    --b.cycleSize;
    b.split = uint8_t(split - 1);
    if (step.kind == StepKind::WasteToFoundation) {
      ++b.found[size_t(SuitOf(card))];
    } else {
      b.terms[step.to] = TermsPutting(b, step.to, &card, 1);
      b.column[step.to][b.size[step.to]++] = card;
    }
    return;
  }
  const size_t c = step.from;
  const uint64_t terms = TermsTaking(b, int(c), step.index);
  if (step.kind == StepKind::ColumnToFoundation) {
    card = b.column[c][--b.size[c]];
    ++b.found[size_t(SuitOf(card))];
  } else {
    const int moved = b.size[c] - step.index;
    b.terms[step.to] = TermsPutting(b, step.to, &b.column[c][step.index], moved);
    std::memcpy(&b.column[step.to][b.size[step.to]], &b.column[c][step.index], size_t(moved));
    b.size[step.to] = uint8_t(b.size[step.to] + moved);
    b.size[c] = step.index;
  }
  if (b.down[c] >= b.size[c]) b.down[c] = b.size[c] == 0 ? 0 : uint8_t(b.size[c] - 1);
  b.terms[c] = terms;
}

uint64_t KlondikeSearch::ColumnHash(const Board& b, int c) {
  return ColumnHash(b.terms[size_t(c)], b.size[size_t(c)]);
}

uint64_t KlondikeSearch::ColumnHash(uint64_t terms, int size) {
  return size == 0 ? 0 : Finish(terms ^ uint64_t(size)) | 1;
}

uint64_t KlondikeSearch::TermsOf(const Board& b, int c) {
  static_assert(kColumnPlaces == kColumnCards);
  const size_t size = b.size[size_t(c)];
  if (size == 0) return 0;
  const auto& column = b.column[size_t(c)];
  const size_t down = b.down[size_t(c)];
  uint64_t x = (uint64_t(down) << 8 | column[0]) * kMulA;
  // Independent terms added, not a chain: the processor sums them side by side.
  for (size_t j = std::max<size_t>(down, 1); j < size; ++j) x += kCardAt[j][column[j]];
  return x;
}

uint64_t KlondikeSearch::TermsTaking(const Board& b, int c, int index) {
  if (index == 0) return 0;
  const auto& column = b.column[size_t(c)];
  const int down = b.down[size_t(c)];
  if (index <= down) {
    // The card under the ones taken turns up: the new face-down count and the new top's term.
    const int newDown = index - 1;
    uint64_t x = (uint64_t(newDown) << 8 | column[0]) * kMulA;
    if (newDown > 0) x += kCardAt[size_t(newDown)][column[size_t(newDown)]];
    return x;
  }
  // Face-up cards above the bottom: their terms leave the sum (it wraps as it was built).
  uint64_t x = b.terms[size_t(c)];
  for (int j = index; j < b.size[size_t(c)]; ++j) x -= kCardAt[size_t(j)][column[size_t(j)]];
  return x;
}

uint64_t KlondikeSearch::TermsPutting(const Board& b, int t, const uint8_t* cards, int count) {
  const int size = b.size[size_t(t)];
  uint64_t x = b.terms[size_t(t)];
  int k = 0;
  if (size == 0) {
    x = uint64_t(cards[0]) * kMulA;  // an empty column: no face-down card, the first at the bottom
    k = 1;
  }
  for (; k < count; ++k) x += kCardAt[size_t(size + k)][cards[k]];
  return x;
}

bool KlondikeSearch::MayMakeSafeMoves(const Board& b, const Step& step) {
  // The position the step was made from had no safe move left: with the foundations as they
  // were, only a top card the step changed can have one.
  if (step.kind == StepKind::ColumnToFoundation || step.kind == StepKind::WasteToFoundation) return true;
  auto goesHome = [&](int c) {
    const int size = b.size[size_t(c)];
    if (size == 0) return false;
    const uint8_t top = b.column[size_t(c)][size_t(size - 1)];
    return Value(top) == b.found[size_t(SuitOf(top))] + 1;
  };
  return goesHome(step.to) || (step.kind == StepKind::ColumnToColumn && goesHome(step.from));
}

void KlondikeSearch::MakeSafeMoves(Board& b) {
  const size_t before = line_.size();
  knownKey_ = nullptr;
  if (prefetch_ && !stack_.empty()) {
    const Frame& from = stack_.back();
    const size_t step = size_t(from.next - 1);
    if (MayMakeSafeMoves(b, from.steps[step])) MakeSafeMoves(b, &line_);
    if (stack_.size() <= kKeyedDepths) knownKey_ = &childKeys_[stack_.size() - 1][step];
  } else {
    MakeSafeMoves(b, &line_);
  }
  relaxedNext_ = relaxed_ && before > 0;
  // Not after a column's top card moved off a face-up card onto another column, with no safe
  // move after it: the relaxed game of the position it left was not lost (it was expanded),
  // and the card has a place in reach in both, the one it left, so the same cards come free.
  // Of a lost deal's 200,000 such positions, none was lost. (Not asking never loses a win.)
  if (relaxedNext_ && line_.size() == before && !stack_.empty()) {
    const Frame& from = stack_.back();  // the position the step was tried from
    const Step& step = from.steps[size_t(from.next - 1)];
    if (step.kind == StepKind::ColumnToColumn && step.index > from.board.down[step.from]) relaxedNext_ = false;
  }
}

void KlondikeSearch::MakeSafeMoves(Board& b, std::vector<Step>* line) {
  for (bool again = true; again;) {
    again = false;
    for (int c = 0; c < kColumns; ++c) {
      if (b.size[size_t(c)] == 0) continue;
      const uint8_t top = b.column[size_t(c)][b.size[size_t(c)] - 1u];
      const int suit = SuitOf(top);
      if (Value(top) != b.found[size_t(suit)] + 1) continue;
      const std::array<int, 4> heights = {b.found[0], b.found[1], b.found[2], b.found[3]};
      if (!SafeToFound(Value(top), suit, heights)) continue;
      const Step step{StepKind::ColumnToFoundation, uint8_t(c), uint8_t(b.size[size_t(c)] - 1), 0, 0};
      Make(b, step);
      if (line != nullptr) line->push_back(step);
      again = true;
    }
  }
}

int KlondikeSearch::Expand(const Board& b, std::array<Step, kMaxSteps>& steps) {
  // Not for a position that the other of two threads entered (see Seen): it asked already.
  if (relaxedNext_ && relaxedAsked_ < relaxedHopeless_ * kRelaxedRarest + kRelaxedTrial &&
      !seen_.EnteredTheOthers()) {
    ++relaxedAsked_;
    if (Hopeless(b)) {
      ++relaxedHopeless_;
      return 0;  // lost: nothing to try
    }
  }
  std::array<int, kMaxSteps> score;
  int n = 0;
  auto add = [&](const Step& step, int value) {
    if (narrow_ && value == kRearrange) return;  // only column moves score so
    steps[size_t(n)] = step;
    score[size_t(n)] = value * 64 - n;  // ties: the order found, fewer turns first
    ++n;
  };
  int firstEmpty = -1;
  for (int c = kColumns - 1; c >= 0; --c)
    if (b.size[size_t(c)] == 0) firstEmpty = c;
  // What uncovering the card under position `index` of column `c` is worth.
  auto uncovering = [&](int c, int index) {
    const int down = b.down[size_t(c)];
    if (index == 0) return kEmptied;
    if (index == down) return kTurnUp + kTurnUpDeeper * (2 * down - 1);
    if (index < down) return 0;
    // A top card moved off a face-up card only rearranges the table, unless the card it
    // uncovers goes home.
    const uint8_t below = b.column[size_t(c)][size_t(index - 1)];
    return Value(below) == b.found[size_t(SuitOf(below))] + 1 ? 0 : kRearrange;
  };
  // The columns each card may go onto: at most two, the tops one higher of the other colour.
  std::array<uint8_t, kDeckCards> fitting{};
  std::array<std::array<uint8_t, 2>, kDeckCards> fitColumn;
  for (int t = 0; t < kColumns; ++t) {
    const int tsize = b.size[size_t(t)];
    if (tsize == 0) continue;
    const uint8_t top = b.column[size_t(t)][size_t(tsize - 1)];
    if (Value(top) == model::kAce) continue;
    // The cards one lower of the other colour's two suits (clubs and spades, or diamonds and
    // hearts: the first and the last, or the middle two).
    const int first = Red(SuitOf(top)) ? model::kClubs : model::kDiamonds;
    for (const int suit : {first, Partner(first)}) {
      const size_t card = size_t(suit * kRanks + Value(top) - 2);
      fitColumn[card][fitting[card]++] = uint8_t(t);
    }
  }
  auto goesHome = [&](uint8_t card) { return Value(card) == b.found[size_t(SuitOf(card))] + 1; };
  for (int c = 0; c < kColumns; ++c) {
    const int size = b.size[size_t(c)];
    if (size == 0) continue;
    const auto& column = b.column[size_t(c)];
    const uint8_t top = column[size_t(size - 1)];
    if (goesHome(top))
      add({StepKind::ColumnToFoundation, uint8_t(c), uint8_t(size - 1), 0, 0},
          kFoundationCard + uncovering(c, size - 1));
    const int base = b.down[size_t(c)];
    // The whole face-up run, and the top card alone when the run has more.
    const std::array<int, 2> sources = {base, size - 1};
    for (int k = 0; k < (base == size - 1 ? 1 : 2); ++k) {
      const int index = sources[size_t(k)];
      const uint8_t card = column[size_t(index)];
      const int value = uncovering(c, index);
      for (int f = 0; f < fitting[card]; ++f) {
        const int t = fitColumn[card][size_t(f)];
        add({StepKind::ColumnToColumn, uint8_t(c), uint8_t(index), uint8_t(t), 0}, value);
      }
      // A king already at the bottom of its column gains nothing from another.
      if (Value(card) == model::kKing && firstEmpty >= 0 && index > 0)
        add({StepKind::ColumnToColumn, uint8_t(c), uint8_t(index), uint8_t(firstEmpty), 0}, value + kFillEmpty);
    }
  }
  if (b.cycleSize > 0) {
    std::array<bool, kCycleCards + 1> passed{};
    int split = b.split;
    for (int turns = 0; !passed[size_t(split)]; ++turns) {
      passed[size_t(split)] = true;
      if (split > 0) {
        const uint8_t card = b.cycle[size_t(split - 1)];
        const uint8_t from = uint8_t(split);
        if (goesHome(card)) add({StepKind::WasteToFoundation, from, 0, 0, uint8_t(turns)}, kFoundationCard);
        for (int f = 0; f < fitting[card]; ++f) {
          const int t = fitColumn[card][size_t(f)];
          add({StepKind::WasteToColumn, from, 0, uint8_t(t), uint8_t(turns)}, 0);
        }
        if (Value(card) == model::kKing && firstEmpty >= 0)
          add({StepKind::WasteToColumn, from, 0, uint8_t(firstEmpty), uint8_t(turns)}, kFillEmpty);
      }
      split = Turned(split, b.cycleSize);
    }
  }
  // Best first: a stable insertion sort of the few steps.
  for (int i = 1; i < n; ++i) {
    const Step step = steps[size_t(i)];
    const int s = score[size_t(i)];
    int j = i;
    for (; j > 0 && score[size_t(j - 1)] < s; --j) {
      steps[size_t(j)] = steps[size_t(j - 1)];
      score[size_t(j)] = score[size_t(j - 1)];
    }
    steps[size_t(j)] = step;
    score[size_t(j)] = s;
  }
  if (shuffle_ != 0) {
    for (int i = 0; i + 1 < n; ++i) {
      shuffle_ ^= shuffle_ << 13;
      shuffle_ ^= shuffle_ >> 7;
      shuffle_ ^= shuffle_ << 17;
      if (shuffle_ % kShuffleOneIn == 0) std::swap(steps[size_t(i)], steps[size_t(i + 1)]);
    }
  }
  // The children's keys, after their safe moves (a child is made only when it has one: else
  // its key follows from its parent's, see ChildKey), and their table slots fetched all at
  // once; then the ones already in the table are left out (the search would only find them
  // there: the table never forgets), and the others' keys kept for KeyOf.
  if (prefetch_ && stack_.size() <= kKeyedDepths) {
    if (childKeys_.size() < stack_.size()) childKeys_.resize(stack_.size());
    auto& keys = childKeys_[stack_.size() - 1];
    const Parent parent = ParentOf(b);
    for (int i = 0; i < n; ++i) {
      if (!ChildKey(b, parent, steps[size_t(i)], keys[size_t(i)])) {
        Board child = b;
        Make(child, steps[size_t(i)]);
        MakeSafeMoves(child, nullptr);
        keys[size_t(i)] = Key(child);
      }
      seen_.Prefetch(keys[size_t(i)]);
    }
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      if (seen_.Contains(keys[size_t(i)])) continue;
      steps[size_t(kept)] = steps[size_t(i)];
      keys[size_t(kept)] = keys[size_t(i)];
      ++kept;
    }
    n = kept;
  }
  return n;
}

bool KlondikeSearch::Hopeless(const Board& b) {
  RelaxedStart start = RelaxedStartOf(b);
  if (RelaxedLost(b, start, Gate{})) return true;
  start.ungatedWins = true;
  // The beam leaves out what may not win, and needs no more: only the position searched and
  // the depth-first searches' ones are played both ways.
  if (!relaxed_ && twinAsked_) return false;
  twinAsked_ = true;
  return TwinLost(b, start) || CrowdedLost(b, start);
}

bool KlondikeSearch::TwinLost(const Board& b, const RelaxedStart& start) {
  if (twinPause_ > 0) {
    --twinPause_;
    return false;
  }
  if (twinTried_ >= kTwinTries) {
    if (twinLost_ * kTwinRarest < twinTried_) twinPause_ = kTwinPause;
    twinTried_ = twinLost_ = 0;
  }
  // A card of a column's face-up run, not its base, lies on one of its two places until it
  // leaves, and a face-down card with one of its places under it covers that place until it
  // leaves (neither goes along with a run based under it). Its twin (the other card of its value
  // and colour) in the stock or waste may meanwhile leave only for the other place, or home. If
  // the twin leaves first, it lies on that place until it goes home: then the covering card
  // leaves for a place only once its twin is home. Otherwise the twin leaves only once the
  // covering card has left. When the relaxed game loses both ways, every winning line fits
  // neither: the position is lost.
  // The card that last proved a position lost is tried first (a search's neighbouring positions
  // are often lost for the same card), and of the two ways the one where the twin waits, which
  // loses less often: most positions that are not lost are seen so after one game.
  const uint64_t cycle = start.cycle;
  uint64_t candidates = 0;
  for (int c = 0; c < kColumns; ++c) {
    const int down = b.down[size_t(c)];
    uint64_t under = 0;  // the column's cards under the one looked at
    for (int i = 0; i < b.size[size_t(c)]; ++i) {
      const uint8_t card = b.column[size_t(c)][size_t(i)];
      const bool covers = i > down || (i < down && (kPlacesOf[card] & under) != 0);
      under |= uint64_t(1) << card;
      if (covers && (kTwinOf[card] & cycle) != 0) candidates |= uint64_t(1) << card;
    }
  }
  const auto lostBothWays = [&](int card) {
    const uint64_t bit = uint64_t(1) << card, twin = kTwinOf[size_t(card)];
    ++twinTried_;
    if (!RelaxedLost(b, start, Gate{0, 0, twin, bit}) || !RelaxedLost(b, start, Gate{bit, twin, 0, 0})) return false;
    ++twinLost_;
    twinLastLost_ = uint8_t(card);
    return true;
  };
  if (twinLastLost_ < kDeckCards && (candidates >> twinLastLost_ & 1u) != 0) {
    if (lostBothWays(twinLastLost_)) return true;
    candidates &= ~(uint64_t(1) << twinLastLost_);
  }
  for (; candidates != 0; candidates &= candidates - 1)
    if (lostBothWays(std::countr_zero(candidates))) return true;
  return false;
}

bool KlondikeSearch::CrowdedLost(const Board& b, const RelaxedStart& start) {
  // Twins (the two cards of a value and colour, not kings) share their two places. Take two
  // that are each in the stock or waste, face down, or a column's face-up run's base: each
  // leaves where it lies only as a whole (alone, with a run on it, or home), so the relaxed
  // game's "left" (or "moved", for a base taking its run) notes its first move in any line, or
  // an earlier time. Every winning line moves one of them first, say X, then Y. When Y first
  // moves other than home, X is home or lies on one of the two places (it can be nowhere else:
  // not a king, it never lies on an empty column), so Y takes the other one: both have been in
  // reach by then. So the relaxed game, with Y leaving (or taking its run) only once X has
  // left or gone home, and for a place only once X is home or both places are ready, wins
  // every line that moves X first. Lost both ways, the position is lost. When the two places
  // are such twins too (not kings), every line also moves one of them first: the relaxed game
  // held back both ways for both pairs, lost all four ways, proves the position lost as well
  // (a pair's places are often short together with theirs). And a pair whose one way the
  // relaxed game loses goes the other way in every winning line: two such ways that lose
  // together prove the position lost too.
  ++crowdAsked_;
  const uint64_t cycle = start.cycle;
  uint64_t movable = cycle, down = 0, tops = 0;
  std::array<uint64_t, kDeckCards> under{};  // a movable column card's cards under it
  for (int c = 0; c < kColumns; ++c) {
    const int size = b.size[size_t(c)];
    if (size == 0) continue;
    const auto& column = b.column[size_t(c)];
    uint64_t below = 0;
    for (int i = 0; i <= b.down[size_t(c)]; ++i) {
      under[column[size_t(i)]] = below;
      below |= uint64_t(1) << column[size_t(i)];
    }
    movable |= below;
    down |= below & ~(uint64_t(1) << column[b.down[size_t(c)]]);
    tops |= uint64_t(1) << column[size_t(size - 1)];
  }
  // A pair's (by its club or diamond) two ways, the one the relaxed game more often won first,
  // so that a position that is not lost is mostly seen so at once.
  const auto ways = [&](int card) {
    const uint64_t x = uint64_t(1) << card, y = kTwinOf[size_t(card)];
    const Gate xFirst{0, 0, y, x, y, x}, yFirst{0, 0, x, y, x, y};
    const Crowd& crowd = crowds_[size_t(card)];
    return crowd.yWins > crowd.xWins ? std::array<Gate, 2>{yFirst, xFirst} : std::array<Gate, 2>{xFirst, yFirst};
  };
  const auto noteWin = [&](int card, const Gate& way) {
    Crowd& crowd = crowds_[size_t(card)];
    ++((way.leaveKey >> card & 1u) != 0 ? crowd.xWins : crowd.yWins);
  };
  // The ways pairs must go: a pair whose other way the relaxed game loses goes this way in
  // every winning line, so when two such ways together lose, the position is lost. Where the
  // first way tried wins, the second is played as well only while that proves enough.
  std::array<Gate, kMustGo> mustGo;
  int mustGoes = 0;
  if (halvesPause_ > 0) --halvesPause_;
  if (halvesTried_ >= kHalvesTries) {
    if (halvesLost_ * kHalvesRarest < halvesTried_) {
      halvesPause_ = kCrowdPause << halvesIdle_;
      halvesIdle_ = std::min(halvesIdle_ + 1, kCrowdLongest);
    } else {
      halvesIdle_ = 0;
    }
    halvesTried_ = halvesLost_ = 0;
  }
  const bool bothWays = halvesPause_ == 0;
  // Whether `way` must go together with one noted before loses (else `way` is noted).
  const auto mustGoLost = [&](const Gate& way) {
    for (int i = 0; i < mustGoes; ++i) {
      if (RelaxedLost(b, start, way, mustGo[size_t(i)])) {
        ++halvesLost_;
        return true;
      }
    }
    if (mustGoes < kMustGo) mustGo[size_t(mustGoes++)] = way;
    return false;
  };
  // Whether, `first` having won, the second way loses and `first` then loses with another pair's.
  const auto firstMustGoLost = [&](const Gate& first, const Gate& second) {
    if (!bothWays) return false;
    ++halvesTried_;
    return RelaxedLost(b, start, second) && mustGoLost(first);
  };
  // The pairs to try, each once, by its club or diamond; kings lie on empty columns, not on places.
  uint64_t pairs = 0;
  for (uint64_t cards = movable; cards != 0; cards &= cards - 1) {
    const int card = std::countr_zero(cards);
    const uint64_t x = uint64_t(1) << card, y = kTwinOf[size_t(card)];
    if (y > x && Value(uint8_t(card)) != kRanks && (movable & y) != 0) pairs |= x;
  }
  // Whether pair `card`, one of `pairs`, proves the position lost.
  const auto lost = [&](int card) {
    const uint64_t y = kTwinOf[size_t(card)];
    const uint64_t places = kPlacesOf[size_t(card)];
    const bool linked = Value(uint8_t(card)) + 1 < kRanks && (movable & places) == places;
    // Alone, only where one place is ready now and the other is not, or lies under X or Y, or
    // both are face down: in the lost deals measured, the other pairs never proved a loss, and
    // a try costs as much as the relaxed game once or twice.
    const uint64_t buried = places & (under[size_t(card)] | under[size_t(std::countr_zero(y))]);
    const uint64_t top = places & tops;
    // (A bit test, not a count: without the processor's own instruction, a count is a call.)
    const bool oneTop = top != 0 && (top & (top - 1)) == 0;
    const bool likely = (oneTop && (places & (cycle | down | buried)) != 0) || (buried != 0 && buried != places) ||
                        (places & down) == places;
    if (!linked && !likely) return false;
    // Counted apart where only the places' pair makes it worth a try: each kind proves often
    // in some deals and never in others.
    Crowd& crowd = crowds_[size_t(likely ? card : kDeckCards + card)];
    if (crowd.pausedUntil > crowdAsked_) return false;
    if (crowd.tried >= kCrowdTries) {
      if (crowd.lost * kCrowdRarest < crowd.tried) {
        crowd.pausedUntil = crowdAsked_ + (kCrowdPause << crowd.idle);
        crowd.idle = std::min(crowd.idle + 1, kCrowdLongest);
      } else {
        crowd.idle = 0;
      }
      crowd.tried = crowd.lost = 0;
      if (crowd.pausedUntil > crowdAsked_) return false;
    }
    ++crowd.tried;
    const int placeCard = std::countr_zero(places);  // the places' club or diamond
    const std::array<Gate, 2> mine = ways(card);
    // Whether the relaxed game wins `way` (with `theirs` too, unless null), noted.
    const auto wins = [&](const Gate& way, const Gate* theirs) {
      if (theirs == nullptr ? RelaxedLost(b, start, way) : RelaxedLost(b, start, way, *theirs)) return false;
      noteWin(card, way);
      if (theirs != nullptr) noteWin(placeCard, *theirs);
      return true;
    };
    if (!linked) {
      if (wins(mine[0], nullptr)) return firstMustGoLost(mine[0], mine[1]);
      if (wins(mine[1], nullptr)) return mustGoLost(mine[1]);
    } else {
      // Both pairs held back all four ways costs four games where this pair alone would have
      // done with two: a pair goes so only while that has mostly been needed lately, or now
      // and then to see whether it is (then it is also asked what this pair alone does).
      const std::array<Gate, 2> theirs = ways(placeCard);
      const auto all = [&] {
        return !wins(mine[0], &theirs[0]) && !wins(mine[0], &theirs[1]) && !wins(mine[1], &theirs[0]) &&
               !wins(mine[1], &theirs[1]);
      };
      const bool sample = crowd.sample++ % kCrowdSample == 0;
      if (!sample && crowd.together > crowd.alone) {
        if (!all()) return false;
      } else if (wins(mine[0], nullptr)) {
        // This pair alone first (noting a way it must go), and on a sample try both pairs.
        if (!firstMustGoLost(mine[0], mine[1])) {
          if (!sample || !all()) return false;
          ++crowd.together;
        }
      } else if (!RelaxedLost(b, start, mine[1])) {
        // The other pair too only where this one's second way alone wins.
        if (!mustGoLost(mine[1]) && (wins(mine[1], &theirs[0]) || wins(mine[1], &theirs[1]))) return false;
        ++crowd.together;
      } else {
        ++crowd.alone;
      }
      if (crowd.alone + crowd.together > kCrowdMemory) {
        crowd.alone /= 2;
        crowd.together /= 2;
      }
    }
    ++crowd.lost;
    crowdLastLost_ = card;
    return true;
  };
  // The pair that last proved a position lost first: neighbouring positions are often lost for
  // the same pair, and the pairs' counts stay with the one that proves them.
  const int last = crowdLastLost_;
  if (last >= 0 && (pairs >> last & 1u) != 0) {
    if (lost(last)) return true;
    pairs &= ~(uint64_t(1) << last);
  }
  for (; pairs != 0; pairs &= pairs - 1)
    if (lost(std::countr_zero(pairs))) return true;
  return false;
}

uint64_t KlondikeSearch::CycleCards(const Board& b) {
  uint64_t cards = 0;
  for (int i = 0; i < b.cycleSize; ++i) cards |= uint64_t(1) << b.cycle[size_t(i)];
  return cards;
}

KlondikeSearch::RelaxedStart KlondikeSearch::RelaxedStartOf(const Board& b) {
  RelaxedStart start;
  for (int s = 0; s < model::kSuits; ++s)
    start.founded |= ((uint64_t(1) << b.found[size_t(s)]) - 1) << (s * kRanks);
  for (int c = 0; c < kColumns; ++c)
    if (b.size[size_t(c)] > 0) start.runBases |= uint64_t(1) << b.column[size_t(c)][b.down[size_t(c)]];
  start.cycle = CycleCards(b);
  start.cycleReach = start.cycle;
  if (b.cycleSize % K::kCardsTurned == 0) {
    start.cycleReach = 0;
    for (int i = (b.split + K::kCardsTurned - 1) % K::kCardsTurned; i < b.cycleSize; i += K::kCardsTurned)
      start.cycleReach |= uint64_t(1) << b.cycle[size_t(i)];
  }
  return start;
}

bool KlondikeSearch::RelaxedLost(const Board& b, const RelaxedStart& start, const Gate& gate) {
  return RelaxedLost(b, start, gate, Gate{});
}

bool KlondikeSearch::RelaxedLost(const Board& b, const RelaxedStart& start, const Gate& gate, const Gate& also) {
  const bool gated = (gate.leaveGate | gate.placeGate | gate.bothGate | also.leaveGate | also.placeGate | also.bothGate) != 0;
  return gated ? RelaxedGame<true>(b, start, gate, also) : RelaxedGame<false>(b, start, gate, also);
}

template <bool kGated>
bool KlondikeSearch::RelaxedGame(const Board& b, const RelaxedStart& start, const Gate& gate, const Gate& also) {
  // A relaxed game that every winning line fits. A card leaves its place, for a foundation once
  // the card below it of its suit is there, or for a card it may lie on (one that has left its
  // place or has nothing over it, and is not on a foundation yet) or, a king, for a column
  // whose cards have all left, once every card over it has left: a card of a column's face-up
  // run has the same cards over it, wherever the run goes, until they leave one by one from
  // the top. The base of a face-up run may also take its run onto such a place, which
  // uncovers the cards under the run but leaves none of the run's cards free. The stock's
  // and waste's cards are in reach at any time, but take another card only once they have left
  // for a column (not for a foundation). Only while the cycle's size is a multiple of three,
  // and none of its cards has left yet, are just the third of them in reach that turns bring
  // to the waste's top: turns move the split round the cycle by three cards at a time, and
  // only a card leaving the cycle (for a column or a foundation) changes its size, after which
  // turns reach every split. The position is hopeless when the relaxed game cannot
  // put every card on the foundations. Every rule only ever lets more cards leave, so the cards
  // that leave and go home are the least fixed point of the rules, whatever the order they are
  // applied in: found here for all cards at once as bit sets, each suit's thirteen cards one
  // lane of thirteen bits, and for a column's card at once as it comes in reach.
  constexpr uint64_t kLane = (uint64_t(1) << kRanks) - 1;
  constexpr uint64_t kAces = uint64_t(1) | uint64_t(1) << kRanks | uint64_t(1) << (2 * kRanks) |
                             uint64_t(1) << (3 * kRanks);
  constexpr uint64_t kKings = kAces << (kRanks - 1);
  constexpr uint64_t kEvenLanes = kLane | kLane << (2 * kRanks);
  static_assert(model::kClubs == 0 && model::kDiamonds == 1 && model::kHearts == 2 && model::kSpades == 3);
  const uint64_t founded = start.founded, runBases = start.runBases, cycle = start.cycle;
  // Every card not home is in play.
  const uint64_t inPlay = ((uint64_t(1) << kDeckCards) - 1) & ~founded;
  // The cycle's cards in reach (see above); `cycleNews` once more come in reach.
  uint64_t cycleReach = start.cycleReach;
  // `left`: the cards that have left their places; a column's card that went home was exposed
  // in its place before, and is in it, but a card of the stock or waste that went home is not
  // until it leaves for a column. `moved`: the runs' bases that may take their runs away.
  uint64_t left = 0, found = founded, moved = 0;
  // The columns' cards with nothing over them that has not left (they stay so), and whether a
  // column has no card that has not left or gone with its run; each column's highest card of
  // its run, and of its face-down cards, not yet left.
  uint64_t reach = 0;
  bool emptyColumn = false;
  std::array<int, kColumns> runOpen, downOpen;
  for (int c = 0; c < kColumns; ++c) {
    runOpen[size_t(c)] = b.size[size_t(c)] - 1;
    downOpen[size_t(c)] = b.down[size_t(c)] - 1;
  }
  // A column is looked at again only once a card it waits for (the highest of its run or of its
  // face-down cards not yet left, or its run's base) has left or been moved since.
  std::array<uint64_t, kColumns> waitsFor;
  waitsFor.fill(~uint64_t(0));
  uint64_t news = ~uint64_t(0);
  bool cycleNews = false;
  // The rules below for one column's card as soon as it comes in reach: whether a place is
  // ready for it (or its run), and whether it leaves, for a place or its foundation, noting it
  // in reach.
  // The cards a gate holds back now: from leaving at all (`shut`), from leaving for a place
  // (`placeShut`), and from leaving for a place before both places are ready (`bothShut`). A
  // gate opens only once its key card has left, been moved or gone home, so they are worked out
  // again only when one of the keys has; they only ever shrink.
  uint64_t shut = 0, placeShut = 0, bothShut = 0;
  const uint64_t keys = gate.leaveKey | gate.placeKey | gate.bothKey | also.leaveKey | also.placeKey | also.bothKey;
  const auto reopen = [&] {
    if constexpr (kGated) {
      const uint64_t gone = left | moved | found;
      shut = ((gone & gate.leaveKey) == 0 ? gate.leaveGate : 0) | ((gone & also.leaveKey) == 0 ? also.leaveGate : 0);
      placeShut =
          ((found & gate.placeKey) == 0 ? gate.placeGate : 0) | ((found & also.placeKey) == 0 ? also.placeGate : 0);
      bothShut = ((found & gate.bothKey) == 0 ? gate.bothGate : 0) | ((found & also.bothKey) == 0 ? also.bothGate : 0);
    }
  };
  // After `changed` cards have left, been moved or gone home.
  const auto noteGone = [&](uint64_t changed) {
    if constexpr (kGated) {
      if ((changed & keys) != 0) reopen();
    }
  };
  reopen();
  const auto placeReady = [&](uint8_t card) {
    const uint64_t ready = kPlacesOf[card] & (reach | left) & ~founded;
    if ((bothShut >> card & 1u) != 0) return ready == kPlacesOf[card];
    return ready != 0 || (emptyColumn && (kKings >> card & 1u) != 0);
  };
  const auto leaves = [&](uint8_t card) {
    const uint64_t bit = uint64_t(1) << card;
    if ((left & bit) != 0) return true;
    reach |= bit;
    if ((shut & bit) != 0) return false;
    // An ace, or the card below it home (no carry: a lane's king shifts onto the next ace).
    if (((found << 1 | kAces) & bit) != 0) {
      found |= bit;
    } else if ((placeShut & bit) != 0 || !placeReady(card)) {
      return false;
    }
    left |= bit;
    noteGone(bit);
    return true;
  };
  for (;;) {
    // Nothing held back any more (every card a gate still holds has left, and so has nothing
    // left to do; a card of the stock or waste that went home may still leave for a column):
    // from here on the game is the one with no gate, from more cards left, moved and home than
    // at its start. Every rule only lets more cards leave, so when that game wins from the
    // start, it wins from here too.
    if constexpr (kGated) {
      if (start.ungatedWins && ((shut | placeShut | bothShut) & ~left) == 0) return false;
    }
    const uint64_t leftBefore = left, movedBefore = moved;
    const uint64_t shutBefore = shut, placeShutBefore = placeShut, bothShutBefore = bothShut;
    bool looked = false;
    for (int c = 0; c < kColumns; ++c) {
      if ((waitsFor[size_t(c)] & news) == 0) continue;
      looked = true;
      waitsFor[size_t(c)] = 0;
      if (b.size[size_t(c)] == 0) {
        emptyColumn = true;
        continue;
      }
      const auto& column = b.column[size_t(c)];
      const int down = b.down[size_t(c)];
      int j = runOpen[size_t(c)];
      while (j >= down && leaves(column[size_t(j)])) --j;
      runOpen[size_t(c)] = j;
      if (j >= down) {
        const uint8_t base = column[size_t(down)];
        waitsFor[size_t(c)] = uint64_t(1) << column[size_t(j)] | uint64_t(1) << base;
        if ((moved >> base & 1u) == 0) {
          if (((shut | placeShut) >> base & 1u) != 0 || !placeReady(base)) continue;  // the run still lies here
          moved |= uint64_t(1) << base;
          noteGone(uint64_t(1) << base);
        }
      }
      int d = downOpen[size_t(c)];
      while (d >= 0 && leaves(column[size_t(d)])) --d;
      downOpen[size_t(c)] = d;
      if (d >= 0)
        waitsFor[size_t(c)] |= uint64_t(1) << column[size_t(d)];
      else
        emptyColumn = true;
    }
    // Nothing new in reach: what follows found all it can already.
    if (!looked && !cycleNews) return true;
    cycleNews = false;
    // Home: in reach (the stock's and waste's cards mostly are) and the card below home; in
    // each lane, the cards from its ace up to the first that cannot go home: those that adding
    // one to the lane clears, with every other lane left out so that no carry reaches one. The
    // cards that have left are in reach or in the cycle, so what goes home depends on neither
    // `left` nor the places: one step finds all it can until the columns are looked at again.
    const uint64_t homeable = found | ((reach | cycleReach) & inPlay & ~shut);
    const uint64_t even = homeable & kEvenLanes, odd = homeable & ~kEvenLanes;
    const uint64_t foundBefore = found;
    found |= (even & ~(even + (kAces & kEvenLanes))) | (odd & ~(odd + (kAces & ~kEvenLanes)));
    if ((inPlay & ~found) == 0) return false;  // every card home
    left |= found & ~founded & ~cycle;
    noteGone(found ^ foundBefore);
    if (cycleReach != cycle && (found & cycle) != 0) {
      cycleReach = cycle;
      cycleNews = true;
    }
    // The places: in reach or left, and not home before the relaxed game began. Each card's
    // two places are one higher in the other colour's lanes. Only a card of the stock or waste
    // that leaves for a column makes a new place (the rest are in reach): again until none does.
    for (;;) {
      const uint64_t cycleLeft = left & cycle;
      const uint64_t places = (reach | left) & ~founded;
      const uint64_t red = ((places >> kRanks) | (places >> (2 * kRanks))) & kLane;
      const uint64_t black = (places | (places >> (3 * kRanks))) & kLane;
      uint64_t placed = (red >> 1) | (red >> 1) << (3 * kRanks) | (black >> 1) << kRanks | (black >> 1) << (2 * kRanks);
      if (emptyColumn) placed |= kKings;
      if (const uint64_t shutBoth = bothShut; shutBoth != 0) {
        const uint64_t redBoth = (places >> kRanks) & (places >> (2 * kRanks)) & kLane;
        const uint64_t blackBoth = places & (places >> (3 * kRanks)) & kLane;
        const uint64_t placedBoth = (redBoth >> 1) | (redBoth >> 1) << (3 * kRanks) | (blackBoth >> 1) << kRanks |
                                    (blackBoth >> 1) << (2 * kRanks);
        placed = (placed & ~shutBoth) | (placedBoth & shutBoth);
      }
      const uint64_t shutNow = shut | placeShut;
      const uint64_t leftNow = left;
      left |= (reach | cycleReach) & placed & inPlay & ~shutNow;
      noteGone(left ^ leftNow);
      if ((left & cycle) != 0 && cycleReach != cycle) {
        cycleReach = cycle;
        cycleNews = true;
        continue;
      }
      if ((left & cycle) == cycleLeft) {
        const uint64_t movedNow = moved;
        moved |= runBases & placed & ~shutNow;
        noteGone(moved ^ movedNow);
        break;
      }
    }
    news = (left ^ leftBefore) | (moved ^ movedBefore);
    // What a gate held back is looked at again.
    if (shut != shutBefore || placeShut != placeShutBefore || bothShut != bothShutBefore) cycleNews = true;
  }
}

Fingerprint KlondikeSearch::KeyOf(const Board& b) {
  if (knownKey_ != nullptr) {
    const Fingerprint key = *knownKey_;
    knownKey_ = nullptr;
    return key;
  }
  return Key(b);
}

Fingerprint KlondikeSearch::Key(const Board& b) {
  uint64_t x = 0, y = 0;
  for (int c = 0; c < kColumns; ++c) {
    const uint64_t h = ColumnHash(b, c);
    x += h;
    y += (h ^ h >> 29) * kMulB;  // h is mixed already; this map of it is not additive
  }
  const uint64_t rest = Rest(b.found, b.cycleSize, b.split);
  return Key(x, y, rest, Finish(rest));
}

uint64_t KlondikeSearch::Rest(const std::array<uint8_t, 4>& found, int cycleSize, int split) {
  // The columns' hashes summed, so that their order does not count, with the foundations.
  // The cycle's cards and their order follow from the rest. Of the split, only what turns
  // alone cannot change: turns move it round the cycle by three cards at a time (the waste
  // goes back mid-turn), so from any split every other is reached when the cycle's size is
  // not a multiple of three, and otherwise every third one. An empty waste turns to the splits
  // of the class of a full one; it offers nothing itself.
  uint64_t rest = 0;
  std::memcpy(&rest, found.data(), sizeof found);
  return rest | uint64_t(cycleSize % K::kCardsTurned == 0 ? split % K::kCardsTurned + 1 : 0) << 32;
}

Fingerprint KlondikeSearch::Key(uint64_t x, uint64_t y, uint64_t rest, uint64_t mixedRest) {
  Fingerprint key{Finish(x ^ mixedRest), Finish(y + rest * kMulB)};
  if (key.a == 0 && key.b == 0) key.b = 1;
  return key;
}

KlondikeSearch::Parent KlondikeSearch::ParentOf(const Board& b) {
  Parent parent;
  parent.x = parent.y = 0;
  for (int c = 0; c < kColumns; ++c) {
    const uint64_t h = parent.hashes[size_t(c)] = ColumnHash(b, c);
    parent.x += h;
    parent.y += (h ^ h >> 29) * kMulB;
  }
  parent.rest = Rest(b.found, b.cycleSize, b.split);
  parent.mixedRest = Finish(parent.rest);
  parent.tops = 0;
  for (int c = 0; c < kColumns; ++c)
    if (b.size[size_t(c)] > 0) parent.tops |= uint64_t(1) << b.column[size_t(c)][b.size[size_t(c)] - 1u];
  parent.next = NextHome(b.found);
  return parent;
}

uint64_t KlondikeSearch::NextHome(const std::array<uint8_t, 4>& found) {
  uint64_t next = 0;
  for (int s = 0; s < model::kSuits; ++s)
    if (found[size_t(s)] < kRanks) next |= uint64_t(1) << (s * kRanks + found[size_t(s)]);
  return next;
}

bool KlondikeSearch::ChildKey(const Board& b, const Parent& parent, const Step& step, Fingerprint& key) {
  uint64_t x = parent.x, y = parent.y;
  std::array<uint8_t, 4> found = b.found;
  int cycleSize = b.cycleSize, split = b.split;
  // The columns the step changes (kColumns: none) and their new top cards (kNoCard: none).
  size_t from = kColumns, to = kColumns;
  uint8_t fromTop = kNoCard, toTop = kNoCard;
  auto swap = [&](size_t c, uint64_t hash) {
    const uint64_t h = parent.hashes[c];
    x += hash - h;
    y += (hash ^ hash >> 29) * kMulB - (h ^ h >> 29) * kMulB;
  };
  if (step.kind == StepKind::WasteToFoundation || step.kind == StepKind::WasteToColumn) {
    split = step.from;
    const uint8_t card = b.cycle[size_t(split - 1)];
    --cycleSize;
    --split;
    if (step.kind == StepKind::WasteToFoundation) {
      ++found[size_t(SuitOf(card))];
    } else {
      to = step.to;
      toTop = card;
      swap(to, ColumnHash(TermsPutting(b, int(to), &card, 1), b.size[to] + 1));
    }
  } else {
    from = step.from;
    const int size = b.size[from];
    const auto& column = b.column[from];
    if (step.index > 0) fromTop = column[step.index - 1u];
    if (step.kind == StepKind::ColumnToFoundation) {
      ++found[size_t(SuitOf(column[size_t(size - 1)]))];
    } else {
      to = step.to;
      toTop = column[size_t(size - 1)];
      swap(to, ColumnHash(TermsPutting(b, int(to), &column[step.index], size - step.index),
                          b.size[to] + size - step.index));
    }
    swap(from, ColumnHash(TermsTaking(b, int(from), step.index), step.index));
  }
  // Whether the child has a safe move: it is then made. Its parent had none left: with the
  // foundations as they were, only a top card the step changed can have one; after a card
  // went home, any top card (the one that went home was the only top card of its column).
  const bool home = found != b.found;
  uint64_t goHome = home ? NextHome(found) : parent.next;  // the top cards that go home next
  goHome &= (home ? parent.tops : 0) | (fromTop != kNoCard ? uint64_t(1) << fromTop : 0) |
            (toTop != kNoCard ? uint64_t(1) << toTop : 0);
  for (; goHome != 0; goHome &= goHome - 1) {
    const uint8_t card = uint8_t(std::countr_zero(goHome));
    if (SafeToFound(Value(card), SuitOf(card), {found[0], found[1], found[2], found[3]})) return false;
  }
  if (!home && cycleSize == b.cycleSize) {
    key = Key(x, y, parent.rest, parent.mixedRest);
  } else {
    const uint64_t rest = Rest(found, cycleSize, split);
    key = Key(x, y, rest, Finish(rest));
  }
  return true;
}

std::optional<std::vector<model::Move>> KlondikeSearch::Replay(const model::Position& start) const {
  std::vector<model::Move> moves;
  model::Position p = start;
  auto play = [&](const model::Move& move) {
    if (!rules_.Check(p, move)) return false;
    rules_.Apply(p, move);
    moves.push_back(move);
    return true;
  };
  auto foundationFor = [&](model::CardId card) {
    int empty = -1;
    for (int f = K::kLastFoundation; f >= K::kFirstFoundation; --f) {
      if (p.Empty(f))
        empty = f;
      else if (p.Top(f).Suit() == card.Suit())
        return f;
    }
    return empty;
  };
  for (const Step& step : line_) {
    int from = step.from;
    int index = step.index;
    if (step.kind == StepKind::WasteToFoundation || step.kind == StepKind::WasteToColumn) {
      for (int t = 0; t < step.turns; ++t)
        if (!play(model::Move::Of(model::MoveKind::TurnStock))) return std::nullopt;
      from = K::kWaste;
      index = p.Size(K::kWaste) - 1;
    }
    if (index < 0 || index >= p.Size(from)) return std::nullopt;
    const bool toFoundation = step.kind == StepKind::ColumnToFoundation || step.kind == StepKind::WasteToFoundation;
    const int to = toFoundation ? foundationFor(p.At(from, index)) : K::kFirstColumn + step.to;
    if (to < 0 || !play(model::Move::Cards(from, index, to))) return std::nullopt;
  }
  if (!rules_.IsWon(p)) return std::nullopt;
  return moves;
}

Result KlondikeSearch::Solve(const model::Position& start, const Limits& limits,
                             const std::function<Bound()>& stop) {
  const std::optional<Board> read = Read(start);
  if (!read) return {};
  if (Hopeless(*read)) {
    Result lost;
    lost.verdict = Verdict::Lost;
    return lost;
  }
  if (limits.threads < 2) return Rounds(start, *read, limits, stop, false);
  // Two threads, each within the state and time bounds and with half the memory. The complete
  // search runs on a second one from the start, in a table that both can share; the beams and
  // quick rounds run here, and then, unless the complete search has ended, a second complete
  // search in a shuffled order joins it in the shared table. Each leaves out the positions the
  // other has closed, and takes over the lines the other has not come to yet from those it has
  // entered and not closed (see Seen), so they share the work; the position is lost only when
  // both have tried every line they could (every position either entered was then expanded:
  // none wins). A win found by any of them ends all.
  Limits each = limits;
  each.maxBytes = limits.maxBytes / 2;
  SharedTable shared(each.maxBytes / board_search::kTableShareDen * board_search::kTableShareNum);
  std::atomic<bool> answered{false};
  const std::function<Bound()> stopEither = [&] {
    return answered.load(std::memory_order_relaxed) ? Bound::Cancelled : stop();
  };
  std::mutex joining;
  bool completeEnded = false, joined = false;
  Result complete, rounds, second;
  {
    std::jthread other([&] {
      KlondikeSearch search(rules_);
      search.seen_.Share(&shared, 0, each.maxBytes / kHelpShareDen);
      const Ns deadline = DeadlineFrom(each, Now(each.clock));
      complete = search.Search(start, *read, each, stopEither, each.maxStates, deadline, false, 0);
      const std::lock_guard lock(joining);
      completeEnded = true;
      if (complete.verdict == Verdict::Won || (complete.verdict == Verdict::Lost && !joined)) answered = true;
    });
    const Ns began = Now(each.clock);
    rounds = Rounds(start, *read, each, stopEither, true);
    if (rounds.verdict == Verdict::Won) {
      answered = true;
    } else if (rounds.bound == Bound::None) {
      {
        const std::lock_guard lock(joining);
        joined = !completeEnded;
      }
      if (joined) {
        const Ns deadline = DeadlineFrom(each, began);
        seen_.Share(&shared, 1, each.maxBytes / kHelpShareDen);
        second = Search(start, *read, each, stopEither, each.maxStates, deadline, false, kSecondRound);
        seen_.Share(nullptr);
        if (second.verdict == Verdict::Won) answered = true;
      }
    }
  }
  Result answer;
  if (rounds.verdict == Verdict::Won) {
    answer = std::move(rounds);
  } else if (complete.verdict == Verdict::Won) {
    answer = std::move(complete);
  } else if (second.verdict == Verdict::Won) {
    answer = std::move(second);
  } else if (complete.verdict == Verdict::Lost && (!joined || second.verdict == Verdict::Lost)) {
    answer = std::move(complete);
  } else {
    answer = std::move(complete);
    answer.verdict = Verdict::Unknown;
    if (answer.bound == Bound::None) answer.bound = second.bound;
  }
  // Each search's states and bytes counted once: the shared table's in the complete search's.
  answer.states = rounds.states + std::max(complete.states, second.states);
  answer.bytes = rounds.bytes + std::max(complete.bytes, second.bytes);
  return answer;
}

void KlondikeSearch::Seen::Share(SharedTable* shared, int thread, size_t helpBytes) {
  shared_ = shared;
  thread_ = thread;
  entered_.clear();
  if (shared != nullptr) own_.Reset(helpBytes);
}

CompactTable::Added KlondikeSearch::Seen::Add(const Fingerprint& key) {
  if (shared_ == nullptr) return own_.Add(key);
  SharedTable::Entry entry;
  size_t slot = 0;
  switch (shared_->Add(key, thread_, entry, slot)) {
    case CompactTable::Added::New:
      entered_.push_back(slot);
      return CompactTable::Added::New;
    case CompactTable::Added::Full:
      return CompactTable::Added::Full;
    case CompactTable::Added::Present:
      break;
  }
  if (entry.thread == thread_ || entry.closed) return CompactTable::Added::Present;
  // The other's, still open: entered here too, once (with no room left for it, left to the other).
  if (own_.Add(key) != CompactTable::Added::New) return CompactTable::Added::Present;
  entered_.push_back(kTheOthers);
  return CompactTable::Added::New;
}

bool KlondikeSearch::Seen::Contains(const Fingerprint& key) const {
  if (shared_ == nullptr) return own_.Contains(key);
  const SharedTable::Entry entry = shared_->Find(key);
  return entry.found && (entry.thread == thread_ || entry.closed || own_.Contains(key));
}

Result KlondikeSearch::Rounds(const model::Position& start, const Board& board, const Limits& limits,
                              const std::function<Bound()>& stop, bool paired) {
  const Ns began = Now(limits.clock);
  const Ns deadline = DeadlineFrom(limits, began);
  // A beam first, on a share of the bounds, wider each time it dies out, twice at each width
  // (see kPromiseDeep): most deals that the searches below find hard to win, it wins at once.
  const uint64_t beamShareDen = paired ? kPairedBeamShareDen : kBeamShareDen;
  const uint64_t beamStates = limits.maxStates / beamShareDen;
  const Ns beamEnd = deadline == Ns::max() ? deadline : began + (deadline - began) / int64_t(beamShareDen);
  uint64_t used = 0;
  size_t bytes = 0;
  bool beamOver = false;
  for (size_t width = kFirstBeam; !beamOver && width <= kWidestBeam; width *= kBeamGrowth) {
    for (const int deep : kPromiseDeep) {
      if (used >= beamStates || Now(limits.clock) >= beamEnd) {
        beamOver = true;
        break;
      }
      Result beam = Beam(start, board, limits, stop, width, deep, beamStates - used, beamEnd);
      used += beam.states;
      bytes = std::max(bytes, beam.bytes);
      if (beam.verdict == Verdict::Won ||
          (beam.bound != Bound::None && beam.bound != Bound::States && beam.bound != Bound::Time &&
           beam.bound != Bound::Memory)) {
        beam.states = used;
        beam.bytes = bytes;
        return beam;
      }
      if (beam.bound == Bound::Memory) {
        beamOver = true;
        break;
      }
    }
  }
  // Then quick rounds, each in a slightly shuffled order, without the moves that only
  // rearrange the table and cut off where the relaxed game proves a position lost, with a
  // share of the bounds, each round twice as long as the one before: a depth-first search
  // that went wrong early rarely recovers, a new start often wins at once. When none wins, the
  // complete search starts over with the rest.
  const uint64_t quickStates = used + limits.maxStates / kQuickShareDen;
  const Ns quickEnd =
      deadline == Ns::max() ? deadline : Now(limits.clock) + (deadline - began) / int64_t(kQuickShareDen);
  for (int round = 0;
       round < kQuickRounds && used + kFirstRoundStates <= quickStates && Now(limits.clock) < quickEnd; ++round) {
    const uint64_t states = std::min(kFirstRoundStates << round, quickStates - used);
    Result quick = Search(start, board, limits, stop, states, quickEnd, true, round);
    used += quick.states;
    bytes = std::max(bytes, quick.bytes);
    if (quick.verdict == Verdict::Won || (quick.bound != Bound::None && quick.bound != Bound::States &&
                                          (quick.bound != Bound::Time || Now(limits.clock) >= deadline))) {
      quick.states = used;
      quick.bytes = bytes;
      return quick;
    }
    if (quick.verdict == Verdict::Lost) break;  // every narrowed line tried: the others are the same
  }
  if (paired) {
    // The complete search runs beside; the caller joins it.
    Result none;
    none.states = used;
    none.bytes = bytes;
    return none;
  }
  Result full = Search(start, board, limits, stop, limits.maxStates - std::min(limits.maxStates, used), deadline,
                       false, 0);
  full.states += used;
  full.bytes = std::max(full.bytes, bytes);
  return full;
}

int KlondikeSearch::Promise(const Board& b, int deep) {
  int score = 0;
  for (const uint8_t h : b.found) score += kPromiseHome * h;
  for (int c = 0; c < kColumns; ++c) {
    const int down = b.down[size_t(c)];
    score -= kPromiseDown * down + deep * down * down;
  }
  return score - kPromiseStock * b.cycleSize;
}

Result KlondikeSearch::Beam(const model::Position& start, const Board& root, const Limits& limits,
                            const std::function<Bound()>& stop, size_t width, int deep, uint64_t maxStates,
                            Ns deadline) {
  struct Trace {
    uint32_t parent;
    Step step;
  };
  struct Entry {
    Board board;
    uint32_t parent;  // the trace of the position it was reached from
    Step step;        // ... and the step that reached it
    uint32_t trace;   // its own, once kept
    int score;
    bool checked;  // the relaxed game was asked (and did not prove it lost)
  };
  narrow_ = false;
  shuffle_ = 0;
  prefetch_ = false;
  knownKey_ = nullptr;
  relaxed_ = relaxedNext_ = false;
  Result result;
  // The table has half the memory bound; the positions of two depths and the steps that led to
  // them have the rest.
  if ((kBeamGrowth + 2) * width * sizeof(Entry) > limits.maxBytes / 2) {
    result.bound = Bound::Memory;
    return result;
  }
  seen_.Reset(limits.maxBytes / 2);
  std::vector<Trace> traces;
  std::vector<Entry> beam, next;
  constexpr uint32_t kRoot = ~uint32_t(0);
  Board first = root;
  MakeSafeMoves(first, nullptr);
  beam.push_back({first, kRoot, {}, kRoot, 0, true});
  seen_.Add(KeyOf(first));
  auto won = [&](uint32_t trace, const Step& last) {
    std::vector<Step> path{last};
    for (uint32_t t = trace; t != kRoot; t = traces[t].parent) path.push_back(traces[t].step);
    line_.clear();
    Board b = root;
    MakeSafeMoves(b, &line_);
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
      line_.push_back(*step);
      Make(b, *step);
      MakeSafeMoves(b, &line_);
    }
    result.states = seen_.Size();
    std::optional<std::vector<model::Move>> moves = Replay(start);
    if (moves) {
      result.verdict = Verdict::Won;
      result.moves = std::move(*moves);
    }
    return result;
  };
  std::array<Step, kMaxSteps> steps;
  std::array<Board, kMaxSteps> children;
  std::array<Fingerprint, kMaxSteps> keys;
  uint64_t made = 0;
  std::vector<uint32_t> order;  // keepBest's, of `next`
  std::vector<uint8_t> keep;
  auto held = [&] {
    return seen_.Bytes() + (beam.capacity() + next.capacity()) * sizeof(Entry) + traces.capacity() * sizeof(Trace) +
           order.capacity() * sizeof(uint32_t) + keep.capacity();
  };
  auto ended = [&](Bound bound) {
    result.bound = bound;
    result.states = seen_.Size();
    result.bytes = std::max(result.bytes, held());
    return result;
  };
  // Keeps the `width` best new positions that the relaxed game does not prove lost (one it
  // proves lost would only take the place of one that may win), asking it best first and only
  // until `width` are kept: most new positions are never asked.
  auto keepBest = [&] {
    order.resize(next.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto better = [&](uint32_t a, uint32_t b) {
      return next[a].score != next[b].score ? next[a].score > next[b].score : a < b;
    };
    // Sorted only as far as it is walked, a width at a time: most of it never is.
    size_t sorted = 0;
    keep.assign(next.size(), 0);
    size_t kept = 0;
    for (size_t i = 0; i < order.size() && kept < width; ++i) {
      if (i == sorted) {
        const auto from = order.begin() + ptrdiff_t(sorted);
        sorted = std::min(order.size(), sorted + width);
        std::nth_element(from, order.begin() + ptrdiff_t(sorted - 1), order.end(), better);
        std::sort(from, order.begin() + ptrdiff_t(sorted), better);
      }
      Entry& entry = next[order[i]];
      if (!entry.checked) {
        entry.checked = true;
        if (Hopeless(entry.board)) continue;
      }
      keep[order[i]] = 1;
      ++kept;
    }
    size_t to = 0;
    for (size_t i = 0; i < next.size(); ++i)
      if (keep[i] != 0) {
        if (to != i) next[to] = next[i];
        ++to;
      }
    next.resize(to);
  };
  while (!beam.empty()) {
    next.clear();
    for (const Entry& entry : beam) {
      const int n = Expand(entry.board, steps);
      // Every child made and its table slot fetched before any is looked up.
      for (int i = 0; i < n; ++i) {
        Board& child = children[size_t(i)];
        child = entry.board;
        Make(child, steps[size_t(i)]);
        MakeSafeMoves(child, nullptr);
        if (Won(child)) return won(entry.trace, steps[size_t(i)]);
        keys[size_t(i)] = KeyOf(child);
        seen_.Prefetch(keys[size_t(i)]);
      }
      for (int i = 0; i < n; ++i) {
        const Board& child = children[size_t(i)];
        switch (seen_.Add(keys[size_t(i)])) {
          case TranspositionTable::Added::Present:
            continue;
          case TranspositionTable::Added::Full:
            return ended(Bound::Memory);
          case TranspositionTable::Added::New:
            break;
        }
        next.push_back({child, entry.trace, steps[size_t(i)], kRoot, Promise(child, deep), false});
        if (seen_.Size() >= maxStates) return ended(Bound::States);
      }
      if (next.size() >= kBeamGrowth * width) keepBest();  // within its memory
      if (++made % board_search::kPollEvery == 0) {
        if (const Bound bound = stop(); bound != Bound::None) return ended(bound);
        if (Now(limits.clock) >= deadline) return ended(Bound::Time);
        if (held() > limits.maxBytes) return ended(Bound::Memory);
      }
    }
    keepBest();
    for (Entry& entry : next) {
      traces.push_back({entry.parent, entry.step});
      entry.trace = uint32_t(traces.size() - 1);
    }
    result.bytes = std::max(result.bytes, held());
    beam.swap(next);
  }
  result.states = seen_.Size();
  return result;
}

Result KlondikeSearch::Search(const model::Position& start, const Board& board, const Limits& limits,
                              const std::function<Bound()>& stop, uint64_t maxStates, Ns deadline, bool narrow,
                              int round) {
  narrow_ = narrow;
  shuffle_ = round == 0 ? 0 : kShuffleSeed * uint64_t(round);
  prefetch_ = true;
  knownKey_ = nullptr;
  relaxed_ = true;
  relaxedAsked_ = relaxedHopeless_ = 0;
  return board_search::BoardSearch::Run(*this, start, board, limits, stop, maxStates,
                                        [&] { return Now(limits.clock) >= deadline; });
}

}  // namespace solver
