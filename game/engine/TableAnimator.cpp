/*
 * Animates card moves by comparing each card's place in the last recorded drawing (drawn_) with
 * the place the table gives it now. Compose places the cards, starts glides (StartFlights) or a
 * deal (DealFlights), paints the first frame and records drawn_ anew. Step then advances either
 * the glides (DrawFlights) or the celebration (StepCelebration) at a time the caller supplies, and
 * Finish jumps both to their last frame. Starting the celebration finishes the glides, and Compose
 * stops the celebration. Frames draw into the table's offscreen bitmap and append the rectangles
 * they change to the caller's dirty list.
 */
#include "TableAnimator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Card.h"
#include "CardGame.h"
#include "CardWrapper.h"
#include "GameTable.h"
#include "Rules.h"
#include "TableCell.h"

namespace {

// The celebration: cards leave one after another, this far apart at most, all of them
// launched within kLaunchAllMs.
constexpr int64_t kLaunchMs = 110;
constexpr int64_t kLaunchAllMs = 3000;
// A card that has not left the table after this long is taken off.
constexpr int64_t kMaxFallMs = 6000;
// The integration step of a falling card.
constexpr int64_t kFallStepMs = 5;
// Speeds in card widths (sideways) and card heights (upwards) per second, gravity in card
// heights per second squared, and the part of its speed a card keeps when it bounces.
constexpr double kMinSideSpeed = 2.5;
constexpr double kMaxSideSpeed = 5.0;
constexpr double kMaxUpSpeed = 2.5;
constexpr double kGravity = 9.0;
constexpr double kBounce = 0.7;

// Right and bottom are exclusive, which the strict comparisons of Intersects rely on.
Rect RectAt(int x, int y, const CardWrapper& w) {
  return Rect{x, y, x + w.GetWidth(), y + w.GetHeight()};
}

// Rectangles that only share an edge, such as {0,0,10,10} and {10,0,20,10}, do not intersect.
bool Intersects(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Ease-out: quick at first, settling into its place.
double Ease(double p) {
  // Cubic ease-out: p = 0.5 gives 1 - 0.125 = 0.875, so a card covers seven eighths of its way in
  // the first half of its time. p = 0 and p = 1 map to 0 and 1.
  const double q = 1.0 - p;
  return 1.0 - q * q * q;
}

// A wrapper without a cell, or with a cell not on the table, gives -1.
int CellIndexOf(const GameTable& table, const TableCell* cell) {
  for (int c = 0; c < table.GetCellCount(); ++c)
    if (&table.GetCell(c) == cell) return c;
  return -1;
}

model::PileRole RoleOf(const GameTable& table, int cell) {
  const CardGame* game = table.GetGame();
  const model::Rules* rules = game ? game->GetRules() : nullptr;
  // Without a game, rules or a valid cell index, and for an index past the rules' piles, the pile
  // counts as a column, so it is never treated as a foundation or a stock.
  if (!rules || cell < 0) return model::PileRole::Column;
  const auto piles = rules->Piles();
  return size_t(cell) < piles.size() ? piles[size_t(cell)].role : model::PileRole::Column;
}

}  // namespace

void TableAnimator::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Turning off drops every running animation without drawing a frame. Turning on starts nothing
  // until the next Compose.
  if (!enabled) {
    flights_.clear();
    falling_.clear();
    celebrating_ = false;
    dealPending_ = false;
  }
}

void TableAnimator::PlaceCards(GameTable& table) {
  // A one-pixel canvas: the cells place and show their cards as a paint does, and what they
  // draw is clipped away.
  Bitmap scratch(1, 1);
  Canvas canvas(scratch);
  for (int c = 0; c < table.GetCellCount(); ++c)
    table.GetCell(c).Paint(canvas, false, table.GetBackground());
  for (int c = 0; c < table.GetCellCount(); ++c)
    table.GetCell(c).Paint(canvas, true, table.GetBackground());
}

