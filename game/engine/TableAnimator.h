#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "Bitmap.h"
#include "Canvas.h"

class CardWrapper;
class GameTable;

// Makes the table's changes visible as motion. The host composes the table through Compose
// instead of GameTable::Paint; the animator remembers where every card was last drawn, and a
// card that the new position puts elsewhere glides there from the place it was seen at: a
// refused drop back to its pile, a double-click's card to its foundation, the game's own
// moves, an undo; a card that goes to a pile that hides it (wfHidden) glides there and
// vanishes, and one that goes to a pile never shown (a game's removed cards) flies off the
// top edge of the table. A new deal (ExpectDeal) flies every card from the stock to its
// place, and Celebrate lets the cards of a won game cascade off their piles.
//
// Time is a number of milliseconds that the caller passes in (any monotonic clock, or a
// test's own); nothing here reads a clock or sets a timer. Between frames the host calls Step
// with the time, which draws the frame into the table's bitmap and names the rectangles that
// changed; the host shows just those. Finish puts every card where it belongs at once: the
// host calls it on any input, so that no animation ever delays the player.
//
// Frames: every frame restores only the areas the gliding cards leave, composing the table
// there anew without them, and draws them at their new places, in the table's drawing order.
// With hint or keyboard frames on the table, the first frame copies the table without the
// gliding cards along their paths into the host's resting layer (a bitmap the host keeps,
// shared with its drag steps) instead, and the later ones restore from it. The final frame
// draws them at their places, as a full compose would (gliding cards end on top of their
// piles).
//
// Switched off (SetEnabled(false), the default), Compose is GameTable::Paint and nothing moves.
class TableAnimator {
 public:
  // A refused or accepted drop glides to its place in at most this time.
  static constexpr int64_t kMaxDropMs = 150;
  // Any other glide takes between these, growing with the distance.
  static constexpr int64_t kMinGlideMs = 90;
  static constexpr int64_t kMaxGlideMs = 250;
  // The time a glide takes per card width of distance, before the limits.
  static constexpr int64_t kGlideMsPerCard = 40;
  // A whole deal lies on the table this long after it begins.
  static constexpr int64_t kDealMs = 500;
  // One card's flight of a deal.
  static constexpr int64_t kDealFlightMs = 180;
  // Cards that go to foundations one after another (a game's automatic moves) start this far
  // apart, all of them within kMaxStaggerMs.
  static constexpr int64_t kStaggerMs = 70;
  static constexpr int64_t kMaxStaggerMs = 420;
  // A card onto each of at least kMinDealtRow piles from one pile (Spider's row from the
  // stock) goes pile after pile, this far apart (within kMaxStaggerMs).
  static constexpr size_t kMinDealtRow = 3;
  static constexpr int64_t kRowStepMs = 30;

  // How the next Compose treats the cards whose places changed.
  enum class ComposeMode {
    Glide,  // they glide
    Snap,   // they are drawn at their places at once (a resize, a compose on input)
  };

  TableAnimator() = default;

