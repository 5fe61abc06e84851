#pragma once

// What a player sees of a position, recorded straight from the table (independently of the
// engine's own snapshots) so that the undo tests can compare a position after an undo or a
// redo with the one recorded on the way: every cell's sprites in order with their flags and
// z-order, the game's counters and the status text.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Card.h"
#include "CardGame.h"
#include "CardWrapper.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TestSupport.h"

namespace testkit {

struct PositionRecord {
  struct Sprite {
    const CardWrapper* wrapper = nullptr;
    uint32_t flags = 0;
    uint64_t zOrder = 0;
    bool operator==(const Sprite&) const = default;
  };
  std::vector<std::vector<Sprite>> cells;
  std::vector<int32_t> counters;
  std::string status;
  bool operator==(const PositionRecord&) const = default;
};

inline PositionRecord RecordPosition(const GameTable& table, const RecordingHost& host) {
  PositionRecord r;
  for (int c = 0; c < table.GetCellCount(); ++c) {
    std::vector<PositionRecord::Sprite>& cell = r.cells.emplace_back();
    for (const CardWrapper* w : table.GetCell(c).GetCards())
      cell.push_back({w, w->GetFlags(), w->GetZOrder()});
  }
  if (const CardGame* game = table.GetGame()) r.counters = game->SaveCounters();
  r.status = host.LastStatus();
  return r;
}

// Readable failure output: per non-empty cell its cards as value/suit, flags and z-order.
inline void PrintTo(const PositionRecord& r, std::ostream* out) {
  for (size_t c = 0; c < r.cells.size(); ++c) {
    if (r.cells[c].empty()) continue;
    *out << "\n  cell " << c << ":";
    for (const PositionRecord::Sprite& s : r.cells[c]) {
      const Card* card = s.wrapper->GetCard();
      *out << ' ' << (card ? int(card->GetValue()) : 0) << "/" << (card ? int(card->GetSuit()) : 0)
           << "[f" << s.flags << " z" << s.zOrder << "]";
    }
  }
  *out << "\n  counters:";
  for (int32_t v : r.counters) *out << ' ' << v;
  *out << "\n  status: \"" << r.status << "\"";
}

}  // namespace testkit
