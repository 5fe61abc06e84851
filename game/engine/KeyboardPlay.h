#pragma once

#include <string>
#include <vector>

class GameTable;

// The keys the table understands, as the window maps them (see README, "Playing with the
// keyboard").
enum class TableKey {
  Left,            // the previous pile
  Right,           // the next pile
  Up,              // the card below in the pile (one card more to lift), else the pile above
  Down,            // the card above in the pile (one card less), else the pile below
  PreviousOfKind,  // the previous pile of the same kind (column, foundation ...)
  NextOfKind,      // the next pile of the same kind
  Activate,        // pick up the focused cards, or put the held ones down on the focused pile
  Cancel,          // put the held cards back, drop a selection
  Stock,           // what a click on the stock does
  ToFoundation,    // the focused pile's top card to a foundation that takes it
};

// The keyboard's focus on the table, and the cards it holds. No window system: the table
// feeds it keys (GameTable::KeyPress) and paints its frames.
//
// The focus names a pile the player can act on and a card of it: Left and Right walk the piles
// in reading order (top to bottom, left to right), Up and Down walk the cards that can be
// lifted together (Rules::CanLift) and then go on to the nearest pile above or below. The
// focus never rests on a discard pile, a hidden cell or an empty place of a grid or pyramid.
//
// Activate picks up the focused card and the cards on it, and a second Activate puts them down
// on the focused pile through the game (CardGame::KeyboardMove): the same rules, refusals,
// beeps and status texts as a drop with the mouse. A refused put-down keeps the cards held.
// Games that play by clicks (Monte Carlo, Pyramid) take Activate as a click on the focused
// card instead. The held cards are no part of the position: undo never sees them.
class KeyboardPlay {
 public:
  struct Place {
    int pile = -1;
    int index = -1;  // -1: the pile is empty
    bool operator==(const Place&) const = default;
  };

  explicit KeyboardPlay(GameTable& table);

  // Acts on `key`: true when the key meant something here (the frame is then shown).
  bool Handle(TableKey key);

  // A new deal: nothing held, the focus on the first pile, the frame hidden until a key.
  void Reset();
  // Hides the frame and puts held cards back (the mouse took over).
  void Hide();
  // Puts the focus on `place` and shows the frame (the hint's cards for a keyboard player): true
  // when the focus may rest there (a navigable pile, and a card that is its top or lifts with
  // the cards on it; index -1 for an empty pile), else false and nothing changes.
  bool FocusOn(Place place);
  // Puts held cards back (an undo or redo moved them).
  void DropHold() { held_ = {}; }
  // After any change of the position (a move, undo): the focus and the held cards kept where
  // they still can be, else moved to the nearest place that can.
  void Validate();

  bool IsShown() const { return shown_; }
  Place GetFocus() const { return focus_; }
  bool IsHolding() const { return held_.pile >= 0; }
  Place GetHeld() const { return held_; }
  // The piles the focus visits, in reading order.
  std::vector<int> NavigablePiles() const;

 private:
  bool IsNavigable(int pile) const;
  bool CanLift(int pile, int index) const;
  // Whether the focus may rest on card `index` of `pile`: its top card, or a card that lifts.
  bool IsFocusIndex(int pile, int index) const;
  void FocusPile(int pile);
  void StepPile(int step, bool sameKind);
  // The nearest navigable pile above (direction -1) or below (+1) the focused one; -1 if none.
  int PileInDirection(int direction) const;
  void StepCard(int direction);
  void Activate();
  void PutDown();
  void Cancel();
  void ToFoundation();
  void Announce(const std::string& text) const;

  GameTable& table_;
  Place focus_;
  Place held_;
  bool shown_ = false;
};