  // Off finishes what is running (the host shows the table anew after it).
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }

  // The next Compose deals: every shown card flies from the stock (or, without one, from
  // below the middle of the table) to its place, the whole deal within kDealMs. A deal with
  // moves made already (a resumed game) is shown at once.
  // The cards of the deal before are gone: whatever ran for them stops without a frame.
  void ExpectDeal();

  // Composes the table as GameTable::Paint does and decides what glides. Cards being dragged
  // (`dragging`: the lifted cards follow the pointer) never glide. With a glide the bitmap
  // shows its first frame (and `resting`, when it is used, the table without the gliding
  // cards along their paths). Returns IsRunning().
  // With `area`, the table's bitmap is current outside it (at the table's size, with every
  // card placed as PlaceCards leaves it): only the area and the glides' paths are composed.
  // A deal, or hint or keyboard frames on the table, compose the whole table all the same.
  bool Compose(GameTable& table, Bitmap& resting, int64_t now, ComposeMode mode, bool dragging,
               const std::vector<Rect>* area = nullptr);

  // Places every card as GameTable::Paint would, drawing nothing.
  static void PlaceCards(GameTable& table);

  // Draws the frame at `now` into the table's bitmap and appends the changed rectangles to
  // `dirty`. The last frame of the glides draws every card at its place; the last frame of a
  // celebration appends the whole table, which the host composes anew (GameTable::Paint).
  // Returns IsRunning() after the frame.
  bool Step(GameTable& table, const Bitmap& resting, int64_t now, std::vector<Rect>& dirty);

  // Ends every glide and the celebration at once, as their last frame does (dirty areas
  // appended). Nothing when nothing runs.
  void Finish(GameTable& table, const Bitmap& resting, std::vector<Rect>& dirty);

  bool IsRunning() const { return !flights_.empty() || celebrating_; }
  bool IsCelebrating() const { return celebrating_; }

  // Remembers where every card is drawn now (the host's drag steps draw the lifted cards
  // themselves).
  void RecordDrawn(const GameTable& table);
  // As RecordDrawn, when only the cards at `indices` (GameTable::GetWrapperAt) have moved
  // since the last record.
  void RecordDrawnOf(const GameTable& table, const std::vector<int>& indices);

  // The place a card was last drawn at, by Compose, Step or RecordDrawn: for a gliding card its
  // place in the last frame. Nothing for a card never drawn.
  struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
  };
  std::optional<Point> DrawnAt(const CardWrapper* wrapper) const;

  // The cards of a won game leave the table one by one, the top cards of the piles in turn,
  // each jumping off its pile and bouncing along the bottom edge until it is gone, leaving a
  // trail. Finish, or the last card leaving, ends it. Glides still running end first.
  void Celebrate(GameTable& table, const Bitmap& resting, int64_t now, std::vector<Rect>& dirty);

 private:
  struct Drawn {
    const CardWrapper* wrapper = nullptr;
    int x = 0;
    int y = 0;
    bool moving = false;
    bool shown = false;
    int cell = -1;
  };
  struct Flight {
    CardWrapper* wrapper = nullptr;
    int index = 0;  // the wrapper's index in the table
    int fromX = 0;
    int fromY = 0;
    int x = 0;  // where the last frame drew it
    int y = 0;
    int64_t start = 0;
    int64_t duration = 0;
    bool dealt = false;   // not seen before its start: it still lies in the stock
    bool vanish = false;  // not seen after its end: a discard pile that hides its cards
    bool seen = false;    // the last frame drew it
  };
  struct Falling {
    CardWrapper* wrapper = nullptr;
    double x = 0;
    double y = 0;
    double vx = 0;  // pixels per millisecond
    double vy = 0;
    int64_t launch = 0;
    int64_t time = 0;  // the time its place was last computed for
    bool launched = false;
    bool gone = false;
  };

  // GameTable::Paint within `area` only.
  static void PaintArea(GameTable& table, const std::vector<Rect>& area);
  // The wrapper at `index` of the table when it is still `wrapper` (a deal replaces them all).
  void StartFlights(GameTable& table, int64_t now);
  void DealFlights(GameTable& table, int64_t now);
  // Restores each flight's last rectangle, draws the flights at `now`, ends the finished ones.
  void DrawFlights(GameTable& table, const Bitmap& resting, int64_t now, std::vector<Rect>& dirty);
  void StepCelebration(GameTable& table, int64_t now, std::vector<Rect>& dirty);
  void EndCelebration(GameTable& table, std::vector<Rect>& dirty);

  bool enabled_ = false;
  bool dealPending_ = false;
  bool celebrating_ = false;
  bool restoreByPaint_ = false;  // the glides restore what they leave by composing it anew
  int drawnWidth_ = 0;  // the table and card sizes the record was drawn at
  int drawnHeight_ = 0;
  int drawnCardWidth_ = 0;
  std::vector<Drawn> drawn_;      // by the table's wrapper index
  std::vector<Flight> flights_;   // in drawing order
  std::vector<Falling> falling_;  // in launch order
  std::minstd_rand random_{1};
};