void TableAnimator::ExpectDeal() {
  dealPending_ = true;
  flights_.clear();
  falling_.clear();
  celebrating_ = false;
  // The previous deal's wrappers are replaced, so until the next RecordDrawn, DrawnAt finds no
  // card.
  drawn_.clear();
}

void TableAnimator::PaintArea(GameTable& table, const std::vector<Rect>& area) {
  const Rect whole{0, 0, table.GetWidth(), table.GetHeight()};
  for (const Rect& part : area) {
    // Each rectangle gets its own clipped canvas, so the whole-table fill and both paint passes
    // touch only that part. Overlapping parts are simply composed twice.
    Canvas canvas(table.GetOffscreen());
    canvas.SetClip(part);
    canvas.FillRect(whole, table.GetBackground(), kBlack);
    for (int c = 0; c < table.GetCellCount(); ++c)
      table.GetCell(c).Paint(canvas, false, table.GetBackground());
    for (int c = 0; c < table.GetCellCount(); ++c)
      table.GetCell(c).Paint(canvas, true, table.GetBackground());
  }
}

bool TableAnimator::Compose(GameTable& table, Bitmap& resting, int64_t now, ComposeMode mode,
                            bool dragging, const std::vector<Rect>* area) {
  // A change while cards glide: they start again from where they are seen now.
  flights_.clear();
  // A compose stops a running celebration without its last frame.
  if (celebrating_) {
    celebrating_ = false;
    falling_.clear();
  }
  // The pending deal is consumed here, so only one Compose deals.
  const bool deal = dealPending_;
  dealPending_ = false;
  // Old places are only comparable at the same table and card sizes. After a resize the cards
  // snap, unless a deal is pending, because a deal does not use the record.
  const bool sameSize = table.GetWidth() == drawnWidth_ && table.GetHeight() == drawnHeight_ &&
                        table.GetCardWidth() == drawnCardWidth_;
  if (enabled_ && mode == ComposeMode::Glide && table.GetWidth() > 0 && (deal || sameSize)) {
    PlaceCards(table);
    if (deal) {
      if (table.GetMoveCount() == 0 && !table.CanUndo()) DealFlights(table, now);
    } else {
      StartFlights(table, now);
    }
    if (dragging) {
      // Dragged cards follow the pointer, so their glides are dropped and the paint shows them at
      // their places.
      std::erase_if(flights_, [](const Flight& f) { return f.wrapper->IsMoving(); });
    }
  }
  const Bitmap& composed = std::as_const(table).GetOffscreen();
  // A partial compose also needs the offscreen bitmap to be at the table's size; otherwise the
  // whole table is painted.
  const bool partial = area && !deal && table.GetHint().empty() &&
                       !table.GetKeyboard().IsShown() && composed.GetWidth() == table.GetWidth() &&
                       composed.GetHeight() == table.GetHeight();
  // Each glide's path lies within the box around its two ends.
  std::vector<Rect> paths;
  const Rect whole{0, 0, table.GetWidth(), table.GetHeight()};
  for (const Flight& f : flights_) {
    const Rect from = RectAt(f.fromX, f.fromY, *f.wrapper);
    const Rect to = RectAt(f.wrapper->GetLeft(), f.wrapper->GetTop(), *f.wrapper);
    // The union of the start and end rectangles, clamped to the table. A card flying off the top
    // (y = -height) has its box cut at 0, and a box lying wholly outside is empty and skipped.
    const Rect box{std::max(whole.left, std::min(from.left, to.left)),
                   std::max(whole.top, std::min(from.top, to.top)),
                   std::min(whole.right, std::max(from.right, to.right)),
                   std::min(whole.bottom, std::max(from.bottom, to.bottom))};
    if (!box.IsEmpty()) paths.push_back(box);
  }
  // The area and the glide paths are composed together, so that wherever the gliding cards will
  // pass, the table is current without them.
  const auto paint = [&] {
    if (!partial) {
      table.Paint();
      return;
    }
    std::vector<Rect> parts = *area;
    parts.insert(parts.end(), paths.begin(), paths.end());
    PaintArea(table, parts);
  };
  if (flights_.empty()) {
    paint();
  } else {
    // The flag is set only for this paint, so the table is composed without the gliding cards and
    // each frame draws them itself.
    for (Flight& f : flights_) f.wrapper->AddFlags(wfGliding);
    paint();
    for (Flight& f : flights_) f.wrapper->ClearFlags(wfGliding);
    // Without frames on the table, the glides restore what they leave by composing it anew;
    // else from a copy into the layer's own memory (sharing the bitmap would make the first
    // draw below allocate and copy the whole table anew), made only along their paths.
    restoreByPaint_ = table.GetHint().empty() && !table.GetKeyboard().IsShown();
    if (!restoreByPaint_) {
      // The bitmap is resized only when the sizes differ. Its contents may be left unset, because
      // only the path boxes are copied in here and later read back by DrawFlights.
      if (resting.GetWidth() != composed.GetWidth() || resting.GetHeight() != composed.GetHeight())
        resting.ResizeForOverwrite(composed.GetWidth(), composed.GetHeight());
      Canvas copy(resting);
      for (const Rect& box : paths) copy.DrawPart(box.left, box.top, composed, box);
    }
    std::vector<Rect> ignored;
    // Draws the first frame over the composed table. Compose reports no rectangles, so this dirty
    // list is discarded.
    DrawFlights(table, resting, now, ignored);
  }
  // RecordDrawn stores every card at its final place. The loop below overwrites the gliding cards
  // with their first-frame places, so a later Compose glides them on from where they are seen.
  RecordDrawn(table);
  for (const Flight& f : flights_) {
    Drawn& d = drawn_[size_t(f.index)];
    d.x = f.x;
    d.y = f.y;
  }
  return IsRunning();
}

