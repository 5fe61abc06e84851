/*
 * Turns Klondike mouse input into KlondikeRules moves. Clicks on the stock turn it, and presses
 * mark cards as moving. A release builds a Cards move from the first moving card to the
 * best-covered column or foundation, and double-clicks go to SendTopToFoundation. The move is sent
 * with the cards as lifted; the rules then accept or refuse it.
 */
#include "Klondike.h"

#include <vector>

#include "CardWrapper.h"
#include "Deck.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "TableCell.h"

Klondike::Klondike(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : CardGame("Klondike", deck, table, cardWidth, cardHeight) {
  SetRules(&model::GameNamed(GetName())->rules);
}

void Klondike::CreateCells() {
  // Cells from kFirstColumn through kWaste are added first, then one cell per deck placeholder, so
  // these indices match the rules' piles.
  for (int i = kFirstColumn; i <= kWaste; ++i) table_.AddCell();
  for (int k = 0; k < Deck::kPlaceholderCount; ++k)
    table_.AddCell().SetPlaceholder(deck_.GetPlaceholder(k));
}

void Klondike::Layout() { LayoutPiles(); }

void Klondike::CardClick(CardWrapper* wrapper, int cell, int) {
  if (cell != kStock) return;
  MakeMove(model::Move::Of(model::MoveKind::TurnStock));
  // A click on the empty frame is repainted by the release that follows it.
  if (wrapper) table_.RequestRepaint();
}

void Klondike::CardDblClick(CardWrapper*, int cell, int) {
  if (IsColumn(cell) || cell == kWaste) SendTopToFoundation(cell);
}

void Klondike::CardMouseDown(CardWrapper* wrapper, int cell, int index, int, int) {
  if (IsColumn(cell)) {
    const TableCell& column = table_.GetCell(cell);
    // Pressing a column's top card lifts it alone.
    if (index == column.GetCount() - 1) {
      wrapper->SetMoving(true);
      return;
    }
    // Pressing any other card lifts every face-up card in the column, not only those from the
    // pressed card down.
    for (CardWrapper* w : column.GetCards())
      if (w->GetFrontUp()) w->SetMoving(true);
  } else if (cell == kWaste) {
    if (CardWrapper* top = table_.GetCell(kWaste).GetWrapper(-1)) top->SetMoving(true);
  }
}

std::optional<model::Move> Klondike::DropMove() const {
  const std::vector<CardWrapper*> moving = CollectMoving();
  if (moving.empty()) return std::nullopt;
  const int source = GetSourceCell(moving);
  std::vector<int> candidates;
  // A single card searches through kLastFoundation, and more than one card stops at kLastColumn.
  // So only a lone card can be dropped on a foundation; stock and waste are skipped either way.
  const int last = moving.size() == 1 ? kLastFoundation : kLastColumn;
  for (int c = kFirstColumn; c <= last; ++c)
    if (c != kStock && c != kWaste) candidates.push_back(c);
  const DropTarget target = FindDropTarget(GetMovingBounds(moving), candidates, source);
  if (target.cell < 0 || source < 0) return std::nullopt;
  // The first moving card's index in its source pile sets where the moved cards start.
  const int index = table_.GetCell(source).IndexOf(moving.front());
  return model::Move::Cards(source, index, target.cell);
}

void Klondike::CardMouseUp(int x, int y) {
  if (const std::optional<model::Move> move = DropMove()) MakeMove(*move);
  CardGame::CardMouseUp(x, y);
  CheckWin();
}
