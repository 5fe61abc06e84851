#include "DiplomatSearch.h"

#include <algorithm>
#include <bit>

#include "DiplomatRules.h"

// The search's small helpers, used in this file only, are defined inline: in a library built
// position-independent the compiler would otherwise keep every call to them a call (about a
// sixth of the search's time).

namespace solver {

namespace {

using D = model::DiplomatRules;
using board_search::Finish;
using board_search::kMulA;
using board_search::kMulB;
using board_search::kShuffleOneIn;
using board_search::kShuffleSeed;
using board_search::Rotate;

constexpr int kSuits = model::kSuits;
constexpr int kKing = model::kKing;
constexpr int kPerSuit = 2;  // foundations of each suit

// The states of the shortest rounds. Round k has kRoundStates * Luby(k + 1): most rounds are
// short, so that much of a deal's time goes to many differently shuffled starts (most wins
// come from one of them), while every length of round, however long, comes round in time
// (a lost position is proved lost only by a round long enough to search all of it).
constexpr uint64_t kRoundStates = 1'000;
// At the level with kings only on empty columns, one round in kFullOneIn tries every move,
// and one in kLubyOneIn follows the Luby sequence; the others have kRoundStates. Its wins
// come mostly from short rounds: a long one spends most of its states backtracking near the
// end of a line that went wrong long before.
constexpr int kFullOneIn = 4;
constexpr int kLubyOneIn = 16;
// A narrowed round at a position whose every step was tried goes back to one of this many
// positions before it on its line, at random.
constexpr uint64_t kJumpBack = 30;

// What a board is worth (DiplomatGuide::Score weighs the model's positions alike).
constexpr int kFoundationCard = 50;
constexpr int kEmptyColumn = 15;
constexpr int kOrderedCard = 2;  // per card in the descending run that starts a column
constexpr int kTurn = -20;
// Per card lying over a card its suit's lower foundation takes next, over the card after that,
// and over the one after that: a card is the more in the way, the sooner the card under it is
// needed (with two foundations a suit, a card is often needed long before its turn comes).
constexpr std::array<int, 3> kOverNeeded = {6, 3, 1};
constexpr int kBlocker = 5;       // per card lying over a lower card

constexpr int ValueOf(uint8_t card) { return card & 0xF; }
constexpr int SuitOf(uint8_t card) { return card >> 4; }
uint8_t ByteOf(model::CardId card) { return uint8_t(card.Value() | card.Suit() << 4); }

// The two hashes of `card` lying `place` cards deep in a pile. A pile's key is the exclusive or
// of its cards' ones, so that laying a card on it or taking one off changes it at once.
inline Fingerprint PlaceKey(int place, uint8_t card) {
  const uint64_t x = uint64_t(place) << 8 | card;
  return {Finish(x * kMulA + kMulB), Finish(x * kMulB + kMulA)};
}

// The Luby sequence 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ... from i = 1.
uint64_t Luby(uint64_t i) {
  for (;;) {
    int k = 1;
    while ((uint64_t(1) << k) - 1 < i) ++k;
    if ((uint64_t(1) << k) - 1 == i) return uint64_t(1) << (k - 1);
    i -= (uint64_t(1) << (k - 1)) - 1;
  }
}

}  // namespace

std::optional<DiplomatSearch::Board> DiplomatSearch::Read(const model::Position& position) {
  if (position.PileCount() != D::kPileCount) return std::nullopt;
  Board board{};
  for (int c = 0; c < kColumns; ++c) {
    const auto cards = position.Pile(D::kFirstColumn + c);
    // Whatever is built on it later (a descending run below a card) still fits.
    if (cards.size() > size_t(kColumnCards - kKing)) return std::nullopt;
    for (const model::CardId card : cards) Push(board, uint8_t(c), ByteOf(card));
  }
  const auto waste = position.Pile(D::kWaste);
  const auto stock = position.Pile(D::kStock);
  if (waste.size() + stock.size() > size_t(kCards)) return std::nullopt;
  for (const model::CardId card : waste) Push(board, kFromWaste, ByteOf(card));
  board.stockLeft = uint8_t(stock.size());
  for (size_t k = 0; k < stock.size(); ++k) stock_[k] = ByteOf(stock[k]);
  std::array<int, kSuits> piles{};
  for (int f = D::kFirstFoundation; f <= D::kLastFoundation; ++f) {
    const auto cards = position.Pile(f);
    if (cards.empty()) continue;
    for (size_t k = 0; k < cards.size(); ++k)
      if (cards[k].Value() != int(k) + 1 || cards[k].Suit() != cards[0].Suit()) return std::nullopt;
    const size_t suit = size_t(cards[0].Suit());
    if (piles[suit] == kPerSuit) return std::nullopt;
    board.found[suit][size_t(piles[suit]++)] = uint8_t(cards.size());
  }
  for (auto& pair : board.found) std::sort(pair.begin(), pair.end());
  kingsOnly_ = position.Counter(D::kLevel) != D::kNormal;
  return board;
}

inline bool DiplomatSearch::Won(const Board& board) {
  for (const auto& pair : board.found)
    if (pair[0] != kKing) return false;
  return true;
}

inline uint8_t DiplomatSearch::TopOf(const Board& board, uint8_t from) {
  if (from == kFromWaste) return board.wasteSize == 0 ? 0 : board.waste[board.wasteSize - 1u];
  const uint8_t size = board.size[from];
  return size == 0 ? 0 : board.column[from][size - 1u];
}

inline bool DiplomatSearch::FoundationTakes(const Board& board, uint8_t card) {
  const auto& pair = board.found[size_t(SuitOf(card))];
  return pair[0] + 1 == ValueOf(card) || pair[1] + 1 == ValueOf(card);
}

inline void DiplomatSearch::MakeSafeMoves(Board& board, uint16_t changed) {
  for (bool again = true; again;) {
    again = false;
    // Every card up to the lowest foundation's height is up in all eight copies. A card one
    // higher never needs a base (both foundations of its suit stand ready for its copies:
    // one higher each, or already past it), so a card two higher is never needed as one: a
    // line that lays a card on it could put that card up instead.
    int lowest = kKing;
    for (const auto& pair : board.found) lowest = std::min(lowest, int(pair[0]));
    for (uint8_t from = 0; from <= kFromWaste; ++from) {
      if ((changed & (1u << from)) == 0) continue;
      const uint8_t card = TopOf(board, from);
      if (card == 0 || ValueOf(card) > lowest + 2 || !FoundationTakes(board, card)) continue;
      const Step step{StepKind::ToFoundation, from, card};
      Make(board, step);
      line_.push_back(step);
      again = true;
      changed = kAllPiles;
    }
  }
}

inline void DiplomatSearch::Push(Board& board, uint8_t pile, uint8_t card) {
  const bool waste = pile == kFromWaste;
  uint8_t& size = waste ? board.wasteSize : board.size[pile];
  Fingerprint& key = waste ? board.wasteKey : board.columnKey[pile];
  const Fingerprint place = PlaceKey(size, card);
  key.a ^= place.a;
  key.b ^= place.b;
  (waste ? board.waste.data() : board.column[pile].data())[size++] = card;
  if (!waste) Remix(board, pile);
}

inline uint8_t DiplomatSearch::Pop(Board& board, uint8_t pile) {
  const bool waste = pile == kFromWaste;
  uint8_t& size = waste ? board.wasteSize : board.size[pile];
  Fingerprint& key = waste ? board.wasteKey : board.columnKey[pile];
  uint8_t& top = (waste ? board.waste.data() : board.column[pile].data())[--size];
  const uint8_t card = top;
  top = 0;
  const Fingerprint place = PlaceKey(size, card);
  key.a ^= place.a;
  key.b ^= place.b;
  if (!waste) Remix(board, pile);
  return card;
}

inline void DiplomatSearch::Remix(Board& board, uint8_t column) {
  const Fingerprint& key = board.columnKey[column];
  Fingerprint& mix = board.columnMix[column];
  board.columnsMix.a -= mix.a;
  board.columnsMix.b -= mix.b;
  mix = {Finish(key.a), Finish(key.b ^ key.a)};
  board.columnsMix.a += mix.a;
  board.columnsMix.b += mix.b;
}

inline void DiplomatSearch::Make(Board& board, const Step& step) const {
  if (step.kind == StepKind::Turn) {
    Push(board, kFromWaste, stock_[--board.stockLeft]);
    return;
  }
  const uint8_t card = Pop(board, step.from);
  if (step.kind == StepKind::ToColumn) {
    Push(board, step.to, card);
    return;
  }
  auto& pair = board.found[size_t(SuitOf(card))];
  if (pair[0] + 1 == ValueOf(card))
    ++pair[0];
  else
    ++pair[1];
  if (pair[0] > pair[1]) std::swap(pair[0], pair[1]);
}

inline void DiplomatSearch::Unmake(Board& board, const Step& step) {
  if (step.kind == StepKind::Turn) {
    Pop(board, kFromWaste);
    ++board.stockLeft;
    return;
  }
  if (step.kind == StepKind::ToColumn) {
    Push(board, step.from, Pop(board, step.to));
    return;
  }
  // One of the suit's foundations went up to the card's value: take one that stands there.
  auto& pair = board.found[size_t(SuitOf(step.to))];
  if (pair[1] == ValueOf(step.to))
    --pair[1];
  else
    --pair[0];
  if (pair[0] > pair[1]) std::swap(pair[0], pair[1]);
  Push(board, step.from, step.to);
}

inline void DiplomatSearch::UnmakeTo(Board& board, size_t length) {
  while (line_.size() > length) {
    Unmake(board, line_.back());
    line_.pop_back();
  }
}

inline DiplomatSearch::NeedWeights DiplomatSearch::NeedsOf(const Board& board) {
  NeedWeights need{};
  for (size_t s = 0; s < size_t(kSuits); ++s)
    for (size_t d = 0; d < kOverNeeded.size(); ++d) {
      const int value = board.found[s][0] + 1 + int(d);
      if (value <= kKing) need[size_t(value) | s << 4] = uint8_t(kOverNeeded[d]);
    }
  return need;
}

inline DiplomatSearch::PileSummary DiplomatSearch::Summarize(const Board& board, uint8_t pile,
                                                             const NeedWeights& need) {
  const bool waste = pile == kFromWaste;
  PileSummary sum{};
  sum.waste = waste;
  const int size = waste ? board.wasteSize : board.size[pile];
  sum.size = uint8_t(size);
  if (size == 0) {
    sum.value = waste ? 0 : kEmptyColumn;
    return sum;
  }
  const uint8_t* cards = waste ? board.waste.data() : board.column[pile].data();
  int value = 0, overNeeded = 0, lowest = kKing + 1;
  for (int k = 0; k < size - 1; ++k) {
    const int v = ValueOf(cards[k]);
    const int weight = need[cards[k]];
    value -= weight * (size - 1 - k);
    overNeeded += weight;
    if (v > lowest) value -= kBlocker;
    lowest = std::min(lowest, v);
  }
  sum.overNeededBelow = uint8_t(overNeeded);
  sum.lowestBelow = uint8_t(lowest);
  const int top = ValueOf(cards[size - 1]);
  overNeeded += need[cards[size - 1]];
  if (top > lowest) value -= kBlocker;
  sum.overNeeded = uint8_t(overNeeded);
  sum.lowest = uint8_t(std::min(lowest, top));
  sum.topValue = uint8_t(top);
  if (!waste) {
    int ordered = 1;
    while (ordered < size && ValueOf(cards[ordered - 1]) == ValueOf(cards[ordered]) + 1) ++ordered;
    sum.ordered = uint8_t(ordered);
    value += kOrderedCard * ordered;
  }
  sum.value = int16_t(value);
  return sum;
}

inline DiplomatSearch::PileSummary DiplomatSearch::LaidOn(const PileSummary& sum, uint8_t card,
                                                          const NeedWeights& need) {
  const int value = ValueOf(card);
  PileSummary with = sum;
  with.value = int16_t(ValueWith(sum, value));
  with.size = uint8_t(sum.size + 1);
  with.overNeededBelow = sum.overNeeded;
  with.overNeeded = uint8_t(sum.overNeeded + need[card]);
  with.lowestBelow = sum.lowest;
  with.lowest = uint8_t(std::min(int(sum.lowest), value));
  with.topValue = uint8_t(value);
  if (!sum.waste && sum.ordered == sum.size && sum.topValue == value + 1) ++with.ordered;
  return with;
}

inline int DiplomatSearch::ValueWith(const PileSummary& sum, int value) {
  if (sum.size == 0) return sum.waste ? 0 : kOrderedCard;
  int with = sum.value - sum.overNeeded - (value > sum.lowest ? kBlocker : 0);
  if (!sum.waste && sum.ordered == sum.size && sum.topValue == value + 1) with += kOrderedCard;
  return with;
}

inline int DiplomatSearch::ValueWithoutTop(const PileSummary& sum) {
  if (sum.size == 1) return sum.waste ? 0 : kEmptyColumn;
  int without = sum.value + sum.overNeededBelow + (sum.topValue > sum.lowestBelow ? kBlocker : 0);
  if (!sum.waste && sum.ordered == sum.size) without -= kOrderedCard;
  return without;
}

inline int DiplomatSearch::Score(const Board& board) {
  int score = 0;
  for (const auto& pair : board.found) score += kFoundationCard * (pair[0] + pair[1]);
  const NeedWeights need = NeedsOf(board);
  for (uint8_t pile = 0; pile <= kFromWaste; ++pile) score += Summarize(board, pile, need).value;
  return score;
}

inline bool DiplomatSearch::Uncovers(const Board& board, uint8_t column) const {
  const uint8_t size = board.size[column];
  const uint8_t card = board.column[column][size - 1u];
  if (size == 1) {
    if (!kingsOnly_) return true;
    if (ValueOf(TopOf(board, kFromWaste)) == kKing) return true;
    for (uint8_t c = 0; c < kColumns; ++c)
      if (c != column && board.size[c] > 1 && ValueOf(TopOf(board, c)) == kKing) return true;
    return false;
  }
  const uint8_t under = board.column[column][size - 2u];
  if (FoundationTakes(board, under)) return true;
  for (uint8_t to = 0; to < kColumns; ++to) {
    if (to == column) continue;
    if (board.size[to] == 0) {
      if (!kingsOnly_ || ValueOf(under) == kKing) return true;
    } else if (ValueOf(board.column[to][board.size[to] - 1u]) == ValueOf(under) + 1) {
      return true;
    }
  }
  // Onto a card of the value it left, nothing could go that could not go there before.
  if (ValueOf(under) == ValueOf(card) + 1) return false;
  // A card that could go onto `under` and onto nothing of that value before.
  for (uint8_t from = 0; from <= kFromWaste; ++from) {
    if (from == column) continue;
    const uint8_t top = TopOf(board, from);
    if (top != 0 && ValueOf(top) + 1 == ValueOf(under)) return true;
  }
  return false;
}

inline int DiplomatSearch::Expand(const Board& board, Frame& frame, const Frame* parent) {
  struct Scored {
    int score;
    Step step;
  };
  std::array<Scored, kMaxSteps> scored;
  int count = 0;
  // Only a move to a lower foundation changes what the foundations take next, and with it
  // every pile's value; other moves change the values of the piles they touch.
  frame.lower = 0;
  for (size_t s = 0; s < size_t(kSuits); ++s) frame.lower |= uint32_t(board.found[s][0]) << (8 * s);
  frame.expanded = uint32_t(line_.size());
  std::array<PileSummary, kColumns + 1>& piles = frame.piles;
  uint16_t touched = kAllPiles;
  int laidOn = -1;  // a pile that only had a card laid on it since the parent's summaries
  if (parent != nullptr && parent->lower == frame.lower) {
    piles = parent->piles;
    touched = 0;
    for (size_t k = parent->expanded; k < line_.size(); ++k) {
      const Step& step = line_[k];
      touched |= uint16_t(1u << (step.kind == StepKind::Turn ? kFromWaste : step.from));
      if (step.kind == StepKind::ToColumn) touched |= uint16_t(1u << step.to);
    }
    if (line_.size() == parent->expanded + 1 && line_.back().kind != StepKind::ToFoundation) {
      laidOn = line_.back().kind == StepKind::Turn ? kFromWaste : line_.back().to;
      if (piles[size_t(laidOn)].size == 0) laidOn = -1;
    }
  }
  if (touched != 0) {
    const NeedWeights need = NeedsOf(board);
    for (uint8_t pile = 0; pile <= kFromWaste; ++pile) {
      if ((touched & (1u << pile)) == 0) continue;
      piles[pile] = pile == laidOn ? LaidOn(piles[pile], TopOf(board, pile), need) : Summarize(board, pile, need);
    }
  }
  int total = 0;
  for (const auto& pair : board.found) total += kFoundationCard * (pair[0] + pair[1]);
  for (const PileSummary& pile : piles) total += pile.value;
  auto offer = [&](const Step& step) {
    int score;
    if (step.kind == StepKind::ToFoundation) {
      const uint8_t card = TopOf(board, step.from);
      const auto& pair = board.found[size_t(SuitOf(card))];
      if (pair[0] + 1 != ValueOf(card) || pair[0] == pair[1]) {
        // What the lower foundation takes next stays: only the pile the card leaves changes.
        const PileSummary& from = piles[step.from];
        score = total + kFoundationCard - from.value + ValueWithoutTop(from);
      } else {
        Board child = board;
        Make(child, step);
        score = Score(child);
      }
    } else if (step.kind == StepKind::Turn) {
      const PileSummary& waste = piles[kFromWaste];
      score = total - waste.value + ValueWith(waste, ValueOf(stock_[board.stockLeft - 1u])) + kTurn;
    } else {
      const PileSummary& from = piles[step.from];
      const PileSummary& to = piles[step.to];
      score = total - from.value - to.value + ValueWithoutTop(from) + ValueWith(to, from.topValue);
    }
    scored[size_t(count)] = {score - count, step};
    ++count;
  };
  // The columns whose top card has each value, and the empty ones, one bit a column.
  std::array<uint8_t, kKing + 2> onTop{};
  uint8_t empty = 0;
  for (uint8_t c = 0; c < kColumns; ++c) {
    if (board.size[c] == 0)
      empty |= uint8_t(1u << c);
    else
      onTop[size_t(ValueOf(board.column[c][board.size[c] - 1u]))] |= uint8_t(1u << c);
  }
  for (uint8_t from = 0; from <= kFromWaste; ++from) {
    const uint8_t card = TopOf(board, from);
    if (card == 0) continue;
    if (FoundationTakes(board, card)) offer({StepKind::ToFoundation, from, card});
    uint8_t targets = onTop[size_t(ValueOf(card) + 1)] & uint8_t(from == kFromWaste ? 0xFF : ~(1u << from));
    if (targets != 0 && narrow_ && from != kFromWaste && !Uncovers(board, from)) targets = 0;
    // A lone card moved to an empty column makes the same position; of several empty
    // columns one is tried.
    const bool emptyUseless = (from != kFromWaste && board.size[from] == 1) || (kingsOnly_ && ValueOf(card) != kKing);
    if (!emptyUseless) targets |= uint8_t(empty & -empty);
    for (; targets != 0; targets &= uint8_t(targets - 1))
      offer({StepKind::ToColumn, from, uint8_t(std::countr_zero(targets))});
  }
  if (board.stockLeft > 0) offer({StepKind::Turn, 0, 0});
  std::sort(scored.begin(), scored.begin() + count,
            [](const Scored& x, const Scored& y) { return x.score > y.score; });
  if (shuffle_ != 0) {
    for (int i = 0; i + 1 < count; ++i) {
      shuffle_ ^= shuffle_ << 13;
      shuffle_ ^= shuffle_ >> 7;
      shuffle_ ^= shuffle_ << 17;
      if (shuffle_ % kShuffleOneIn == 0) std::swap(scored[size_t(i)], scored[size_t(i + 1)]);
    }
  }
  for (int i = 0; i < count; ++i) frame.steps[size_t(i)] = scored[size_t(i)].step;
  return count;
}

inline Fingerprint DiplomatSearch::KeyOf(const Board& board) {
  const uint64_t a = board.columnsMix.a, b = board.columnsMix.b;
  uint64_t rest = board.stockLeft;
  for (const auto& pair : board.found) rest = rest << 8 | uint64_t(pair[0] << 4 | pair[1]);
  Fingerprint key{Finish(Rotate(a, 17) ^ board.wasteKey.a ^ Finish(rest)),
                  Finish(b + Rotate(board.wasteKey.b, 23) + rest * kMulB)};
  if (key.a == 0 && key.b == 0) key.b = 1;
  return key;
}

std::optional<std::vector<model::Move>> DiplomatSearch::Replay(const model::Position& start) const {
  std::vector<model::Move> moves;
  model::Position p = start;
  auto play = [&](const model::Move& move) {
    if (!rules_.Check(p, move)) return false;
    rules_.Apply(p, move);
    moves.push_back(move);
    return true;
  };
  for (const Step& step : line_) {
    if (step.kind == StepKind::Turn) {
      if (!play(model::Move::Of(model::MoveKind::TurnStock))) return std::nullopt;
      continue;
    }
    const int from = step.from == kFromWaste ? D::kWaste : D::kFirstColumn + step.from;
    if (p.Empty(from)) return std::nullopt;
    int to = D::kFirstColumn + step.to;
    if (step.kind == StepKind::ToFoundation) {
      to = -1;
      for (int f = D::kFirstFoundation; f <= D::kLastFoundation && to < 0; ++f)
        if (D::CanPlace(p, p.Top(from), f)) to = f;
      if (to < 0) return std::nullopt;
    }
    if (!play(model::Move::Cards(from, p.Size(from) - 1, to))) return std::nullopt;
  }
  if (!rules_.IsWon(p)) return std::nullopt;
  return moves;
}

Result DiplomatSearch::Solve(const model::Position& start, const Limits& limits, const std::function<Bound()>& stop) {
  const std::optional<Board> read = Read(start);
  if (!read) return {};
  uint64_t used = 0;
  size_t bytes = 0;
  for (int round = 0;; ++round) {
    const uint64_t left = limits.maxStates - std::min(limits.maxStates, used);
    if (left == 0) {
      Result out;
      out.bound = Bound::States;
      out.states = used;
      out.bytes = bytes;
      return out;
    }
    // With kings only on empty columns, short starts win more often: fifteen rounds in
    // sixteen are of the shortest length there, and the longer ones come round sixteen times
    // slower. Three rounds in four are narrowed; the others try every move.
    const bool full = round % kFullOneIn == kFullOneIn - 1;
    const bool longer = round % kLubyOneIn == kLubyOneIn - 1;
    const uint64_t factor = !kingsOnly_ ? Luby(uint64_t(round) + 1)
                            : longer    ? Luby(uint64_t(round) / kLubyOneIn + 1)
                                        : 1;
    narrow_ = kingsOnly_ ? !full : factor == 1;
    Result r = Search(start, *read, limits, stop, std::min(kRoundStates * factor, left), round);
    // A narrowed round that runs out of moves proves nothing.
    if (narrow_ && r.verdict == Verdict::Lost) {
      r.verdict = Verdict::Unknown;
      r.bound = Bound::States;
    }
    used += r.states;
    bytes = std::max(bytes, r.bytes);
    if (r.verdict != Verdict::Unknown || r.bound != Bound::States) {
      r.states = used;
      r.bytes = bytes;
      return r;
    }
  }
}

Result DiplomatSearch::Search(const model::Position& start, const Board& board, const Limits& limits,
                              const std::function<Bound()>& stop, uint64_t maxStates, int round) {
  using board_search::kPollEvery;
  shuffle_ = round == 0 ? 0 : kShuffleSeed * uint64_t(round);
  jump_ = kShuffleSeed * uint64_t(round + 1) | 1;
  board_search::Books<Frame, Step> books(seen_, stack_, line_, limits);
  board_ = board;
  auto finish = [&](Verdict verdict, Bound bound) { return books.Finish(verdict, bound); };
  auto replay = [&] { return Replay(start); };
  using board_search::Entered;
  // Makes the safe moves of board_, just reached, and, when it is new, pushes its frame;
  // when it was seen, takes the safe moves back.
  auto enter = [&](uint16_t changed) {
    const uint32_t mark = uint32_t(line_.size());
    MakeSafeMoves(board_, changed);
    if (Won(board_)) return Entered::Won;
    switch (seen_.Add(KeyOf(board_))) {
      case TranspositionTable::Added::Present:
        UnmakeTo(board_, mark);
        return Entered::Seen;
      case TranspositionTable::Added::Full:
        return Entered::Full;
      case TranspositionTable::Added::New:
        break;
    }
    stack_.emplace_back();
    Frame& frame = stack_.back();
    frame.count = uint8_t(Expand(board_, frame, stack_.size() > 1 ? &stack_[stack_.size() - 2] : nullptr));
    frame.next = 0;
    frame.line = mark;
    return Entered::New;
  };
  if (const Bound bound = stop(); bound != Bound::None) return finish(Verdict::Unknown, bound);
  if (Won(board_)) return finish(Verdict::Won, Bound::None);
  stack_.reserve(board_search::kFirstFrames);
  const Entered first = enter(kAllPiles);
  if (std::optional<Result> answer = books.EndedBy(first, replay)) return *answer;
  if (first == Entered::Seen) return finish(Verdict::Lost, Bound::None);
  for (uint64_t expanded = 1;; ++expanded) {
    Frame& top = stack_.back();
    if (top.next == top.count) {
      // A narrowed round proves nothing by running out of moves: instead of trying every
      // step of the positions just before a dead end first, it may go back further at once
      // (a dive that went wrong a few steps before the end then takes another way from there,
      // most of its line kept).
      if (narrow_ && stack_.size() > 2) {
        jump_ ^= jump_ << 13;
        jump_ ^= jump_ >> 7;
        jump_ ^= jump_ << 17;
        const size_t depth = stack_.size() - 1;
        const size_t keep = depth - 1 - size_t(jump_ % std::min<uint64_t>(depth, kJumpBack));
        UnmakeTo(board_, stack_[keep + 1].line - 1);
        stack_.resize(keep + 1);
        continue;
      }
      UnmakeTo(board_, top.line);
      stack_.pop_back();
      if (stack_.empty()) return finish(Verdict::Lost, Bound::None);
      UnmakeTo(board_, line_.size() - 1);
      continue;
    }
    if (seen_.Size() >= maxStates) return finish(Verdict::Unknown, Bound::States);
    if (expanded % kPollEvery == 0) {
      if (const Bound bound = stop(); bound != Bound::None) return finish(Verdict::Unknown, bound);
      books.NoteBytes();
    }
    const Step step = top.steps[top.next++];
    Make(board_, step);
    line_.push_back(step);
    // Grows the stack only within the memory bound.
    if (books.StackFull()) return finish(Verdict::Unknown, Bound::Memory);
    // Only a pile whose top card changed, or any after a card went up, can have a card that
    // goes up safely now.
    const uint16_t changed = step.kind == StepKind::ToFoundation ? kAllPiles
                             : step.kind == StepKind::Turn       ? uint16_t(1u << kFromWaste)
                                                                 : uint16_t(1u << step.from);
    const Entered entered = enter(changed);
    if (std::optional<Result> answer = books.EndedBy(entered, replay)) return *answer;
    if (entered == Entered::Seen) UnmakeTo(board_, line_.size() - 1);
  }
}

}  // namespace solver
