/*
 * The Spider view's handlers. Before each deal the level is asked and range-checked. A stock click
 * asks the rules for a row deal. A press marks the pressed card and all cards above it as moving
 * when the rules allow the lift. On release, DropMove turns those marked cards into a Cards move
 * onto the column they cover most. MakeMove then applies it, and the win test follows.
 * DecorateCell keeps the discard pile down to one visible card per run.
 */
#include "Spider.h"

#include <vector>

#include "CardWrapper.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TableHost.h"

Spider::Spider(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : LevelGame("Spider", deck, table, cardWidth, cardHeight, kOneSuit) {
  SetRules(&model::GameNamed(GetName())->rules);
}

void Spider::NewGame() {
  // The dialog is preset with the current level; a value below kOneSuit or above kFourSuits falls
  // back to kOneSuit before the deal.
  level_ = table_.GetHost().AskSpiderLevel(level_);
  if (level_ < kOneSuit || level_ > kFourSuits) level_ = kOneSuit;
  CardGame::NewGame();
}

void Spider::CreateCells() {
  for (int i = 0; i < kCellCount; ++i) table_.AddCell();
}

void Spider::Layout() { LayoutPiles(); }

int32_t Spider::GetRunsRemoved() const { return GetPosition().Counter(Rules::kRunsRemoved); }

void Spider::DecorateCell(int cell) {
  const TableCell& pile = table_.GetCell(cell);
  for (int i = 0; i < pile.GetCount(); ++i) {
    CardWrapper* w = pile.GetWrapper(i);
    // Only the last card of each run stays shown: with runs of 13, indices 12, 25, 38 … are
    // visible and all others in the discard pile are hidden.
    if (cell == kDiscard && i % kRunLength != kRunLength - 1) w->AddFlags(wfHidden);
    else w->ClearFlags(wfHidden);
  }
}

void Spider::CardClick(CardWrapper*, int cell, int) {
  if (cell != kStock) return;
  const model::Verdict verdict = MakeMove(model::Move::Of(model::MoveKind::DealRow));
  // A Verdict tests true when the deal was accepted.
  if (verdict) {
    // A deal writes no status text: a refusal's text stays until another replaces it.
    table_.RequestRepaint();
    CheckWin();
  } else if (!verdict.message.empty()) {
    table_.StatusMsg(verdict.message);
    table_.Beep();
  }
}

void Spider::CardMouseDown(CardWrapper*, int cell, int index, int, int) {
  // A refused lift marks nothing, so the following drop finds no cards and makes no move.
  if (!GetRules()->CanLift(GetPosition(), cell, index)) return;
  const TableCell& column = table_.GetCell(cell);
  for (int i = index; i < column.GetCount(); ++i) column.GetWrapper(i)->SetMoving(true);
}

std::optional<model::Move> Spider::DropMove() const {
  const std::vector<CardWrapper*> moving = CollectMoving();
  // Nothing lifted, no move.
  if (moving.empty()) return std::nullopt;
  const int source = GetSourceCell(moving);
  const DropTarget target =
      FindDropTarget(GetMovingBounds(moving), kFirstColumn, kLastColumn, source);
  // No column covered, or the lifted cards' pile not found: no move.
  if (target.cell < 0 || source < 0) return std::nullopt;
  // The move starts at the position of moving.front() in its source pile.
  const int index = table_.GetCell(source).IndexOf(moving.front());
  return model::Move::Cards(source, index, target.cell);
}

void Spider::CardMouseUp(int x, int y) {
  // The move is read from the cards still marked moving; the base handler then ends the release,
  // and CheckWin runs whether or not a move was made.
  if (const std::optional<model::Move> move = DropMove()) MakeMove(*move);
  CardGame::CardMouseUp(x, y);
  CheckWin();
}
