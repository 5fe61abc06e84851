/*
 * Maps Diplomat's mouse gestures to rules moves. Clicks turn the stock, presses mark a liftable
 * card as moving, and a release turns the moving cards into a Cards move to the best-covered
 * foundation or column. Double-clicks go to SendTopToFoundation. The level is settled by the
 * host's dialog before each deal.
 */
#include "Diplomat.h"

#include <vector>

#include "CardWrapper.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TableHost.h"

Diplomat::Diplomat(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : LevelGame("Diplomat", deck, table, cardWidth, cardHeight, kNormal) {
  SetRules(&model::GameNamed(GetName())->rules);
}

void Diplomat::NewGame() {
  // Any stored level but 0 plays hard; the dialog is preset with the hard level it shows.
  if (level_ != kNormal) level_ = kHard;
  // The host's answer becomes the stored level, which GetDealLevel then gives to the deal that
  // follows.
  level_ = table_.GetHost().AskDiplomatLevel(level_);
  CardGame::NewGame();
}

void Diplomat::CreateCells() {
  for (int i = 0; i < kCellCount; ++i) table_.AddCell();
}

void Diplomat::Layout() { LayoutPiles(); }

int32_t Diplomat::GetFoundationCards() const { return GetPosition().Counter(Rules::kFoundationCards); }

void Diplomat::CardClick(CardWrapper*, int cell, int) {
  if (cell != kStock) return;
  // The repaint happens only when the turn was made; a click on an empty stock changes nothing.
  if (MakeMove(model::Move::Of(model::MoveKind::TurnStock))) table_.RequestRepaint();
}

void Diplomat::CardMouseDown(CardWrapper* wrapper, int cell, int index, int, int) {
  // Only the pressed card is marked here; whether a press lifts it at all is the rules' decision.
  if (GetRules()->CanLift(GetPosition(), cell, index)) wrapper->SetMoving(true);
}

void Diplomat::CardDblClick(CardWrapper*, int cell, int) {
  if (IsColumn(cell) || cell == kWaste) SendTopToFoundation(cell);
}

std::optional<model::Move> Diplomat::DropMove() const {
  const std::vector<CardWrapper*> moving = CollectMoving();
  if (moving.empty()) return std::nullopt;
  const int source = GetSourceCell(moving);
  const DropTarget target =
      FindDropTarget(GetMovingBounds(moving), kFirstFoundation, kLastColumn, source);
  if (target.cell < 0 || source < 0) return std::nullopt;
  // The first moving card's index in its source pile tells the Move where the lifted cards start.
  const int index = table_.GetCell(source).IndexOf(moving.front());
  return model::Move::Cards(source, index, target.cell);
}

void Diplomat::CardMouseUp(int x, int y) {
  if (const std::optional<model::Move> move = DropMove()) MakeMove(*move);
  // The base release handler runs whether or not a move was made, and CheckWin then sees the
  // updated position.
  CardGame::CardMouseUp(x, y);
  CheckWin();
}