void TableAnimator::StartFlights(GameTable& table, int64_t now) {
  // At least 1, so the division below never divides by zero.
  const int cardWidth = std::max(1, table.GetCardWidth());
  // Cards going to foundations from different places (a game's automatic moves) go one group
  // after another, the lowest value first; everything else starts at once.
  std::map<std::pair<int, int>, std::vector<size_t>> foundationGroups;  // (from, to) -> flights
  bool othersMove = false;
  std::vector<int> sources;       // per flight, the cell it comes from
  std::vector<int> destinations;  // and the cell it goes to
  // Only wrappers still at the same index as in the record can glide. A different wrapper there
  // means the table's wrappers changed, and that card snaps.
  for (int i = 0; i < table.GetWrapperCount() && size_t(i) < drawn_.size(); ++i) {
    CardWrapper& w = table.GetWrapperAt(i);
    const Drawn& was = drawn_[size_t(i)];
    if (was.wrapper != &w) continue;
    // A card that is not shown glides only if it was shown before and is vanishing, either flagged
    // wfHidden or going into a hidden-style pile. Any other unshown card is skipped.
    const bool leaves =
        !w.IsShown() && w.GetCell() && w.GetCell()->GetStyle() == TableCell::kStyleHidden;
    const bool vanish = !w.IsShown() && (w.HasFlags(wfHidden) || leaves);
    if (!w.IsShown() && !(vanish && was.shown)) continue;
    // A card that leaves the table goes straight up from where it was.
    if (leaves) w.SetPosition(was.x, -w.GetHeight());
    if (was.x == w.GetLeft() && was.y == w.GetTop()) continue;
    const double distance = std::hypot(double(w.GetLeft() - was.x), double(w.GetTop() - was.y));
    // With a card width of 70, a distance of 350 pixels gives 350 * 40 / 70 = 200 ms, which lies
    // within 90..250. A 35-pixel move gives 20, which is raised to 90.
    int64_t duration =
        std::clamp(int64_t(distance * kGlideMsPerCard / cardWidth), kMinGlideMs, kMaxGlideMs);
    // Cards let go of at the end of a drag.
    if (was.moving && !w.IsMoving()) duration = std::min(duration, kMaxDropMs);
    // The flight starts, and is first drawn, where the card was last drawn. Each frame reads its
    // target from the wrapper.
    Flight flight{&w, i, was.x, was.y, was.x, was.y, now, duration};
    flight.vanish = vanish;
    flights_.push_back(flight);
    const int to = CellIndexOf(table, w.GetCell());
    sources.push_back(was.cell);
    destinations.push_back(to);
    // Flights onto a foundation are grouped by their (source cell, foundation) pair; any other
    // flight sets othersMove.
    if (RoleOf(table, to) == model::PileRole::Foundation) {
      foundationGroups[{was.cell, to}].push_back(flights_.size() - 1);
    } else {
      othersMove = true;
    }
  }
  // Drawn in the order the table draws them, so that where they end up overlapping, the upper
  // card lies on top as it will without them.
  std::vector<size_t> order(flights_.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return flights_[a].wrapper->GetZOrder() < flights_[b].wrapper->GetZOrder();
  });
  std::vector<Flight> sorted;
  std::vector<size_t> placeOf(flights_.size());
  for (size_t k = 0; k < order.size(); ++k) {
    // placeOf maps a flight's index before sorting to its index after, so the foundation groups,
    // which hold pre-sort indices, are renumbered. sources and destinations keep the pre-sort
    // order and are read through order.
    placeOf[order[k]] = k;
    sorted.push_back(flights_[order[k]]);
  }
  flights_ = std::move(sorted);
  for (auto& [key, members] : foundationGroups)
    for (size_t& k : members) k = placeOf[k];
  // One card from one pile onto each of several piles (a row dealt from the stock): one pile
  // after another, as a hand deals.
  const bool oneSource =
      std::all_of(sources.begin(), sources.end(), [&](int c) { return c == sources.front(); });
  // all_of is true on an empty range, but the size check below rejects an empty row.
  std::vector<int> targets = destinations;
  std::sort(targets.begin(), targets.end());
  // In the sorted targets, equal neighbours mean that two flights share a destination.
  const bool eachOnce = std::adjacent_find(targets.begin(), targets.end()) == targets.end();
  if (foundationGroups.empty() && oneSource && eachOnce && targets.size() >= kMinDealtRow) {
    // With 10 piles the step is min(30, 420 / 9 = 46) = 30 ms. kMinDealtRow ensures at least two
    // targets, so the divisor is never 0.
    const int64_t step = std::min(kRowStepMs, kMaxStaggerMs / int64_t(targets.size() - 1));
    for (size_t k = 0; k < order.size(); ++k) {
      const int to = destinations[order[k]];
      // The rank of its destination among the sorted targets sets the delay, so piles are dealt in
      // cell-index order.
      const auto rank = std::lower_bound(targets.begin(), targets.end(), to) - targets.begin();
      flights_[k].start = now + int64_t(rank) * step;
      flights_[k].dealt = true;  // the pile shows what lies under it until then
    }
    return;
  }
  // Staggering needs at least two groups. All non-foundation flights count as one group, which
  // starts first.
  if (foundationGroups.size() + (othersMove ? 1 : 0) < 2) return;
  std::vector<std::pair<int, std::vector<size_t>>> groups;  // (lowest value, flights)
  for (auto& [key, members] : foundationGroups) {
    // The group's lowest card value orders it. A wrapper without a card counts as 0 and goes
    // first.
    int lowest = 1 << 30;
    for (size_t k : members) {
      const Card* card = flights_[k].wrapper->GetCard();
      lowest = std::min(lowest, card ? int(card->GetValue()) : 0);
    }
    groups.emplace_back(lowest, std::move(members));
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // With three foundation groups and other moves, steps = 3 and step = min(70, 420 / 3 = 140) =
  // 70, so the others start at 0 and the groups at 70, 140 and 210 ms. Without other moves, steps
  // = 2 and the groups start at 0, 70 and 140 ms.
  const int64_t steps = int64_t(groups.size()) - (othersMove ? 0 : 1);
  const int64_t step = steps > 0 ? std::min(kStaggerMs, kMaxStaggerMs / steps) : 0;
  int64_t delay = othersMove ? step : 0;
  for (const auto& group : groups) {
    for (size_t k : group.second) flights_[k].start = now + delay;
    delay += step;
  }
}

