#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CardWrapper.h"
#include "Position.h"

class CardGame;
class GameTable;

// A snapshot of a game's position. Undo and redo are built on it. For a game on the model it
// is the model position, a plain value. For a game that keeps its position in its cells it is
// every cell's cards in pile order with their flags and z-order, and the game's own counters
// (CardGame::SaveCounters):
// The snapshot references the table's wrappers without owning them: it is valid until the
// next GameTable::Clear destroys them (the table drops its history there). A change of card
// size or a deck load keeps every wrapper, and with it every snapshot.
class TablePosition {
 public:
  struct Card {
    CardWrapper* wrapper = nullptr;
    uint32_t flags = 0;
    uint64_t zOrder = 0;
    bool operator==(const Card&) const = default;
  };

  // The flags that take no part in a position: a drag in progress and a selection.
  static constexpr uint32_t kTransientFlags = wfMoving | wfSelected;

  // An empty position: no cells, no counters.
  TablePosition() = default;

  // The position on `table` now, with the counters of its game (none without a game).
  static TablePosition Take(const GameTable& table);
  // The position of a game on the model (a step of a resumed game's history).
  static TablePosition OfModel(const model::Position& position);

  // Puts every wrapper of the snapshot back into its cell, in its order, with its flags less
  // the transient ones and its z-order; cells the snapshot does not name end up empty. Then
  // the game (if any) gets its counters back and CardGame::PositionRestored, and a repaint is
  // requested. The sprites take their places at the next paint. A snapshot of another deal
  // (more cells than the table has) restores only the cells that exist.
  void Restore(GameTable& table) const;

  // Whether the two snapshots are the same position of play: the same wrappers in the same
  // cells and order, the same flags apart from the transient ones, and the same counters apart
  // from those that `game` names selection only (CardGame::IsSelectionCounter). Z-order plays
  // no part: a card put back where it lay is no move. `game` may be nullptr (every counter
  // counts).
  bool SamePlay(const TablePosition& other, const CardGame* game) const;

  const std::vector<std::vector<Card>>& GetCells() const { return cells_; }
  const std::optional<model::Position>& GetModel() const { return model_; }
  const std::vector<int32_t>& GetCounters() const { return counters_; }

  bool operator==(const TablePosition&) const = default;

 private:
  std::vector<std::vector<Card>> cells_;
  std::vector<int32_t> counters_;
  std::optional<model::Position> model_;
};
