#pragma once

#include <cstdint>

#include "InclusiveRect.h"

class Canvas;
class Card;
class TableCell;
namespace ZelSolitaire {
class Mask;
}

// The flag bits of a card on the table. No other bit has a meaning.
enum WrapperFlag : uint32_t {
  wfMoving = 1,    // follows the mouse in a drag; not placed by its cell; drawn in the second pass
  wfFrontUp = 2,   // the face is drawn, else the back
  wfSelected = 4,  // PaintTo draws a red frame around the card
  wfHidden = 8,    // never shown, takes no fan place in its cell
  wfGliding = 16,  // placed and shown by its cell, but drawn by the table's animator instead
};

// One card lying on the table (a "sprite"). A plain object, not a window: it carries the
// position, size, z-order and shown state that the table's hit tests and paint use, plus the
// card it shows, the deck's back, the cell it lies in and its flag word.
//
// Ownership: created and destroyed only by GameTable (WrapCard, Clear). It owns neither its
// cards (the Deck does), nor the mask (the table does), nor its cell (the table does).
class CardWrapper {
 public:
  static constexpr int kDefaultWidth = 176;
  static constexpr int kDefaultHeight = 260;

  // A face-down, unmoving wrapper in no cell, 176 x 260 at (0, 0), hidden, with no card and
  // no back. `mask` is kept for the wrapper's life; drawing does not consult it.
  explicit CardWrapper(const ZelSolitaire::Mask* mask = nullptr);

  CardWrapper(const CardWrapper&) = delete;
  CardWrapper& operator=(const CardWrapper&) = delete;

  void SetCard(Card* card) { card_ = card; }
  Card* GetCard() const { return card_; }
  void SetBack(Card* back) { back_ = back; }
  const ZelSolitaire::Mask* GetMask() const { return mask_; }

  // The cell that last received this wrapper through TableCell::AddCard (not cleared by
  // TableCell::RemoveTop or RemoveCard), or nullptr.
  void SetCell(TableCell* cell) { cell_ = cell; }
  TableCell* GetCell() const { return cell_; }

  void SetFrontUp(bool frontUp);
  bool GetFrontUp() const { return (flags_ & wfFrontUp) != 0; }
  void SetMoving(bool moving);
  bool IsMoving() const { return (flags_ & wfMoving) != 0; }
  void AddFlags(uint32_t mask) { flags_ |= mask; }
  void ClearFlags(uint32_t mask) { flags_ &= ~mask; }
  void SetFlags(uint32_t value) { flags_ = value; }
  uint32_t GetFlags() const { return flags_; }
  // True when any of the bits of `mask` is set.
  bool HasFlags(uint32_t mask) const { return (flags_ & mask) != 0; }

  // Position (table pixels, top-left corner) and size of the sprite.
  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetPosition(int left, int top) {
    left_ = left;
    top_ = top;
  }
  void MoveBy(int dx, int dy) {
    left_ += dx;
    top_ += dy;
  }
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // left <= x < left + width and top <= y < top + height.
  bool ContainsPoint(int x, int y) const {
    return x >= left_ && x < left_ + width_ && y >= top_ && y < top_ + height_;
  }
  // (left, top, left + width - 1, top + height - 1).
  InclusiveRect GetBounds() const {
    return InclusiveRect{left_, top_, left_ + width_ - 1, top_ + height_ - 1};
  }

  // The shown state, set by TableCell::Paint. Changing it never repaints anything; only a
  // shown sprite takes presses.
  bool IsShown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }

  // Z-order: a higher value lies in front. BringToFront puts this sprite in front of every
  // sprite brought to the front before it (TableCell::AddCard calls it). The values only
  // grow during a run of the program; a snapshot may store and restore them with SetZOrder.
  uint64_t GetZOrder() const { return zOrder_; }
  void SetZOrder(uint64_t z) { zOrder_ = z; }
  void BringToFront();

  // Draws the face (face up) or the back (face down) with Card::PaintTo at (x, y); a missing
  // card draws nothing. With wfSelected, then draws a one-pixel pure red frame along the
  // inside of (x, y) .. (x + width - 1, y + height - 1).
  void PaintTo(Canvas& canvas, int x, int y) const;

 private:
  const ZelSolitaire::Mask* mask_;
  Card* card_ = nullptr;
  Card* back_ = nullptr;
  TableCell* cell_ = nullptr;
  uint32_t flags_ = 0;
  int left_ = 0;
  int top_ = 0;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  bool shown_ = false;
  uint64_t zOrder_ = 0;
};
