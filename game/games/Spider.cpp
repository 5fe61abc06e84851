#include "Spider.h"

#include <vector>

#include "Card.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "PileRules.h"
#include "TableCell.h"
#include "TableHost.h"

namespace {
constexpr const char* kName = "Spider";
constexpr int kMargin = 6;        // left edge and gap between columns
constexpr int kTopMargin = 5;     // above the columns and below the stock
constexpr int kExtraWidth = 72;   // ten gaps of 6 pixels plus the right edge
constexpr int kTableHeightInCards = 5;
constexpr int kFanNumerator = 14;     // column step 14 * cw / 88
constexpr int kDiscardNumerator = 18; // discard step 18 * cw / 88
constexpr int kFanDenominator = 88;
constexpr int kDiscardColumn = 3;     // the discard pile starts three card widths in
// A proper deck offers an accepted card within every pass of 52 draws; a deck whose faces
// carry no suit of the level would never do so. After this many rejections in a row the
// next card is taken as it is, so the deal always ends.
constexpr int kMaxRejections = 2 * Deck::kFaceCount;
}  // namespace

Spider::Spider(Deck& deck, GameTable& table, int cardWidth, int cardHeight)
    : LevelGame(kName, deck, table, cardWidth, cardHeight, kOneSuit) {}

void Spider::NewGame() {
  level_ = table_.GetHost().AskSpiderLevel(level_);
  if (level_ < kOneSuit || level_ > kFourSuits) level_ = kOneSuit;
  CardGame::NewGame();
}

void Spider::CreateCells() {
  for (int i = 0; i < kCellCount; ++i) table_.AddCell();
}

void Spider::Layout() {
  const int cw = cardWidth_;
  const int ch = cardHeight_;
  table_.Resize(kColumnCount * cw + kExtraWidth, kTableHeightInCards * ch);
  const int dy = (kFanNumerator * cw) / kFanDenominator;
  for (int j = 0; j < kColumnCount; ++j) {
    TableCell& column = table_.GetCell(kFirstColumn + j);
    column.SetPosition(kMargin + j * (cw + kMargin), kTopMargin);
    column.SetOffset(0, dy);
  }
  const int bottom = table_.GetHeight() - ch - kTopMargin;
  table_.GetCell(kStock).SetPosition(kMargin, bottom);
  TableCell& discard = table_.GetCell(kDiscard);
  discard.SetPosition(kDiscardColumn * cw + kMargin, bottom);
  discard.SetOffset((kDiscardNumerator * cw) / kFanDenominator, 0);
}

bool Spider::UsesCard(const Card& card) const {
  switch (level_) {
    case kFourSuits:
      return true;
    case kTwoSuits:
      return card.GetSuit() == Hearts || card.GetSuit() == Spades;
    default:
      return card.GetSuit() == Spades;
  }
}

Card& Spider::DrawCard() {
  for (int rejected = 0;; ++rejected) {
    Card& card = deck_.Pick();
    if (UsesCard(card) || rejected >= kMaxRejections) return card;
  }
}

void Spider::Deal() {
  for (int row = 0; row < kDealRows; ++row) {
    for (int j = 0; j < kColumnCount; ++j) {
      CardWrapper& w = table_.WrapCard(DrawCard());
      table_.GetCell(kFirstColumn + j).AddCard(&w);
      w.SetFrontUp(row == kDealRows - 1);
    }
  }
  for (int k = 0; k < kStockCards; ++k) table_.GetCell(kStock).AddCard(&table_.WrapCard(DrawCard()));
  runsRemoved_ = 0;
}

void Spider::RestoreCounters(std::span<const int32_t> counters) {
  if (!counters.empty()) runsRemoved_ = counters[0];
}

void Spider::TurnUpTop(int cell) {
  if (CardWrapper* top = table_.GetCell(cell).GetWrapper(-1)) top->SetFrontUp(true);
}

void Spider::CardClick(CardWrapper*, int cell, int) {
  if (cell != kStock) return;
  int tableCards = 0;
  bool emptyColumn = false;
  for (int j = kFirstColumn; j <= kLastColumn; ++j) {
    const int count = table_.GetCell(j).GetCount();
    tableCards += count;
    emptyColumn = emptyColumn || count == 0;
  }
  // With fewer cards than columns no column can be filled, and refusing would end the game
  // for good: the stock may deal then.
  if (emptyColumn && tableCards >= kColumnCount) {
    table_.StatusMsg(kNoEmptyColumnText);
    table_.Beep();
    return;
  }
  TableCell& stock = table_.GetCell(kStock);
  for (int j = kFirstColumn; j <= kLastColumn; ++j) {
    CardWrapper* w = stock.RemoveTop();
    if (!w) break;
    w->SetFrontUp(true);
    table_.GetCell(j).AddCard(w);
    RemoveRun(j);
  }
  table_.RequestRepaint();
}

void Spider::CardMouseDown(CardWrapper* wrapper, int cell, int index, int, int) {
  if (!IsColumn(cell)) return;
  const TableCell& column = table_.GetCell(cell);
  const int count = column.GetCount();
  if (index == count - 1) {
    wrapper->SetMoving(true);
    return;
  }
  if (index < 0 || index >= count) return;
  // The run from the pressed card to the top: every card face up, each one of the suit of the
  // card above it and one higher.
  for (int i = count - 1; i >= index; --i) {
    const CardWrapper* w = column.GetWrapper(i);
    if (!w->GetFrontUp()) return;
    if (i < count - 1 && !IsSameSuitDescending(*w->GetCard(), *column.GetCard(i + 1))) return;
  }
  for (int i = index; i < count; ++i) column.GetWrapper(i)->SetMoving(true);
}

bool Spider::CanPlace(const Card& card, int column) const {
  const Card* top = table_.GetCell(column).GetCard(-1);
  return !top || IsDescending(*top, card);
}

void Spider::CardMouseUp(int x, int y) {
  const std::vector<CardWrapper*> moving = CollectMoving();
  if (!moving.empty()) {
    const int source = GetSourceCell(moving);
    const DropTarget target =
        FindDropTarget(GetMovingBounds(moving), kFirstColumn, kLastColumn, source);
    if (target.cell >= 0 && CanPlace(*moving.front()->GetCard(), target.cell)) {
      for (CardWrapper* w : moving) table_.GetCell(target.cell).AddCard(w);
      if (source >= 0) TurnUpTop(source);
      RemoveRun(target.cell);
    }
  }
  CardGame::CardMouseUp(x, y);
}

bool Spider::RemoveRun(int column) {
  TableCell& pile = table_.GetCell(column);
  const int count = pile.GetCount();
  if (count < kRunLength) return false;
  const CardSuit suit = pile.GetCard(-1)->GetSuit();
  for (int k = 1; k <= kRunLength; ++k) {
    const Card* card = pile.GetCard(count - k);
    if (card->GetSuit() != suit || card->GetValue() != k) return false;
  }
  TableCell& discard = table_.GetCell(kDiscard);
  for (int k = 1; k < kRunLength; ++k) {
    CardWrapper* w = pile.RemoveTop();
    w->AddFlags(wfHidden);
    discard.AddCard(w);
  }
  discard.AddCard(pile.RemoveTop());
  TurnUpTop(column);
  ++runsRemoved_;
  if (runsRemoved_ >= kRunsToWin) EndGame(true);
  return true;
}
