/*
 * Keeps one pile's ordered list of card sprites and draws it. AddCard takes a wrapper out of the
 * cell it names before appending it, while RemoveTop and RemoveCard only edit this list.
 * GetTargetRect and Overlap measure how much a dragged rectangle covers the pile's top card or its
 * empty frame. Paint runs twice per frame: the resting pass draws the frame and the still cards,
 * and the moving pass draws the dragged ones over them.
 */
#include "TableCell.h"

#include <algorithm>

#include "Canvas.h"
#include "Card.h"
#include "CardWrapper.h"

void TableCell::SetStyle(uint8_t style) {
  style_ = style;
  cards_.clear();
}

void TableCell::AddCard(CardWrapper* wrapper) {
  if (!wrapper) return;
  // When previous is this cell, the wrapper is erased here and appended below, so it ends on top
  // instead of appearing twice.
  if (TableCell* previous = wrapper->GetCell()) previous->RemoveCard(wrapper);
  wrapper->SetCell(this);
  wrapper->BringToFront();
  cards_.push_back(wrapper);
}

CardWrapper* TableCell::RemoveTop() {
  if (cards_.empty()) return nullptr;
  CardWrapper* top = cards_.back();
  cards_.pop_back();
  return top;
}

void TableCell::RemoveCard(CardWrapper* wrapper) {
  const auto it = std::find(cards_.begin(), cards_.end(), wrapper);
  if (it != cards_.end()) cards_.erase(it);
}

int TableCell::IndexOf(const CardWrapper* wrapper) const {
  const auto it = std::find(cards_.begin(), cards_.end(), wrapper);
  // With {a, b, c}, IndexOf(c) is 2 and IndexOf of a wrapper not in the list is -1.
  return it == cards_.end() ? -1 : int(it - cards_.begin());
}

CardWrapper* TableCell::GetWrapper(int index) const {
  // On an empty cell -1 maps to -1 again, which then fails the range check and gives nullptr.
  if (index == -1) index = GetCount() - 1;
  if (index < 0 || index >= GetCount()) return nullptr;
  return cards_[size_t(index)];
}

Card* TableCell::GetCard(int index) const {
  const CardWrapper* wrapper = GetWrapper(index);
  return wrapper ? wrapper->GetCard() : nullptr;
}

bool TableCell::Contains(int x, int y) const {
  return style_ == kStyleFramed && x >= left_ && x < left_ + width_ && y >= top_ &&
         y < top_ + height_;
}

InclusiveRect TableCell::GetTargetRect() const {
  if (!cards_.empty()) return cards_.back()->GetBounds();
  return InclusiveRect{left_, top_, left_ + width_ - 1, top_ + height_ - 1};
}

int32_t TableCell::Overlap(const InclusiveRect& r) const {
  const InclusiveRect t = GetTargetRect();
  // Right and bottom are inclusive, so rectangles sharing only a border pass this test but get ix
  // or iy 0 below, hence 0%.
  if (r.left > t.right || t.left > r.right || t.bottom < r.top || t.top > r.bottom) return 0;
  const int32_t ix = std::min(t.right, r.right) - std::max(t.left, r.left);
  const int32_t iy = std::min(t.bottom, r.bottom) - std::max(t.top, r.top);
  // 64-bit intermediates: the same results as 32-bit arithmetic for every card-sized
  // rectangle, and no overflow for absurd ones.
  const int64_t area = int64_t(t.right - t.left) * int64_t(t.bottom - t.top);
  // Cells and sprites always have a card's size, so the area is never 0; a degenerate target
  // simply cannot be covered.
  if (area == 0) return 0;
  // Example: target (0, 0, 175, 259) has area 175 x 259 = 45325; a rect shifted right by 88 gives
  // ix 87 and iy 259, so 22533 x 100 / 45325 = 49 after truncation.
  return int32_t(int64_t(ix) * int64_t(iy) * 100 / area);
}

void TableCell::Paint(Canvas& canvas, bool movingPass, uint32_t background) {
  // Returns before placement, so the cards of a hidden cell keep their last positions.
  if (style_ == kStyleHidden) {
    for (CardWrapper* w : cards_) w->SetShown(false);
    return;
  }
  // The frame is drawn only in the resting pass, so the moving pass paints dragged cards over what
  // is already there.
  if (style_ == kStyleFramed && !movingPass) {
    canvas.FillRect(Rect{left_, top_, left_ + width_, top_ + height_}, background, kBlack);
    if (placeholder_) placeholder_->PaintTo(canvas, left_, top_);
  }
  const bool fanned = IsFanned();
  const int count = GetCount();
  int shownSoFar = 0;
  for (int i = 0; i < count; ++i) {
    CardWrapper* w = cards_[size_t(i)];
    // shownSoFar counts only shown cards below this one, so a card that turns out unshown gets the
    // same slot as the next card; in a stacked cell every card lies at (left, top).
    if (!w->IsMoving()) w->SetPosition(left_ + shownSoFar * dx_, top_ + shownSoFar * dy_);
    // In a stacked cell of 5 cards, only i = 3 and i = 4 pass i + 2 >= count, so the card under
    // the top one is drawn as well.
    const bool shown = !w->HasFlags(wfHidden) && (movingPass || fanned || i + 2 >= count);
    w->SetShown(shown);
    if (!shown) continue;
    ++shownSoFar;
    // Each shown card is drawn in one pass only: resting cards in the resting pass, moving cards
    // in the moving pass.
    if (w->IsMoving() == movingPass && !w->HasFlags(wfGliding))
      w->PaintTo(canvas, w->GetLeft(), w->GetTop());
  }
}
