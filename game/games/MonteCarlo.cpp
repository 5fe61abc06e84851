#include "MonteCarlo.h"

#include <cstdlib>
#include <string>

#include "Card.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "TableCell.h"

namespace {
constexpr const char* kName = "Monte Carlo";
constexpr int kMargin = 6;       // left edge and gap between columns
constexpr int kTopMargin = 5;
constexpr int kRowGap = 4;
constexpr int kExtraWidth = 54;  // seven gaps of 6 pixels plus the free column's edges
constexpr int kExtraHeight = 30;
constexpr int kSideColumn = 6;   // the stock and removed pile stand in the seventh column
constexpr int kStockCards = Deck::kFaceCount - MonteCarlo::kGridCells;
// SaveCounters writes pairsRemoved first; the selection follows it.
constexpr int kPairsCounter = 0;
}  // namespace

MonteCarlo::MonteCarlo(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : CardGame(kName, deck, table, cardWidth, cardHeight) {}

void MonteCarlo::CreateCells() {
  for (int i = 0; i < kCellCount; ++i) table_.AddCell();
}

void MonteCarlo::Layout() {
  const int cw = cardWidth_;
  const int ch = cardHeight_;
  table_.Resize((kSideColumn + 1) * cw + kExtraWidth, kGridSide * ch + kExtraHeight);
  for (int i = kFirstGrid; i <= kLastGrid; ++i) {
    const int r = i / kGridSide;
    const int c = i % kGridSide;
    table_.GetCell(i).SetPosition(kMargin + c * (cw + kMargin), kTopMargin + r * (ch + kRowGap));
  }
  const int side = kMargin + kSideColumn * (cw + kMargin);
  table_.GetCell(kStock).SetPosition(side, table_.GetHeight() - ch - kTopMargin);
  table_.GetCell(kRemoved).SetPosition(side, kTopMargin);
}

void MonteCarlo::Deal() {
  for (int i = kFirstGrid; i <= kLastGrid; ++i) {
    CardWrapper& w = table_.WrapCard(deck_.Pick());
    table_.GetCell(i).AddCard(&w);
    w.SetFrontUp(true);
  }
  for (int k = 0; k < kStockCards; ++k) table_.GetCell(kStock).AddCard(&table_.WrapCard(deck_.Pick()));
  pairsRemoved_ = 0;
  selectionActive_ = false;
  ShowCount();
}

std::vector<int32_t> MonteCarlo::SaveCounters() const {
  return {pairsRemoved_, selectionActive_ ? 1 : 0, selectedCell_};
}

void MonteCarlo::RestoreCounters(std::span<const int32_t> counters) {
  if (counters.size() < 3) return;
  pairsRemoved_ = counters[0];
  selectionActive_ = counters[1] != 0;
  selectedCell_ = counters[2];
}

bool MonteCarlo::IsSelectionCounter(int index) const { return index != kPairsCounter; }

void MonteCarlo::PositionRestored() {
  selectionActive_ = false;
  ShowCount();
}

void MonteCarlo::ShowCount() { table_.StatusMsg(kStatusPrefix + std::to_string(pairsRemoved_)); }

bool MonteCarlo::Touch(int a, int b) {
  if (a == b || !IsGrid(a) || !IsGrid(b)) return false;
  return std::abs(a / kGridSide - b / kGridSide) <= 1 && std::abs(a % kGridSide - b % kGridSide) <= 1;
}

void MonteCarlo::Consolidate() {
  for (int i = kFirstGrid; i <= kLastGrid; ++i) {
    if (table_.GetCell(i).GetCount() != 0) continue;
    for (int j = i + 1; j <= kLastGrid; ++j) {
      CardWrapper* w = table_.GetCell(j).GetWrapper(-1);
      if (!w) continue;
      table_.GetCell(i).AddCard(w);
      if (selectionActive_ && selectedCell_ == j) selectedCell_ = i;
      break;
    }
  }
}

void MonteCarlo::Refill() {
  TableCell& stock = table_.GetCell(kStock);
  for (int i = kFirstGrid; i <= kLastGrid; ++i) {
    if (table_.GetCell(i).GetCount() != 0) continue;
    CardWrapper* w = stock.RemoveTop();
    if (!w) return;
    w->SetFrontUp(true);
    table_.GetCell(i).AddCard(w);
  }
}

void MonteCarlo::CardClick(CardWrapper*, int cell, int) {
  if (cell == kStock) {
    Consolidate();
    Refill();
    table_.RequestRepaint();
    return;
  }
  if (!IsGrid(cell)) return;
  CardWrapper* card = table_.GetCell(cell).GetWrapper(-1);
  if (!card) return;
  if (card->HasFlags(wfSelected)) {
    card->ClearFlags(wfSelected);
    selectionActive_ = false;
  } else if (selectionActive_) {
    TryPair(cell, *card);
  } else {
    card->AddFlags(wfSelected);
    selectionActive_ = true;
    selectedCell_ = cell;
  }
  ShowCount();
  table_.RequestRepaint();
  if (pairsRemoved_ >= kPairsToWin) EndGame(true);
}

void MonteCarlo::TryPair(int cell, CardWrapper& card) {
  CardWrapper* selected = IsGrid(selectedCell_) ? table_.GetCell(selectedCell_).GetWrapper(-1) : nullptr;
  if (!selected || !selected->HasFlags(wfSelected)) {
    // The selection no longer names a selected card: the click starts a new selection.
    selectionActive_ = true;
    selectedCell_ = cell;
    card.AddFlags(wfSelected);
    return;
  }
  if (Touch(cell, selectedCell_) && selected->GetCard()->GetValue() == card.GetCard()->GetValue()) {
    selected->ClearFlags(wfSelected);
    selectionActive_ = false;
    TableCell& removed = table_.GetCell(kRemoved);
    removed.AddCard(selected);
    removed.AddCard(&card);
    ++pairsRemoved_;
  } else {
    table_.Beep();
  }
}
