#pragma once

// A tiny game that drives the engine in the tests: five cells of every style, records every
// call the table makes, lifts cards from its fanned column and drops them on any cell.

#include <string>
#include <vector>

#include "CardGame.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "TableCell.h"

class TinyGame : public CardGame {
 public:
  static constexpr int kStack = 0;         // style 1, stacked, 3 face-down cards
  static constexpr int kFan = 1;           // style 1, fanned down, 3 face-up cards
  static constexpr int kBare = 2;          // style 2, empty
  static constexpr int kFramed = 3;        // style 1, empty
  static constexpr int kHiddenCell = 4;    // style 0, one card
  static constexpr int kCellCount = 5;
  static constexpr int kTableWidth = 800;
  static constexpr int kTableHeight = 300;
  static constexpr int kFanStep = 20;

  struct Call {
    std::string what;  // "click", "dblclick", "down", "up"
    CardWrapper* wrapper = nullptr;
    int cell = 0;
    int index = 0;
    int x = 0;
    int y = 0;
  };

  TinyGame(Deck& deck, GameTable& table)
      : CardGame("Tiny Test", deck, table, table.GetCardWidth(), table.GetCardHeight()) {}

  void CreateCells() override {
    for (int i = 0; i < kCellCount; ++i) table_.AddCell();
    table_.GetCell(kBare).SetStyle(TableCell::kStyleCardsOnly);
    table_.GetCell(kHiddenCell).SetStyle(TableCell::kStyleHidden);
  }
  void Deal() override {
    ++deals;
    for (int i = 0; i < 3; ++i) table_.GetCell(kStack).AddCard(&table_.WrapCard(deck_.Pick()));
    for (int i = 0; i < 3; ++i) {
      CardWrapper& w = table_.WrapCard(deck_.Pick());
      w.SetFrontUp(true);
      table_.GetCell(kFan).AddCard(&w);
    }
    table_.GetCell(kHiddenCell).AddCard(&table_.WrapCard(deck_.Pick()));
  }
  void Layout() override {
    table_.Resize(kTableWidth, kTableHeight);
    const int step = cardWidth_ + 32;
    for (int i = 0; i < kCellCount; ++i) table_.GetCell(i).SetPosition(10 + i * step, 10);
    table_.GetCell(kFan).SetOffset(0, kFanStep);
  }
  void CardClick(CardWrapper* w, int cell, int index) override {
    calls.push_back({"click", w, cell, index, 0, 0});
  }
  void CardDblClick(CardWrapper* w, int cell, int index) override {
    calls.push_back({"dblclick", w, cell, index, 0, 0});
    // Sends the fan's top card to the bare cell, so the press that follows finds it moved.
    if (cell == kFan) table_.GetCell(kBare).AddCard(table_.GetCell(kFan).GetWrapper(-1));
  }
  void CardMouseDown(CardWrapper* w, int cell, int index, int x, int y) override {
    calls.push_back({"down", w, cell, index, x, y});
    if (cell != kFan && cell != kBare) return;
    const TableCell& c = table_.GetCell(cell);
    for (int i = liftAboveOnly ? index + 1 : index; i < c.GetCount(); ++i)
      c.GetWrapper(i)->SetMoving(true);
  }
  void CardMouseUp(int x, int y) override {
    calls.push_back({"up", nullptr, 0, 0, x, y});
    const std::vector<CardWrapper*> moving = CollectMoving();
    lastTarget = DropTarget{};
    if (!moving.empty()) {
      int source = -1;
      int index = -1;
      table_.FindWrapper(moving.front(), source, index);
      lastTarget = FindDropTarget(GetMovingBounds(moving), 0, kCellCount - 1, source);
      if (lastTarget.cell >= 0)
        for (CardWrapper* w : moving) table_.GetCell(lastTarget.cell).AddCard(w);
    }
    CardGame::CardMouseUp(x, y);
    if (winOnRelease) EndGame(true);
  }

  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const Call& c : calls) names.push_back(c.what);
    return names;
  }

  std::vector<Call> calls;
  DropTarget lastTarget;
  bool winOnRelease = false;
  bool liftAboveOnly = false;  // a press lifts the cards above the pressed one, not it
  int deals = 0;
};