void TableAnimator::DealFlights(GameTable& table, int64_t now) {
  // Without a stock cell, the cards come from just below the table's bottom edge, centred.
  int originX = (table.GetWidth() - table.GetCardWidth()) / 2;
  int originY = table.GetHeight();
  for (int c = 0; c < table.GetCellCount(); ++c) {
    if (RoleOf(table, c) == model::PileRole::Stock) {
      originX = table.GetCell(c).GetLeft();
      originY = table.GetCell(c).GetTop();
      break;
    }
  }
  struct Dealt {
    int row;
    int cell;
    int index;
  };
  std::vector<Dealt> order;
  for (int c = 0; c < table.GetCellCount(); ++c) {
    const TableCell& cell = table.GetCell(c);
    for (int k = 0; k < cell.GetCount(); ++k) {
      const CardWrapper* w = cell.GetWrapper(k);
      // Hidden cards do not fly, and neither does a card that already lies at the origin (still in
      // the stock).
      if (!w->IsShown() || (w->GetLeft() == originX && w->GetTop() == originY)) continue;
      // Linear search for the wrapper's index in the table.
      for (int i = 0; i < table.GetWrapperCount(); ++i) {
        if (&table.GetWrapperAt(i) == w) {
          order.push_back(Dealt{k, c, i});
          break;
        }
      }
    }
  }
  // Row by row, as a hand deals.
  std::stable_sort(order.begin(), order.end(), [](const Dealt& a, const Dealt& b) {
    return a.row != b.row ? a.row < b.row : a.cell < b.cell;
  });
  // The last card lands when the deal's time is up.
  const int64_t count = int64_t(order.size());
  // With 52 cards, spread = 500 - 180 = 320 and card k starts at k * 320 / 51 ms. The last card
  // starts at 320 and lands at 500, which is kDealMs. A single card starts at once.
  const int64_t spread = count > 1 ? kDealMs - kDealFlightMs : 0;
  for (int64_t k = 0; k < count; ++k) {
    CardWrapper& w = table.GetWrapperAt(order[size_t(k)].index);
    const int64_t start = now + (count > 1 ? k * spread / (count - 1) : 0);
    // Marked as dealt, so each card stays unseen until its start.
    flights_.push_back(Flight{&w, order[size_t(k)].index, originX, originY, originX, originY, start,
                              kDealFlightMs, true});
  }
  // Drawn in the order they land: a card dealt later lies over one dealt before.
  std::stable_sort(flights_.begin(), flights_.end(), [](const Flight& a, const Flight& b) {
    return a.wrapper->GetZOrder() < b.wrapper->GetZOrder();
  });
}

