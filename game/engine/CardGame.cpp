#include "CardGame.h"

#include <algorithm>
#include <limits>

#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "SettingsStore.h"
#include "StatsStore.h"
#include "TableCell.h"

namespace {
// A count stops at the largest value instead of wrapping.
int64_t Increment(int64_t count) {
  return count < std::numeric_limits<int64_t>::max() ? count + 1 : count;
}
// Start values of the bounding rectangle of no cards.
constexpr int32_t kBoundsStartLow = 10000000;
constexpr int32_t kBoundsStartHigh = -1000000;
}  // namespace

CardGame::CardGame(std::string name, Deck& deck, GameTable& table, int cardWidth,
                   int cardHeight)
    : deck_(deck),
      table_(table),
      cardWidth_(cardWidth),
      cardHeight_(cardHeight),
      name_(std::move(name)) {}

CardGame::~CardGame() = default;

void CardGame::AutoPlay() {}

void CardGame::LoadStats(const std::string& key) {
  SettingsStore store;
  if (!store.OpenKey(key, false)) return;
  if (store.ReadInteger64(StatsStore::kPlayedValue, played_)) savedPlayed_ = played_;
  if (store.ReadInteger64(StatsStore::kWonValue, won_)) savedWon_ = won_;
  store.CloseKey();
}

void CardGame::SaveStats(const std::string& key) {
  int64_t playedDelta = 0;
  int64_t wonDelta = 0;
  if (__builtin_sub_overflow(played_, savedPlayed_, &playedDelta) ||
      __builtin_sub_overflow(won_, savedWon_, &wonDelta))
    return;  // counts set far outside anything counted
  if (playedDelta == 0 && wonDelta == 0) return;
  if (!StatsStore::AddToStats(key, playedDelta, wonDelta)) return;
  savedPlayed_ = played_;
  savedWon_ = won_;
}

void CardGame::NewGame() {
  playedCounted_ = false;
  wonCounted_ = false;
  table_.Clear();
  deck_.Shuffle();
  CreateCells();
  Deal();
  Layout();
  table_.RequestRepaint();
}

void CardGame::CardClick(CardWrapper*, int, int) {}

void CardGame::CardDblClick(CardWrapper*, int, int) {}

void CardGame::CardMouseDown(CardWrapper*, int, int, int, int) {}

void CardGame::CardMouseUp(int, int) {
  ClearAllFlags(wfMoving);
  table_.RequestRepaint();
}

void CardGame::PositionRestored() { table_.StatusMsg(""); }

void CardGame::ReadStats() { LoadStats(GetStatsKey()); }

void CardGame::WriteStats() { SaveStats(GetStatsKey()); }

void CardGame::ResizeCards(int width, int height) {
  cardWidth_ = width;
  cardHeight_ = height;
  deck_.Resize(width, height);
  Layout();
}

void CardGame::ClearAllFlags(uint32_t flags) {
  for (int c = table_.GetCellCount() - 1; c >= 0; --c) {
    const TableCell& cell = table_.GetCell(c);
    for (int i = cell.GetCount() - 1; i >= 0; --i) cell.GetWrapper(i)->ClearFlags(flags);
  }
}

void CardGame::CollectMoving(std::vector<CardWrapper*>& list) const {
  for (int c = table_.GetCellCount() - 1; c >= 0; --c) {
    for (CardWrapper* w : table_.GetCell(c).GetCards())
      if (w->IsMoving()) list.push_back(w);
  }
}

std::vector<CardWrapper*> CardGame::CollectMoving() const {
  std::vector<CardWrapper*> list;
  CollectMoving(list);
  return list;
}

int CardGame::GetSourceCell(const std::vector<CardWrapper*>& moving) const {
  int source = -1;
  int index = -1;
  if (!moving.empty()) table_.FindWrapper(moving.front(), source, index);
  return source;
}

InclusiveRect CardGame::GetMovingBounds(const std::vector<CardWrapper*>& list) {
  InclusiveRect r{kBoundsStartLow, kBoundsStartLow, kBoundsStartHigh, kBoundsStartHigh};
  for (const CardWrapper* w : list) {
    const InclusiveRect b = w->GetBounds();
    r.left = std::min(r.left, b.left);
    r.top = std::min(r.top, b.top);
    r.right = std::max(r.right, b.right);
    r.bottom = std::max(r.bottom, b.bottom);
  }
  return r;
}

CardGame::DropTarget CardGame::FindDropTarget(const InclusiveRect& bounds,
                                              std::span<const int> candidates,
                                              int sourceCell) const {
  std::vector<int> sorted(candidates.begin(), candidates.end());
  std::sort(sorted.begin(), sorted.end());
  DropTarget best;
  for (int c : sorted) {
    if (c == sourceCell || c < 0 || c >= table_.GetCellCount()) continue;
    const int32_t overlap = table_.GetCell(c).Overlap(bounds);
    if (overlap > best.overlap) best = DropTarget{c, overlap};
  }
  if (best.overlap <= kMinDropOverlap) return DropTarget{-1, best.overlap};
  return best;
}

CardGame::DropTarget CardGame::FindDropTarget(const InclusiveRect& bounds, int first, int last,
                                              int sourceCell) const {
  std::vector<int> candidates;
  for (int c = first; c <= last; ++c) candidates.push_back(c);
  return FindDropTarget(bounds, candidates, sourceCell);
}

void CardGame::EndGame(bool won) {
  if (won && !wonCounted_) {
    wonCounted_ = true;
    won_ = Increment(won_);
    CardGame::SaveStats(GetStatsKey());
  }
  table_.GameOver(won);
}

void CardGame::CountPlayed() {
  if (playedCounted_) return;
  playedCounted_ = true;
  played_ = Increment(played_);
  CardGame::SaveStats(GetStatsKey());
}
