#include "FreeCell.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Card.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "PileRules.h"
#include "TableCell.h"

namespace {
constexpr const char* kName = "Free Cell";
constexpr int kColumnCount = FreeCell::kLastColumn - FreeCell::kFirstColumn + 1;
constexpr int kFoundationCount = FreeCell::kLastFoundation - FreeCell::kFirstFoundation + 1;
constexpr int kMargin = 6;        // left edge and gap between columns
constexpr int kTopMargin = 5;
constexpr int kCellGap = 1;       // between free cells and between foundations
constexpr int kExtraWidth = 60;   // 8 columns' gaps and edges
constexpr int kExtraHeight = 15;  // margins around the top row
constexpr int kTableHeightInCards = 4;
constexpr int kFanNumerator = 14;
constexpr int kFanDenominator = 88;
constexpr int kFoundationRightEdge = 10;
// The cards a foundation may take automatically: up to two above the lowest foundation.
constexpr int kAutoPlayReach = 2;
}  // namespace

FreeCell::FreeCell(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : CardGame(kName, deck, table, cardWidth, cardHeight) {}

void FreeCell::CreateCells() {
  for (int i = kFirstFreeCell; i <= kLastFreeCell; ++i) table_.AddCell();
  for (int k = 0; k < kFoundationCount; ++k)
    table_.AddCell().SetPlaceholder(deck_.GetPlaceholder(k));
  for (int j = 0; j < kColumnCount; ++j) table_.AddCell();
}

void FreeCell::Layout() {
  const int cw = cardWidth_;
  const int ch = cardHeight_;
  table_.Resize(kColumnCount * cw + kExtraWidth, kTableHeightInCards * ch + kExtraHeight);
  const int width = table_.GetWidth();
  for (int i = 0; i < 4; ++i) {
    table_.GetCell(kFirstFreeCell + i).SetPosition(kMargin + i * (cw + kCellGap), kTopMargin);
    table_.GetCell(kFirstFoundation + i)
        .SetPosition(width - kFoundationCount * cw - kFoundationRightEdge + i * (cw + kCellGap),
                     kTopMargin);
  }
  const int dy = (kFanNumerator * cw) / kFanDenominator;
  for (int j = 0; j < kColumnCount; ++j) {
    TableCell& column = table_.GetCell(kFirstColumn + j);
    column.SetPosition(kMargin + j * (cw + kMargin), ch + kExtraHeight);
    column.SetOffset(0, dy);
  }
}

void FreeCell::Deal() {
  for (int k = 0; k < kDeckCards; ++k) {
    CardWrapper& w = table_.WrapCard(deck_.Pick());
    table_.GetCell(kFirstColumn + k % kColumnCount).AddCard(&w);
    w.SetFrontUp(true);
  }
  cardsToMove_ = kDeckCards;
}

void FreeCell::RestoreCounters(std::span<const int32_t> counters) {
  if (!counters.empty()) cardsToMove_ = int16_t(counters[0]);
}

void FreeCell::PositionRestored() { ShowCardsToMove(); }

void FreeCell::ShowCardsToMove() {
  table_.StatusMsg("Cards to move: " + std::to_string(cardsToMove_));
}

int FreeCell::RunLength(const TableCell& cell) {
  const int count = cell.GetCount();
  if (count == 0) return 0;
  int length = 1;
  for (int i = count - 1; i > 0; --i) {
    const Card* upper = cell.GetCard(i);
    const Card* lower = cell.GetCard(i - 1);
    if (!IsAlternateDescending(*lower, *upper)) break;
    ++length;
  }
  return length;
}

int FreeCell::MoveLimit() const {
  int limit = 1;
  for (int c = kFirstFreeCell; c <= kLastFreeCell; ++c)
    if (table_.GetCell(c).GetCount() == 0) ++limit;
  for (int c = kFirstColumn; c <= kLastColumn; ++c)
    if (table_.GetCell(c).GetCount() == 0) ++limit;
  return limit;
}

int FreeCell::CanMove(int source, int target) {
  const TableCell& from = table_.GetCell(source);
  const TableCell& to = table_.GetCell(target);
  if (IsFreeCell(target)) return (to.GetCount() == 0 && from.GetCount() > 0) ? 1 : 0;

  if (IsFoundation(target)) {
    const Card* s = from.GetCard(-1);
    const Card* t = to.GetCard(-1);
    if (!s) return 0;
    if (!t) return s->GetValue() == kAce ? 1 : 0;
    return IsSameSuitAscending(*t, *s) ? 1 : 0;
  }

  const int run = RunLength(from);
  int n = 0;
  if (const Card* t = to.GetCard(-1)) {
    const int count = from.GetCount();
    for (int i = count - run; i < count; ++i) {
      if (IsAlternateDescending(*t, *from.GetCard(i))) {
        n = count - i;
        break;
      }
    }
  } else {
    n = run;
  }
  if (n == 0) return 0;
  const int limit = MoveLimit();
  if (n <= limit) return n;
  if (to.GetCount() == 0) return limit;
  table_.StatusMsg("You can only move " + std::to_string(limit) + " cards!");
  return 0;
}

void FreeCell::MoveCards(int source, int target) {
  const int n = CanMove(source, target);
  if (n > 0) {
    TableCell& from = table_.GetCell(source);
    const std::vector<CardWrapper*> cards(from.GetCards().end() - n, from.GetCards().end());
    for (CardWrapper* w : cards) table_.GetCell(target).AddCard(w);
    if (IsFoundation(target)) cardsToMove_ = int16_t(cardsToMove_ - n);
    AutoPlay();
  } else if (source != target) {
    table_.Beep();
  }
}

void FreeCell::AutoPlay() {
  bool moved = true;
  while (moved) {
    moved = false;
    int lowest = kKing;
    for (int f = kFirstFoundation; f <= kLastFoundation; ++f) {
      const Card* top = table_.GetCell(f).GetCard(-1);
      if (!top) {
        lowest = 0;
        break;
      }
      lowest = std::min(lowest, int(top->GetValue()));
    }
    const int limit = lowest + kAutoPlayReach;
    auto offer = [&](int cell) {
      CardWrapper* w = table_.GetCell(cell).GetWrapper(-1);
      if (!w || w->GetCard()->GetValue() > limit) return;
      for (int f = kFirstFoundation; f <= kLastFoundation; ++f) {
        if (CanMove(cell, f) != 0) {
          table_.GetCell(f).AddCard(w);
          --cardsToMove_;
          moved = true;
          return;
        }
      }
    };
    for (int c = kFirstFreeCell; c <= kLastFreeCell; ++c) offer(c);
    for (int c = kFirstColumn; c <= kLastColumn; ++c) offer(c);
    ShowCardsToMove();
  }
}

void FreeCell::CardDblClick(CardWrapper*, int cell, int) {
  if (IsColumn(cell)) {
    CardWrapper* top = table_.GetCell(cell).GetWrapper(-1);
    bool placed = false;
    for (int f = kFirstFreeCell; f <= kLastFreeCell && top; ++f) {
      if (CanMove(cell, f) != 0) {
        TableCell& freeCell = table_.GetCell(f);
        freeCell.AddCard(top);
        // The press that ends the double-click lifts this card; its release must find it in
        // the free cell, not still over its column, or the drop would put it back there.
        top->SetPosition(freeCell.GetLeft(), freeCell.GetTop());
        placed = true;
        break;
      }
    }
    if (!placed) table_.Beep();
  }
  AutoPlay();
  // The empty text replaces the count that AutoPlay has just shown.
  table_.StatusMsg("");
  table_.RequestRepaint();
}

void FreeCell::CardMouseDown(CardWrapper* wrapper, int cell, int index, int, int) {
  if (IsFoundation(cell) || cell < 0) return;
  const TableCell& pile = table_.GetCell(cell);
  const int count = pile.GetCount();
  if (index == count - 1) {
    wrapper->SetMoving(true);
    return;
  }
  const int runStart = count - RunLength(pile);
  if (index < runStart) return;
  for (int i = runStart; i < count; ++i) pile.GetWrapper(i)->SetMoving(true);
}

void FreeCell::CardMouseUp(int x, int y) {
  const std::vector<CardWrapper*> moving = CollectMoving();
  if (!moving.empty()) {
    const int source = GetSourceCell(moving);
    const DropTarget target =
        FindDropTarget(GetMovingBounds(moving), 0, kCellCount - 1, source);
    if (target.cell >= 0 && source >= 0) MoveCards(source, target.cell);
  }
  CardGame::CardMouseUp(x, y);
  CheckWin();
}

void FreeCell::CheckWin() {
  for (int f = kFirstFoundation; f <= kLastFoundation; ++f) {
    const Card* top = table_.GetCell(f).GetCard(-1);
    if (!top || top->GetValue() != kKing) return;
  }
  EndGame(true);
}