void TableAnimator::DrawFlights(GameTable& table, const Bitmap& resting, int64_t now,
                                std::vector<Rect>& dirty) {
  // A flight whose index no longer holds its wrapper is dropped without a frame.
  std::erase_if(flights_, [&](const Flight& f) {
    return f.index >= table.GetWrapperCount() || &table.GetWrapperAt(f.index) != f.wrapper;
  });
  struct Frame {
    Rect before;
    Rect after;
    bool moved;
    bool draw;
  };
  std::vector<Frame> frames(flights_.size());
  bool done = true;
  for (size_t k = 0; k < flights_.size(); ++k) {
    Flight& f = flights_[k];
    const int64_t elapsed = now - f.start;
    // A zero duration counts as finished. Before its start, elapsed is negative and p clamps to 0,
    // so the card stays at its starting place.
    double p = f.duration > 0 ? double(elapsed) / double(f.duration) : 1.0;
    p = std::clamp(p, 0.0, 1.0);
    if (p < 1.0) done = false;
    const double e = Ease(p);
    // At p = 1 the card is placed exactly at its target, without rounding. Going from x = 100 to
    // 300 at p = 0.5 gives 100 + round(200 * 0.875) = 275.
    const int x = p >= 1.0 ? f.wrapper->GetLeft()
                           : f.fromX + int(std::lround((f.wrapper->GetLeft() - f.fromX) * e));
    const int y = p >= 1.0 ? f.wrapper->GetTop()
                           : f.fromY + int(std::lround((f.wrapper->GetTop() - f.fromY) * e));
    // A dealt card is unseen before its start, and a vanishing card is unseen once it arrives.
    const bool seen = (!f.dealt || now >= f.start) && !(f.vanish && p >= 1.0);
    // before is where the last frame drew the card (empty if it was not drawn). moved also counts
    // a change of visibility.
    frames[k].before = f.seen ? RectAt(f.x, f.y, *f.wrapper) : Rect{};
    frames[k].after = seen ? RectAt(x, y, *f.wrapper) : Rect{};
    frames[k].moved = x != f.x || y != f.y || seen != f.seen;
    f.x = x;
    f.y = y;
    f.seen = seen;
  }
  Canvas canvas(table.GetOffscreen());
  std::vector<Rect> changed;
  std::vector<Rect> left;  // restored by composing them anew
  for (const Frame& fr : frames) {
    if (!fr.moved) continue;
    for (const Rect& r : {fr.before, fr.after}) {
      if (r.IsEmpty()) continue;
      changed.push_back(r);
      dirty.push_back(r);
    }
    if (fr.before.IsEmpty()) continue;
    // The rectangle is either queued to be composed anew, or copied back from resting, which holds
    // the table without the gliding cards along their paths.
    if (restoreByPaint_) {
      left.push_back(fr.before);
    } else {
      canvas.DrawPart(fr.before.left, fr.before.top, resting, fr.before);
    }
  }
  // Left areas are composed with the gliding cards flagged, so the paint leaves them out and the
  // loop below draws them on top.
  if (!left.empty()) {
    for (const Flight& f : flights_) f.wrapper->AddFlags(wfGliding);
    PaintArea(table, left);
    for (const Flight& f : flights_) f.wrapper->ClearFlags(wfGliding);
  }
  for (size_t k = 0; k < flights_.size(); ++k) {
    Frame& fr = frames[k];
    // A card that did not move is still redrawn when a restored or newly drawn rectangle overlaps
    // its place, since a restore may have painted over it. Flights are drawn in z-order, so upper
    // cards end on top.
    fr.draw = fr.moved || std::any_of(changed.begin(), changed.end(),
                                      [&](const Rect& r) { return Intersects(r, fr.after); });
    if (fr.draw && flights_[k].seen)
      flights_[k].wrapper->PaintTo(canvas, flights_[k].x, flights_[k].y);
  }
  // drawn_ follows each frame, so DrawnAt and a Compose made during the glide see the cards where
  // they are shown.
  for (const Flight& f : flights_) {
    if (size_t(f.index) < drawn_.size()) {
      drawn_[size_t(f.index)].x = f.x;
      drawn_[size_t(f.index)].y = f.y;
    }
  }
  // The flights end together, only once every one has reached p = 1, and this frame drew them at
  // their places.
  if (done) flights_.clear();
}

