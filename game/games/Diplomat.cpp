#include "Diplomat.h"

#include <vector>

#include "Card.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "PileRules.h"
#include "TableCell.h"
#include "TableHost.h"

namespace {
constexpr const char* kName = "Diplomat";
constexpr int kMargin = 6;       // left edge and gap between columns
constexpr int kTopMargin = 5;
constexpr int kRowGap = 9;       // the second row starts at ch + 9
constexpr int kExtraWidth = 66;  // nine gaps of 6 pixels plus the right edge
constexpr int kTableHeightInCards = 5;
constexpr int kFanNumerator = 14;
constexpr int kFanDenominator = 88;
}  // namespace

Diplomat::Diplomat(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : LevelGame(kName, deck, table, cardWidth, cardHeight, kNormal) {}

void Diplomat::NewGame() {
  // Any stored level but 0 plays hard; the dialog is preset with the hard level it shows.
  if (level_ != kNormal) level_ = kHard;
  level_ = table_.GetHost().AskDiplomatLevel(level_);
  CardGame::NewGame();
}

void Diplomat::CreateCells() {
  for (int i = 0; i < kCellCount; ++i) table_.AddCell();
}

void Diplomat::Layout() {
  const int cw = cardWidth_;
  const int ch = cardHeight_;
  table_.Resize((kColumnCount + 1) * cw + kExtraWidth, kTableHeightInCards * ch);
  const int secondRow = ch + kRowGap;
  table_.GetCell(kStock).SetPosition(kMargin, kTopMargin);
  table_.GetCell(kWaste).SetPosition(kMargin, secondRow);
  const int dy = (kFanNumerator * cw) / kFanDenominator;
  for (int i = 0; i < kColumnCount; ++i) {
    const int x = kMargin + (i + 1) * (cw + kMargin);
    table_.GetCell(kFirstFoundation + i).SetPosition(x, kTopMargin);
    TableCell& column = table_.GetCell(kFirstColumn + i);
    column.SetPosition(x, secondRow);
    column.SetOffset(0, dy);
  }
}

void Diplomat::Deal() {
  for (int row = 0; row < kDealRows; ++row) {
    for (int c = kFirstColumn; c <= kLastColumn; ++c) {
      CardWrapper& w = table_.WrapCard(deck_.Pick());
      table_.GetCell(c).AddCard(&w);
      w.SetFrontUp(true);
    }
  }
  for (int k = 0; k < kStockCards; ++k) table_.GetCell(kStock).AddCard(&table_.WrapCard(deck_.Pick()));
  foundationCards_ = 0;
}

void Diplomat::RestoreCounters(std::span<const int32_t> counters) {
  if (!counters.empty()) foundationCards_ = counters[0];
}

void Diplomat::CardClick(CardWrapper*, int cell, int) {
  if (cell != kStock) return;
  CardWrapper* w = table_.GetCell(kStock).RemoveTop();
  if (!w) return;
  w->SetFrontUp(true);
  table_.GetCell(kWaste).AddCard(w);
  table_.RequestRepaint();
}

void Diplomat::CardMouseDown(CardWrapper* wrapper, int cell, int index, int, int) {
  if (cell != kWaste && !IsColumn(cell)) return;
  if (index == table_.GetCell(cell).GetCount() - 1) wrapper->SetMoving(true);
}

bool Diplomat::CanPlace(const Card& card, int target) const {
  if (!IsFoundation(target) && !IsColumn(target)) return false;
  const Card* top = table_.GetCell(target).GetCard(-1);
  if (IsFoundation(target)) return top ? IsSameSuitAscending(*top, card) : card.GetValue() == kAce;
  if (top) return IsDescending(*top, card);
  return level_ == kNormal || card.GetValue() == kKing;
}

void Diplomat::CardMouseUp(int x, int y) {
  const std::vector<CardWrapper*> moving = CollectMoving();
  if (!moving.empty()) {
    const int source = GetSourceCell(moving);
    const DropTarget target =
        FindDropTarget(GetMovingBounds(moving), kFirstFoundation, kLastColumn, source);
    if (target.cell >= 0 && CanPlace(*moving.front()->GetCard(), target.cell)) {
      table_.GetCell(target.cell).AddCard(moving.front());
      if (IsFoundation(target.cell)) ++foundationCards_;
    }
  }
  CardGame::CardMouseUp(x, y);
  if (foundationCards_ >= kDeckCards) EndGame(true);
}
