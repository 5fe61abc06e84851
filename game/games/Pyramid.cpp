#include "Pyramid.h"

#include <string>

#include "Card.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "PileRules.h"
#include "TableCell.h"

namespace {
constexpr const char* kName = "Pyramid";
constexpr int kMargin = 6;        // left edge and gap between card positions
constexpr int kTopMargin = 5;
constexpr int kRowGap = 4;        // added to a third of the card height between rows
constexpr int kExtraWidth = 54;
constexpr int kExtraHeight = 34;
constexpr int kColumns = 7;       // card positions across the table
constexpr int kWasteColumn = 6;
constexpr int kStockCards = Deck::kFaceCount - Pyramid::kPyramidCards;
// SaveCounters writes cardsRemoved first; the place of the selected card follows it.
constexpr int kRemovedCounter = 0;
}  // namespace

Pyramid::Pyramid(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : CardGame(kName, deck, table, cardWidth, cardHeight) {}

void Pyramid::CreateCells() {
  for (int i = kFirstPyramid; i <= kLastPyramid; ++i)
    table_.AddCell().SetStyle(TableCell::kStyleCardsOnly);
  table_.AddCell();  // stock
  table_.AddCell();  // waste
  table_.AddCell().SetStyle(TableCell::kStyleHidden);
}

void Pyramid::Layout() {
  const int cw = cardWidth_;
  const int ch = cardHeight_;
  const int rowStep = ch / 3 + kRowGap;
  table_.Resize(kColumns * cw + kExtraWidth, ch + (kRows - 1) * (ch / 3) + kExtraHeight);
  for (int r = 0; r < kRows; ++r) {
    for (int k = 0; k <= r; ++k) {
      int x = kMargin + (cw + kMargin) * (k + (kRows - 1 - r) / 2);
      if (r % 2 == 1) x += cw / 2;
      table_.GetCell(kRowStart[size_t(r)] + k).SetPosition(x, kTopMargin + r * rowStep);
    }
  }
  table_.GetCell(kStock).SetPosition(kMargin, kTopMargin);
  table_.GetCell(kWaste).SetPosition(kMargin + kWasteColumn * (cw + kMargin), kTopMargin);
  table_.GetCell(kRemoved).SetPosition(0, 0);
}

void Pyramid::Deal() {
  for (int i = kFirstPyramid; i <= kLastPyramid; ++i) {
    CardWrapper& w = table_.WrapCard(deck_.Pick());
    table_.GetCell(i).AddCard(&w);
    w.SetFrontUp(true);
  }
  for (int k = 0; k < kStockCards; ++k) table_.GetCell(kStock).AddCard(&table_.WrapCard(deck_.Pick()));
  TurnUpStock();
  cardsRemoved_ = 0;
  selected_ = nullptr;
  table_.StatusMsg(kStatusPrefix + std::to_string(cardsRemoved_));
}

std::vector<int32_t> Pyramid::SaveCounters() const {
  int cell = -1;
  int index = -1;
  if (selected_) table_.FindWrapper(selected_, cell, index);
  return {cardsRemoved_, cell, index};
}

void Pyramid::RestoreCounters(std::span<const int32_t> counters) {
  if (counters.size() < 3) return;
  cardsRemoved_ = counters[0];
  selected_ = nullptr;
  if (counters[1] >= 0 && counters[1] < table_.GetCellCount())
    selected_ = table_.GetCell(counters[1]).GetWrapper(counters[2]);
}

bool Pyramid::IsSelectionCounter(int index) const { return index != kRemovedCounter; }

void Pyramid::PositionRestored() {
  Deselect();
  table_.StatusMsg(kStatusPrefix + std::to_string(cardsRemoved_));
}

bool Pyramid::IsFree(int index) const {
  if (index >= kFirstBottomRow) return true;
  if (index < 0) return false;
  int r = 0;
  while (r + 1 < kRows && kRowStart[size_t(r + 1)] <= index) ++r;
  const int below = index - kRowStart[size_t(r)] + kRowStart[size_t(r + 1)];
  return table_.GetCell(below).GetCount() == 0 && table_.GetCell(below + 1).GetCount() == 0;
}

void Pyramid::TurnUpStock() {
  if (CardWrapper* top = table_.GetCell(kStock).GetWrapper(-1)) top->SetFrontUp(true);
}

void Pyramid::Select(CardWrapper* card) {
  card->AddFlags(wfSelected);
  selected_ = card;
}

void Pyramid::Deselect() {
  if (selected_) selected_->ClearFlags(wfSelected);
  selected_ = nullptr;
}

void Pyramid::Remove(CardWrapper& card) {
  table_.GetCell(kRemoved).AddCard(&card);
  ++cardsRemoved_;
}

void Pyramid::CardClick(CardWrapper* wrapper, int cell, int) {
  if (!wrapper) {
    if (cell == kStock) {
      RecycleWaste();
      table_.RequestRepaint();
    }
    return;
  }
  if (cell < 0 || cell == kRemoved) return;
  // Only the top cards of the stock and the waste are in play.
  if (!IsPyramid(cell) && wrapper != table_.GetCell(cell).GetWrapper(-1)) return;
  if (wrapper->HasFlags(wfSelected)) {
    wrapper->ClearFlags(wfSelected);
    selected_ = nullptr;
  } else if (selected_) {
    TryPair(cell, *wrapper);
  } else if (wrapper->GetCard()->GetValue() == kKing) {
    Remove(*wrapper);
    TurnUpStock();
  } else if (IsFree(cell)) {
    Select(wrapper);
  } else {
    table_.Beep();
  }
  table_.StatusMsg(kStatusPrefix + std::to_string(cardsRemoved_));
  table_.RequestRepaint();
  if (cardsRemoved_ >= kCardsToWin) EndGame(true);
}

void Pyramid::TryPair(int cell, CardWrapper& card) {
  CardWrapper* first = selected_;
  if (IsFree(cell) && first->GetCard()->GetValue() + card.GetCard()->GetValue() == kPairSum) {
    Deselect();
    Remove(*first);
    Remove(card);
    TurnUpStock();
  } else {
    table_.Beep();
  }
}

void Pyramid::CardDblClick(CardWrapper*, int cell, int) {
  if (cell != kStock) return;
  TableCell& stock = table_.GetCell(kStock);
  CardWrapper* top = stock.GetWrapper(-1);
  if (!top) return;
  // Every selection ends here, so no card keeps a frame without being selected.
  top->ClearFlags(wfSelected);
  Deselect();
  TableCell& waste = table_.GetCell(kWaste);
  waste.AddCard(top);
  // The release that ends the double-click must find the card on the waste already, not
  // under the pointer on the stock, or it would count as a click that selects it.
  top->SetPosition(waste.GetLeft(), waste.GetTop());
  TurnUpStock();
  table_.RequestRepaint();
}

void Pyramid::RecycleWaste() {
  TableCell& stock = table_.GetCell(kStock);
  if (stock.GetCount() != 0) return;
  TableCell& waste = table_.GetCell(kWaste);
  // A selected waste card would otherwise stay selected face down inside the stock.
  if (selected_ && waste.IndexOf(selected_) >= 0) Deselect();
  while (CardWrapper* w = waste.RemoveTop()) {
    w->SetFrontUp(false);
    stock.AddCard(w);
  }
  TurnUpStock();
}