bool TableAnimator::Step(GameTable& table, const Bitmap& resting, int64_t now,
                         std::vector<Rect>& dirty) {
  if (celebrating_) {
    StepCelebration(table, now, dirty);
  } else if (!flights_.empty()) {
    DrawFlights(table, resting, now, dirty);
  }
  return IsRunning();
}

void TableAnimator::Finish(GameTable& table, const Bitmap& resting, std::vector<Rect>& dirty) {
  if (celebrating_) EndCelebration(table, dirty);
  if (flights_.empty()) return;
  int64_t end = 0;
  // Drawing at the latest end time brings every flight to p = 1 in this one frame.
  for (const Flight& f : flights_) end = std::max(end, f.start + f.duration);
  DrawFlights(table, resting, end, dirty);
}

void TableAnimator::RecordDrawn(const GameTable& table) {
  drawnWidth_ = table.GetWidth();
  drawnHeight_ = table.GetHeight();
  drawnCardWidth_ = table.GetCardWidth();
  // One entry per wrapper index, all of them overwritten.
  drawn_.resize(size_t(table.GetWrapperCount()));
  for (int i = 0; i < table.GetWrapperCount(); ++i) {
    const CardWrapper& w = table.GetWrapperAt(i);
    drawn_[size_t(i)] = Drawn{&w,           w.GetLeft(), w.GetTop(),
                              w.IsMoving(), w.IsShown(), CellIndexOf(table, w.GetCell())};
  }
}

