#include "Klondike.h"

#include <vector>

#include "Card.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "PileRules.h"
#include "TableCell.h"

namespace {
constexpr const char* kName = "Klondike";
constexpr int kMargin = 6;      // left edge and gap between columns
constexpr int kTopMargin = 5;   // above the columns and below the bottom row
constexpr int kExtraWidth = 54; // 7 gaps of 6 pixels, plus the right edge
constexpr int kFanNumerator = 10;
constexpr int kFanDenominator = 88;
constexpr int kStockCards = 24;
constexpr int kHeightInHalfCards = 7;  // the table is three and a half cards high
}  // namespace

Klondike::Klondike(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : CardGame(kName, deck, table, cardWidth, cardHeight) {}

void Klondike::CreateCells() {
  for (int i = kFirstColumn; i <= kWaste; ++i) table_.AddCell();
  for (int k = 0; k < Deck::kPlaceholderCount; ++k)
    table_.AddCell().SetPlaceholder(deck_.GetPlaceholder(k));
}

void Klondike::Layout() {
  const int cw = cardWidth_;
  const int ch = cardHeight_;
  table_.Resize(kColumnCount * cw + kExtraWidth, (kHeightInHalfCards * ch) / 2);
  const int dy = (kFanNumerator * cw) / kFanDenominator;
  for (int i = 0; i < kColumnCount; ++i) {
    TableCell& column = table_.GetCell(kFirstColumn + i);
    column.SetPosition(i * (cw + kMargin) + kMargin, kTopMargin);
    column.SetOffset(0, dy);
  }
  const int y = table_.GetHeight() - ch - kTopMargin;
  table_.GetCell(kStock).SetPosition(kMargin, y);
  table_.GetCell(kWaste).SetPosition(cw + 2 * kMargin, y);
  for (int k = 0; k < 4; ++k)
    table_.GetCell(kFirstFoundation + k).SetPosition((k + 3) * (cw + kMargin) + kMargin, y);
}

void Klondike::Deal() {
  for (int pass = 0; pass < kColumnCount; ++pass) {
    for (int i = 0; i < kColumnCount; ++i) {
      TableCell& column = table_.GetCell(kFirstColumn + i);
      const int before = column.GetCount();
      if (before > i) continue;
      CardWrapper& w = table_.WrapCard(deck_.Pick());
      column.AddCard(&w);
      w.SetFrontUp(before == i);
    }
  }
  for (int k = 0; k < kStockCards; ++k) table_.GetCell(kStock).AddCard(&table_.WrapCard(deck_.Pick()));
}

bool Klondike::CanPlace(const Card& card, int target) const {
  const Card* top = table_.GetCell(target).GetCard(-1);
  const int v = card.GetValue();
  if (!top) return (v == kAce && IsFoundation(target)) || (v == kKing && IsColumn(target));
  if (IsFoundation(target)) return IsSameSuitAscending(*top, card);
  return IsAlternateDescending(*top, card);
}

void Klondike::TurnStock() {
  TableCell& stock = table_.GetCell(kStock);
  TableCell& waste = table_.GetCell(kWaste);
  for (int i = 0; i < kCardsTurned; ++i) {
    CardWrapper* card = stock.RemoveTop();
    if (!card) {
      while (CardWrapper* w = waste.RemoveTop()) {
        w->SetFrontUp(false);
        stock.AddCard(w);
      }
      card = stock.RemoveTop();
    }
    if (card) {
      card->SetFrontUp(true);
      waste.AddCard(card);
    }
  }
}

void Klondike::CardClick(CardWrapper* wrapper, int cell, int) {
  if (cell != kStock) return;
  TurnStock();
  // A click on the empty frame is repainted by the release that follows it.
  if (wrapper) table_.RequestRepaint();
}

void Klondike::TurnUpTop(int cell) {
  if (CardWrapper* top = table_.GetCell(cell).GetWrapper(-1)) top->SetFrontUp(true);
}

void Klondike::CardDblClick(CardWrapper*, int cell, int) {
  if (!IsColumn(cell) && cell != kWaste) return;
  TableCell& source = table_.GetCell(cell);
  CardWrapper* card = source.RemoveTop();
  if (!card) return;
  for (int f = kFirstFoundation; f <= kLastFoundation; ++f) {
    if (CanPlace(*card->GetCard(), f)) {
      table_.GetCell(f).AddCard(card);
      TurnUpTop(cell);
      table_.RequestRepaint();
      CheckWin();
      return;
    }
  }
  source.AddCard(card);
  table_.Beep();
}

void Klondike::CardMouseDown(CardWrapper* wrapper, int cell, int index, int, int) {
  if (IsColumn(cell)) {
    const TableCell& column = table_.GetCell(cell);
    if (index == column.GetCount() - 1) {
      wrapper->SetMoving(true);
      return;
    }
    for (CardWrapper* w : column.GetCards())
      if (w->GetFrontUp()) w->SetMoving(true);
  } else if (cell == kWaste) {
    if (CardWrapper* top = table_.GetCell(kWaste).GetWrapper(-1)) top->SetMoving(true);
  }
}

void Klondike::CardMouseUp(int x, int y) {
  const std::vector<CardWrapper*> moving = CollectMoving();
  if (!moving.empty()) {
    const int source = GetSourceCell(moving);
    std::vector<int> candidates;
    const int last = moving.size() == 1 ? kLastFoundation : kLastColumn;
    for (int c = kFirstColumn; c <= last; ++c)
      if (c != kStock && c != kWaste) candidates.push_back(c);
    const DropTarget target = FindDropTarget(GetMovingBounds(moving), candidates, source);
    if (target.cell >= 0 && CanPlace(*moving.front()->GetCard(), target.cell)) {
      for (CardWrapper* w : moving) table_.GetCell(target.cell).AddCard(w);
      if (source >= 0) TurnUpTop(source);
    }
  }
  CardGame::CardMouseUp(x, y);
  CheckWin();
}

void Klondike::CheckWin() {
  for (int f = kFirstFoundation; f <= kLastFoundation; ++f) {
    const Card* top = table_.GetCell(f).GetCard(-1);
    if (!top || top->GetValue() != kKing) return;
  }
  EndGame(true);
}
