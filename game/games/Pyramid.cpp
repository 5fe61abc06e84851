#include "Pyramid.h"

#include <algorithm>

#include "Card.h"
#include "CardWrapper.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "PileRules.h"
#include "TableCell.h"

namespace {
// SaveCounters writes cardsRemoved first; the place of the selected card follows it.
constexpr int kRemovedCounter = 0;
constexpr int kSavedCounters = 3;
}  // namespace

Pyramid::Pyramid(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : CardGame("Pyramid", deck, table, cardWidth, cardHeight) {
  SetRules(&model::GameNamed(GetName())->rules);
}

void Pyramid::NewGame() {
  // The table's new deal destroys every sprite, the selected one too.
  selected_ = nullptr;
  CardGame::NewGame();
  ShowCount();
}

void Pyramid::CreateCells() {
  for (int i = kFirstPyramid; i <= kLastPyramid; ++i)
    table_.AddCell().SetStyle(TableCell::kStyleCardsOnly);
  table_.AddCell();  // stock
  table_.AddCell();  // waste
  table_.AddCell().SetStyle(TableCell::kStyleHidden);
}

void Pyramid::Layout() { LayoutPiles(); }

int32_t Pyramid::GetCardsRemoved() const { return GetPosition().Counter(Rules::kCardsRemoved); }

std::vector<int32_t> Pyramid::SaveCounters() const {
  int cell = -1;
  int index = -1;
  if (selected_) table_.FindWrapper(selected_, cell, index);
  return {GetCardsRemoved(), cell, index};
}

void Pyramid::RestoreCounters(std::span<const int32_t> counters) {
  if (counters.size() < kSavedCounters) return;
  model::Position position = GetPosition();
  position.SetCounter(Rules::kCardsRemoved, counters[0]);
  SetPosition(position);
  selected_ = nullptr;
  if (counters[1] >= 0 && counters[1] < table_.GetCellCount())
    selected_ = table_.GetCell(counters[1]).GetWrapper(counters[2]);
}

bool Pyramid::IsSelectionCounter(int index) const { return index != kRemovedCounter; }

void Pyramid::PositionRestored() {
  // The restored position may hold the selected card anywhere: no card keeps a frame.
  for (int c = 0; c < table_.GetCellCount(); ++c)
    for (CardWrapper* w : table_.GetCell(c).GetCards()) w->ClearFlags(wfSelected);
  selected_ = nullptr;
  ShowCount();
}

void Pyramid::ShowCount() { table_.StatusMsg(GetRules()->StatusText(GetPosition())); }

void Pyramid::Select(CardWrapper* card) {
  card->AddFlags(wfSelected);
  selected_ = card;
}

void Pyramid::Deselect() {
  if (selected_) selected_->ClearFlags(wfSelected);
  selected_ = nullptr;
}

void Pyramid::CardClick(CardWrapper* wrapper, int cell, int) {
  if (!wrapper) {
    if (cell == kStock) {
      // A selected waste card would otherwise stay selected face down inside the stock.
      const bool wasteSelected = selected_ && table_.GetCell(kWaste).IndexOf(selected_) >= 0;
      if (MakeMove(model::Move::Of(model::MoveKind::RecycleWaste)) && wasteSelected) Deselect();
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
    TryPair(cell);
  } else if (wrapper->GetCard()->GetValue() == kKing) {
    MakeMove(model::Move::Of(model::MoveKind::RemoveOne, cell));
  } else if (IsFree(cell)) {
    Select(wrapper);
  } else {
    table_.Beep();
  }
  ShowCount();
  table_.RequestRepaint();
  CheckWin();
}

void Pyramid::TryPair(int cell) {
  // A pair names two piles, so the selected card must be the top card of its own.
  int selectedCell = -1;
  int selectedIndex = -1;
  const bool onTop = table_.FindWrapper(selected_, selectedCell, selectedIndex) &&
                     selectedIndex == table_.GetCell(selectedCell).GetCount() - 1;
  const model::Move pair = model::Move::Of(model::MoveKind::RemovePair, std::min(cell, selectedCell),
                                           std::max(cell, selectedCell));
  if (onTop && MakeMove(pair))
    Deselect();
  else
    table_.Beep();
}

void Pyramid::KeyboardStock() {
  CardWrapper* top = table_.GetCell(kStock).GetWrapper(-1);
  if (top) CardDblClick(top, kStock, table_.GetCell(kStock).GetCount() - 1);
  else CardClick(nullptr, kStock, -1);
}

void Pyramid::CancelSelection() {
  Deselect();
  table_.RequestRepaint();
}

void Pyramid::CardDblClick(CardWrapper*, int cell, int) {
  if (cell != kStock) return;
  CardWrapper* top = table_.GetCell(kStock).GetWrapper(-1);
  if (!top) return;
  // Every selection ends here, so no card keeps a frame without being selected.
  top->ClearFlags(wfSelected);
  Deselect();
  if (MakeMove(model::Move::Of(model::MoveKind::TurnStock))) {
    // The release that ends the double-click must find the card on the waste already, not
    // under the pointer on the stock, or it would count as a click that selects it.
    const TableCell& waste = table_.GetCell(kWaste);
    top->SetPosition(waste.GetLeft(), waste.GetTop());
  }
  table_.RequestRepaint();
}