void TableAnimator::RecordDrawnOf(const GameTable& table, const std::vector<int>& indices) {
  // A change of sizes or wrapper count, or a different wrapper at an index, falls back to a full
  // record. Otherwise only x and y are updated, while moving, shown and cell stay as last
  // recorded.
  if (drawn_.size() != size_t(table.GetWrapperCount()) || drawnWidth_ != table.GetWidth() ||
      drawnHeight_ != table.GetHeight() || drawnCardWidth_ != table.GetCardWidth()) {
    RecordDrawn(table);
    return;
  }
  for (const int i : indices) {
    const CardWrapper& w = table.GetWrapperAt(i);
    Drawn& d = drawn_[size_t(i)];
    if (d.wrapper != &w) {
      RecordDrawn(table);
      return;
    }
    d.x = w.GetLeft();
    d.y = w.GetTop();
  }
}

std::optional<TableAnimator::Point> TableAnimator::DrawnAt(const CardWrapper* wrapper) const {
  // Linear search; the first entry for the wrapper wins.
  for (const Drawn& d : drawn_)
    if (d.wrapper == wrapper) return Point{d.x, d.y};
  return std::nullopt;
}

void TableAnimator::Celebrate(GameTable& table, const Bitmap& resting, int64_t now,
                              std::vector<Rect>& dirty) {
  if (!enabled_ || table.GetWidth() <= 0) return;
  // Running glides finish first, so each card falls from its final place.
  Finish(table, resting, dirty);
  falling_.clear();
  // The top cards of the piles in turn, then the cards under them.
  std::vector<std::vector<CardWrapper*>> piles;
  size_t deepest = 0;
  for (int c = 0; c < table.GetCellCount(); ++c) {
    const TableCell& cell = table.GetCell(c);
    if (cell.GetStyle() == TableCell::kStyleHidden || cell.GetCount() == 0) continue;
    // Reversed, so level 0 is each pile's top card. Hidden-style piles and wfHidden cards do not
    // fall.
    std::vector<CardWrapper*> cards(cell.GetCards().rbegin(), cell.GetCards().rend());
    std::erase_if(cards, [](const CardWrapper* w) { return w->HasFlags(wfHidden); });
    deepest = std::max(deepest, cards.size());
    piles.push_back(std::move(cards));
  }
  std::vector<CardWrapper*> order;
  // With piles of 3 and 1 cards, the order is the first pile's top, the second pile's card, then
  // the first pile's second and third cards.
  for (size_t level = 0; level < deepest; ++level)
    for (const auto& pile : piles)
      if (level < pile.size()) order.push_back(pile[level]);
  if (order.empty()) return;
  // With 52 cards the interval is min(110, 3000 / 52 = 57) = 57 ms, so the last card launches at
  // 51 * 57 = 2907 ms.
  const int64_t interval = std::min(kLaunchMs, kLaunchAllMs / int64_t(order.size()));
  const double width = table.GetCardWidth();
  const double height = table.GetCardHeight();
  std::uniform_real_distribution<double> side(kMinSideSpeed, kMaxSideSpeed);
  std::uniform_real_distribution<double> up(0.0, kMaxUpSpeed);
  for (size_t k = 0; k < order.size(); ++k) {
    CardWrapper* w = order[k];
    Falling f;
    f.wrapper = w;
    f.x = w->GetLeft();
    f.y = w->GetTop();
    // Speeds are converted from card sizes per second to pixels per millisecond, and vy is
    // negative, which is upwards. random_ has a fixed seed, so an animator's celebrations repeat
    // the same sequence.
    const double sign = (random_() & 1) ? 1.0 : -1.0;
    f.vx = sign * side(random_) * width / 1000.0;
    f.vy = -up(random_) * height / 1000.0;
    f.launch = now + int64_t(k) * interval;
    falling_.push_back(f);
  }
  celebrating_ = true;
}

