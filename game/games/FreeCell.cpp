/*
 * Connects Free Cell's mouse and keyboard input to FreeCellRules. Presses mark cards as moving,
 * and a release asks Rules::DropMove for the move between the source and the best-covered cell. A
 * keyboard Cards move that the rules refuse is retried the same way. A double-click sends a
 * column's top card to a free cell, then runs AutoPlay on the position. The cardsToMove counter
 * lives in the position, so saving, restoring and setting it all go through GetPosition and
 * SetPosition.
 */
#include "FreeCell.h"

#include <vector>

#include "CardWrapper.h"
#include "Deck.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "TableCell.h"

FreeCell::FreeCell(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : CardGame("Free Cell", deck, table, cardWidth, cardHeight) {
  SetRules(&model::GameNamed(GetName())->rules);
}

void FreeCell::CreateCells() {
  // The order of the AddCell calls sets the cell indices, and the other methods pass these indices
  // straight to the rules as pile numbers.
  for (int i = kFirstFreeCell; i <= kLastFreeCell; ++i) table_.AddCell();
  for (int k = 0; k < Rules::kFoundationCount; ++k)
    table_.AddCell().SetPlaceholder(deck_.GetPlaceholder(k));
  for (int j = kFirstColumn; j <= kLastColumn; ++j) table_.AddCell();
}

void FreeCell::Layout() { LayoutPiles(); }

int16_t FreeCell::GetCardsToMove() const {
  return int16_t(GetPosition().Counter(Rules::kCardsToMove));
}

void FreeCell::SetCardsToMove(int16_t count) {
  // The position is copied, changed and handed back whole through SetPosition, not edited in
  // place.
  model::Position position = GetPosition();
  position.SetCounter(Rules::kCardsToMove, count);
  SetPosition(position);
}

void FreeCell::RestoreCounters(std::span<const int32_t> counters) {
  // Only the first saved counter is read; an empty span leaves the count as it was.
  if (!counters.empty()) SetCardsToMove(int16_t(counters[0]));
}

void FreeCell::PositionRestored() { table_.StatusMsg(GetRules()->StatusText(GetPosition())); }

void FreeCell::MoveCards(int source, int target) {
  const model::Move move = Rules::DropMove(GetPosition(), source, target);
  // A refused move whose source equals its target is a drop back onto its own pile, so it stays
  // silent.
  if (!MakeMove(move, true) && source != target) table_.Beep();
}

model::Verdict FreeCell::KeyboardMove(const model::Move& move) {
  // When the rules refuse a Cards move as the keys gave it, only its from and to piles are kept.
  // Rules::DropMove then chooses the cards, the same as a mouse drop there.
  if (move.kind == model::MoveKind::Cards && !GetRules()->Check(GetPosition(), move))
    return CardGame::KeyboardMove(Rules::DropMove(GetPosition(), move.from, move.to));
  return CardGame::KeyboardMove(move);
}

void FreeCell::CardDblClick(CardWrapper*, int cell, int) {
  if (IsColumn(cell)) {
    // A negative result means no free cell takes the card; the move also needs a card on the
    // column.
    const int freeCell = Rules::DoubleClickTarget(GetPosition(), cell);
    CardWrapper* top = table_.GetCell(cell).GetWrapper(-1);
    if (freeCell >= 0 && top &&
        MakeMove(model::Move::Cards(cell, table_.GetCell(cell).GetCount() - 1, freeCell))) {
      // The press that ends the double-click lifts this card; its release must find it in
      // the free cell, not still over its column, or the drop would put it back there.
      const TableCell& target = table_.GetCell(freeCell);
      top->SetPosition(target.GetLeft(), target.GetTop());
    } else {
      table_.Beep();
    }
  }
  // Every double-click plays what is safe to the foundations, even one that moved nothing (a
  // deal leaves its aces where they lie until then).
  model::Position played = GetPosition();
  Rules::AutoPlay(played);
  // SetPosition is called only when AutoPlay actually moved something.
  if (!(played == GetPosition())) SetPosition(played);
  table_.StatusMsg(GetRules()->StatusText(GetPosition()));
  // The empty text replaces the count that was just shown.
  table_.StatusMsg("");
  table_.RequestRepaint();
  CheckWin();
}

void FreeCell::CardMouseDown(CardWrapper* wrapper, int cell, int index, int, int) {
  if (cell < 0 || !GetRules()->CanLift(GetPosition(), cell, index)) return;
  const TableCell& pile = table_.GetCell(cell);
  // Pressing the top card lifts it alone. Pressing any other liftable card lifts everything from
  // RunStart to the top, whichever card of the run was pressed.
  if (index == pile.GetCount() - 1) {
    wrapper->SetMoving(true);
    return;
  }
  for (int i = Rules::RunStart(GetPosition(), cell); i < pile.GetCount(); ++i)
    pile.GetWrapper(i)->SetMoving(true);
}

std::optional<model::Move> FreeCell::DropMove() const {
  const std::vector<CardWrapper*> moving = CollectMoving();
  if (moving.empty()) return std::nullopt;
  const int source = GetSourceCell(moving);
  // Every cell from 0 to kCellCount - 1 is a possible target, free cells and foundations included.
  const DropTarget target = FindDropTarget(GetMovingBounds(moving), 0, kCellCount - 1, source);
  if (target.cell < 0 || source < 0) return std::nullopt;
  return Rules::DropMove(GetPosition(), source, target.cell);
}

void FreeCell::CardMouseUp(int x, int y) {
  // MoveCards asks the rules again, from only the source and target, and beeps on a refusal.
  if (const std::optional<model::Move> move = DropMove()) MoveCards(move->from, move->to);
  CardGame::CardMouseUp(x, y);
  CheckWin();
}
