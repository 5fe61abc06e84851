#include "MonteCarlo.h"

#include <algorithm>

#include "CardWrapper.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "TableCell.h"

namespace {
// SaveCounters writes pairsRemoved first; the selection follows it.
constexpr int kPairsCounter = 0;
constexpr int kSavedCounters = 3;
}  // namespace

MonteCarlo::MonteCarlo(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : CardGame("Monte Carlo", deck, table, cardWidth, cardHeight) {
  SetRules(&model::GameNamed(GetName())->rules);
}

void MonteCarlo::NewGame() {
  selectionActive_ = false;
  CardGame::NewGame();
  ShowCount();
}

void MonteCarlo::CreateCells() {
  for (int i = 0; i < kCellCount; ++i) table_.AddCell();
}

void MonteCarlo::Layout() { LayoutPiles(); }

int32_t MonteCarlo::GetPairsRemoved() const { return GetPosition().Counter(Rules::kPairsRemoved); }

std::vector<int32_t> MonteCarlo::SaveCounters() const {
  return {GetPairsRemoved(), selectionActive_ ? 1 : 0, selectedCell_};
}

void MonteCarlo::RestoreCounters(std::span<const int32_t> counters) {
  if (counters.size() < kSavedCounters) return;
  model::Position position = GetPosition();
  position.SetCounter(Rules::kPairsRemoved, counters[0]);
  SetPosition(position);
  selectionActive_ = counters[1] != 0;
  selectedCell_ = counters[2];
}

bool MonteCarlo::IsSelectionCounter(int index) const { return index != kPairsCounter; }

void MonteCarlo::PositionRestored() {
  ClearSelection();
  ShowCount();
}

void MonteCarlo::ShowCount() { table_.StatusMsg(GetRules()->StatusText(GetPosition())); }

void MonteCarlo::Select(int cell, CardWrapper& card) {
  card.AddFlags(wfSelected);
  selectionActive_ = true;
  selectedCell_ = cell;
}

void MonteCarlo::ClearSelection() {
  // The position a restore brings may hold the selected card anywhere: no card keeps a frame.
  for (int c = 0; c < table_.GetCellCount(); ++c)
    for (CardWrapper* w : table_.GetCell(c).GetCards()) w->ClearFlags(wfSelected);
  selectionActive_ = false;
}

void MonteCarlo::CancelSelection() {
  ClearSelection();
  table_.RequestRepaint();
}

void MonteCarlo::CardClick(CardWrapper*, int cell, int) {
  if (cell == kStock) {
    // Closing up keeps the grid's cards in reading order: the selected card moves to the
    // place numbered by the cards before it, and keeps its frame.
    int before = 0;
    if (selectionActive_)
      for (int i = kFirstGrid; i < std::min(selectedCell_, kGridCells); ++i)
        before += table_.GetCell(i).GetCount() != 0 ? 1 : 0;
    if (MakeMove(model::Move::Of(model::MoveKind::CloseUp)) && selectionActive_) selectedCell_ = before;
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
    Select(cell, *card);
  }
  ShowCount();
  table_.RequestRepaint();
  CheckWin();
}

void MonteCarlo::TryPair(int cell, CardWrapper& card) {
  CardWrapper* selected = IsGrid(selectedCell_) ? table_.GetCell(selectedCell_).GetWrapper(-1) : nullptr;
  if (!selected || !selected->HasFlags(wfSelected)) {
    // The selection no longer names a selected card: the click starts a new selection.
    Select(cell, card);
    return;
  }
  const model::Move pair = model::Move::Of(model::MoveKind::RemovePair, std::min(cell, selectedCell_),
                                           std::max(cell, selectedCell_));
  if (MakeMove(pair)) {
    selected->ClearFlags(wfSelected);
    selectionActive_ = false;
  } else {
    table_.Beep();
  }
}