void TableAnimator::StepCelebration(GameTable& table, int64_t now, std::vector<Rect>& dirty) {
  Canvas canvas(table.GetOffscreen());
  // With a card height of 100, the gravity is 9 * 100 / 1e6 = 0.0009 pixels per ms squared.
  const double gravity = kGravity * table.GetCardHeight() / 1e6;  // pixels per ms squared
  // The card's top at which its bottom touches the table's bottom edge.
  const double floor = table.GetHeight() - table.GetCardHeight();
  bool running = false;
  for (Falling& f : falling_) {
    if (f.gone) continue;
    // The celebration keeps running while any card is not yet gone, including cards not yet
    // launched.
    running = true;
    if (now < f.launch) continue;
    CardWrapper& w = *f.wrapper;
    // At launch, what lies under the card is painted once. The card's own earlier images are never
    // erased, which leaves the trail.
    if (!f.launched) {
      f.launched = true;
      f.time = f.launch;
      // What the card leaves behind: the card under it, or its empty pile.
      const TableCell* cell = w.GetCell();
      const int index = cell ? cell->IndexOf(&w) : -1;
      if (index > 0) {
        const CardWrapper* below = cell->GetWrapper(index - 1);
        below->PaintTo(canvas, below->GetLeft(), below->GetTop());
        dirty.push_back(RectAt(below->GetLeft(), below->GetTop(), *below));
      } else if (cell && cell->GetStyle() == TableCell::kStyleFramed) {
        const Rect frame{cell->GetLeft(), cell->GetTop(), cell->GetLeft() + cell->GetWidth(),
                         cell->GetTop() + cell->GetHeight()};
        canvas.FillRect(frame, table.GetBackground(), kBlack);
        if (cell->GetPlaceholder()) cell->GetPlaceholder()->PaintTo(canvas, frame.left, frame.top);
        dirty.push_back(frame);
      }
    }
    // Fixed 5 ms steps from the launch time keep the motion independent of the frame rate. A
    // remainder under 5 ms waits for the next frame.
    while (f.time + kFallStepMs <= now) {
      f.time += kFallStepMs;
      f.vy += gravity * kFallStepMs;
      f.x += f.vx * kFallStepMs;
      f.y += f.vy * kFallStepMs;
      if (f.y > floor) {
        // The overshoot is mirrored and scaled: with floor 500 and y = 510, y becomes 500 - 7 =
        // 493, and vy reverses at 70 percent.
        f.y = floor - (f.y - floor) * kBounce;
        f.vy = -f.vy * kBounce;
      }
    }
    // A card is gone once it passes either side edge, or after kMaxFallMs, so a card bouncing in
    // place still ends.
    if (f.x >= table.GetWidth() || f.x + w.GetWidth() <= 0 || now - f.launch > kMaxFallMs) {
      f.gone = true;
      continue;
    }
    const int x = int(std::lround(f.x));
    const int y = int(std::lround(f.y));
    w.PaintTo(canvas, x, y);
    dirty.push_back(RectAt(x, y, w));
  }
  if (!running) EndCelebration(table, dirty);
}

void TableAnimator::EndCelebration(GameTable& table, std::vector<Rect>& dirty) {
  celebrating_ = false;
  falling_.clear();
  // The full paint replaces the trails, and the new record makes the next Compose compare from the
  // cards' places rather than from where they fell.
  table.Paint();
  RecordDrawn(table);
  dirty.push_back(Rect{0, 0, table.GetWidth(), table.GetHeight()});
}
