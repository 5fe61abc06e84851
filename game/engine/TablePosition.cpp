/*
 * Takes and restores undo snapshots in one of two forms. A game with rules is recorded as its
 * model position. Any other table is recorded cell by cell as wrappers with flags and z-order,
 * plus the game's counters. Restore and SamePlay branch on which form is present.
 */
#include "TablePosition.h"

#include <algorithm>

#include "CardGame.h"
#include "GameTable.h"
#include "TableCell.h"

TablePosition TablePosition::Take(const GameTable& table) {
  TablePosition position;
  // A model snapshot leaves cells_ and counters_ empty, so one snapshot never holds both forms.
  if (const CardGame* game = table.GetGame(); game && game->GetRules()) {
    position.model_ = game->GetPosition();
    return position;
  }
  position.cells_.resize(size_t(table.GetCellCount()));
  for (int c = 0; c < table.GetCellCount(); ++c) {
    std::vector<Card>& cards = position.cells_[size_t(c)];
    for (CardWrapper* w : table.GetCell(c).GetCards())
      cards.push_back(Card{w, w->GetFlags(), w->GetZOrder()});
  }
  // Counters are saved even for a game without rules; a table without a game has none.
  if (const CardGame* game = table.GetGame()) position.counters_ = game->SaveCounters();
  return position;
}

TablePosition TablePosition::OfModel(const model::Position& position) {
  TablePosition step;
  step.model_ = position;
  return step;
}

void TablePosition::Restore(GameTable& table) const {
  if (model_) {
    // A model position that the current rules do not fit is dropped silently, and this branch
    // requests no repaint.
    if (CardGame* game = table.GetGame(); game && game->GetRules() && game->GetRules()->Fits(*model_))
      game->RestorePosition(*model_);
    return;
  }
  const int cellCount = table.GetCellCount();
  // Every cell is emptied first, so that AddCard finds no wrapper in another cell.
  for (int c = 0; c < cellCount; ++c) {
    TableCell& cell = table.GetCell(c);
    while (cell.RemoveTop()) {
    }
  }
  // Snapshot cells beyond the table's count are ignored; table cells beyond the snapshot stay
  // empty.
  const int restored = std::min(cellCount, int(cells_.size()));
  for (int c = 0; c < restored; ++c) {
    TableCell& cell = table.GetCell(c);
    for (const Card& card : cells_[size_t(c)]) {
      cell.AddCard(card.wrapper);
      // Flags are set after AddCard and replace the wrapper's current flags entirely.
      card.wrapper->SetFlags(card.flags & ~kTransientFlags);
      card.wrapper->SetZOrder(card.zOrder);
    }
  }
  if (CardGame* game = table.GetGame()) {
    game->RestoreCounters(counters_);
    game->PositionRestored();
  }
  table.RequestRepaint();
}

bool TablePosition::SamePlay(const TablePosition& other, const CardGame* game) const {
  // A model snapshot equals only an equal model snapshot; compared with a cell snapshot, one side
  // is empty and the result is false.
  if (model_ || other.model_) return model_ == other.model_;
  if (cells_.size() != other.cells_.size() || counters_.size() != other.counters_.size())
    return false;
  for (size_t c = 0; c < cells_.size(); ++c) {
    const std::vector<Card>& mine = cells_[c];
    const std::vector<Card>& theirs = other.cells_[c];
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i) {
      if (mine[i].wrapper != theirs[i].wrapper) return false;
      // Z-order is not compared, only wrapper identity and persistent flags.
      if ((mine[i].flags & ~kTransientFlags) != (theirs[i].flags & ~kTransientFlags)) return false;
    }
  }
  for (size_t i = 0; i < counters_.size(); ++i) {
    // Counter indexes that the game names as selection are skipped on both sides.
    if (game && game->IsSelectionCounter(int(i))) continue;
    if (counters_[i] != other.counters_[i]) return false;
  }
  return true;
}
