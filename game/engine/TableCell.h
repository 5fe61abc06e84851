#pragma once

#include <cstdint>
#include <vector>

#include "InclusiveRect.h"

class Canvas;
class Card;
class CardWrapper;

// One pile on the table: a column, stock, waste, foundation, free cell or grid slot. It holds
// an ordered list of card sprites (index 0 the bottom, the last the top), its position, its fan
// step, the placeholder drawn when it is styled 1, and its drawing style.
//
// Ownership: the cell references its wrappers but never owns them (GameTable does). After
// GameTable::AddCell the table owns the cell and destroys it at the next GameTable::Clear.
class TableCell {
 public:
  // Drawing styles.
  static constexpr uint8_t kStyleHidden = 0;    // draws nothing, hides every card, never hit
  static constexpr uint8_t kStyleFramed = 1;    // frame + placeholder + cards; empty-cell clicks
  static constexpr uint8_t kStyleCardsOnly = 2; // only the cards
  static constexpr int kDefaultWidth = 176;
  static constexpr int kDefaultHeight = 260;

  // Style 1, no placeholder, at (0, 0), offset (0, 0), 176 x 260, empty.
  TableCell() = default;

  TableCell(const TableCell&) = delete;
  TableCell& operator=(const TableCell&) = delete;

  void SetPlaceholder(Card* card) { placeholder_ = card; }
  Card* GetPlaceholder() const { return placeholder_; }
  void SetPosition(int left, int top) {
    left_ = left;
    top_ = top;
  }
  // The fan step: the n-th shown card lies at (left + n * dx, top + n * dy).
  void SetOffset(int dx, int dy) {
    dx_ = dx;
    dy_ = dy;
  }
  // The frame's size; GameTable keeps it at the card size.
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Sets the style and empties the card list (the wrappers are untouched and keep naming this
  // cell). Meant for fresh cells.
  void SetStyle(uint8_t style);
  uint8_t GetStyle() const { return style_; }

  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }
  int GetDx() const { return dx_; }
  int GetDy() const { return dy_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Fanned when dx or dy is not zero, stacked otherwise.
  bool IsFanned() const { return dx_ != 0 || dy_ != 0; }

  // Moves `wrapper` onto the top of this cell: takes it out of the cell it names (if it lies
  // there), records this cell in it, brings it to the front, appends it. A wrapper already in
  // this cell becomes its top card.
  void AddCard(CardWrapper* wrapper);
  // The top wrapper taken out of the list (its cell reference stays), or nullptr when empty.
  CardWrapper* RemoveTop();
  // Takes `wrapper` out of the list if it is there; else nothing.
  void RemoveCard(CardWrapper* wrapper);
  // Index in the list, or -1.
  int IndexOf(const CardWrapper* wrapper) const;
  int GetCount() const { return int(cards_.size()); }
  // index -1 means the top card; any index outside 0 .. count - 1 (after that) gives nullptr.
  CardWrapper* GetWrapper(int index) const;
  // The Card of GetWrapper(index), or nullptr where that gives nullptr.
  Card* GetCard(int index) const;
  const std::vector<CardWrapper*>& GetCards() const { return cards_; }

  // True when the style is 1 and left <= x < left + width, top <= y < top + height.
  // The cards play no part.
  bool Contains(int x, int y) const;
  // The top card's sprite bounds when the cell holds cards, else the frame
  // (left, top, left + width - 1, top + height - 1). Right and bottom inclusive.
  InclusiveRect GetTargetRect() const;
  // Percentage 0 .. 100 (signed 32-bit, truncating) of the target rectangle that `rect`
  // covers: intersection extents without +1, divided by (target width - 1) x (target height -
  // 1). Rectangles sharing only a border line give 0; identical ones 100. A degenerate target
  // (zero extent) gives 0 instead of dividing by zero.
  int32_t Overlap(const InclusiveRect& rect) const;

  // Draws the cell into the table's off-screen canvas and places, shows and hides its cards.
  // Resting pass (movingPass false): style 1 draws its frame (black outline filled with
  // `background`) and placeholder; styles 1 and 2 place every unmoving card at its fan place
  // and draw the shown unmoving cards. Moving pass: the shown moving cards are drawn where the
  // drag put them. A card is shown unless it carries wfHidden, when the pass is the moving
  // one, the cell is fanned, or it is one of the two top cards. Hidden-flag cards take no fan
  // place. Style 0 hides every card and draws nothing. A card with wfGliding is placed and
  // shown, but not drawn.
  void Paint(Canvas& canvas, bool movingPass, uint32_t background);

 private:
  std::vector<CardWrapper*> cards_;
  Card* placeholder_ = nullptr;
  uint8_t style_ = kStyleFramed;
  int left_ = 0;
  int top_ = 0;
  int dx_ = 0;
  int dy_ = 0;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};
