// The table's animations, driven by a clock the tests hold (TableAnimator), and the drag's
// choice of the pile to highlight (CardGame::DropTargetCell).

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Diplomat.h"
#include "FreeCell.h"
#include "Klondike.h"
#include "MonteCarlo.h"
#include "Position.h"
#include "Pyramid.h"
#include "Spider.h"
#include "TableAnimator.h"

namespace {

// Evaluated at static initialisation, so the temporary settings folder is in place before any test
// makes a QSettings.
const bool kSettingsReady = testkit::UseTemporarySettings();

using K = Klondike;
using Point = TableAnimator::Point;

// The card's place in the layout, which DrawnAt should reach when its glide ends.
Point PlaceOf(const CardWrapper& w) { return Point{w.GetLeft(), w.GetTop()}; }

class KlondikeAnimation : public position::GameFixture<Klondike> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Animations are switched on for every test; the switch-off case turns them off itself.
    animator.SetEnabled(true);
  }
  // Lays the piles and lets the animator see them as drawn.
  void LayShown(std::initializer_list<position::Pile> piles) {
    Lay(piles);
    animator.RecordDrawn(table);
  }
  // The tests read the result as whether a glide started.
  bool Compose(int64_t now) {
    return animator.Compose(table, resting, now, TableAnimator::ComposeMode::Glide, false);
  }
  // Advances the animation to time now and adds the repainted rectangles to dirty. It returns
  // false once nothing moves any more.
  bool Step(int64_t now) { return animator.Step(table, resting, now, dirty); }
  // Whether the table's bitmap shows what a full compose shows.
  bool ShowsTheTable() {
    const Bitmap shown = table.GetOffscreen();
    table.Paint();
    return shown == table.GetOffscreen();
  }
  // (-1, -1) stands for the animator holding no drawn place for the card.
  Point DrawnAt(const CardWrapper& w) { return animator.DrawnAt(&w).value_or(Point{-1, -1}); }

  TableAnimator animator;
  Bitmap resting;
  std::vector<Rect> dirty;
};

TEST_F(KlondikeAnimation, ADoubleClickedCardGlidesToItsFoundationWithTheClock) {
  LayShown({{2, "#5C AH"}});
  CardWrapper& ace = Top(2);
  const Point from = PlaceOf(ace);
  position::DoubleClickOn(table, ace);
  ASSERT_EQ(Pile(K::kFirstFoundation), "AH");
  const Point to = PlaceOf(ace);

  // Frame times are absolute; 1000 is only the start.
  ASSERT_TRUE(Compose(1000));
  EXPECT_EQ(DrawnAt(ace), from) << "the first frame shows it where it was";
  // Halfway through the shortest glide, the ace must be strictly between its old and new x.
  ASSERT_TRUE(Step(1000 + TableAnimator::kMinGlideMs / 2));
  const Point mid = DrawnAt(ace);
  EXPECT_NE(mid, from);
  EXPECT_NE(mid, to);
  EXPECT_GT(mid.x, std::min(from.x, to.x));
  EXPECT_LT(mid.x, std::max(from.x, to.x));
  // The frame shows again where the card was and where it is now.
  const Rect before{from.x, from.y, from.x + ace.GetWidth(), from.y + ace.GetHeight()};
  bool beforeShown = false;
  // The rectangle of the old place has to be repainted, or the card would stay visible there.
  for (const Rect& r : dirty) beforeShown |= r == before;
  EXPECT_TRUE(beforeShown);

  // By the longest glide the ace is home, and the frame equals a full paint.
  EXPECT_FALSE(Step(1000 + TableAnimator::kMaxGlideMs)) << "done within the longest glide";
  EXPECT_EQ(DrawnAt(ace), to);
  EXPECT_TRUE(ShowsTheTable());
}

// Each frame restores what the gliding card leaves, composed anew or (with a hint's frames on
// the table) from the resting layer: the table as a full compose without the card, and the
// card where the frame draws it.
TEST_F(KlondikeAnimation, EveryFrameIsTheTableWithTheGlidingCardWhereItIs) {
  // The second pass puts a hint's frames on the table, which makes the animator work from its
  // resting layer.
  for (const bool hint : {false, true}) {
    SCOPED_TRACE(hint ? "a hint shown" : "no frames");
    LayShown({{2, "#5C AH"}, {5, "9S 8H 7C"}});
    CardWrapper& ace = Top(2);
    position::DoubleClickOn(table, ace);
    ASSERT_EQ(Pile(K::kFirstFoundation), "AH");
    if (hint) table.ShowHint({{5, 1}});
    ASSERT_TRUE(Compose(1000));
    // Frames every 30 ms until Step ends the glide; the finished frame is checked by ShowsTheTable
    // afterwards.
    for (int64_t t = 1000; Step(t); t += 30) {
      const Bitmap shown = table.GetOffscreen();
      // With wfGliding set, Paint draws the table as a full compose without the ace. Painting the
      // ace at DrawnAt then gives the reference frame.
      ace.AddFlags(wfGliding);
      table.Paint();
      ace.ClearFlags(wfGliding);
      Canvas canvas(table.GetOffscreen());
      ace.PaintTo(canvas, DrawnAt(ace).x, DrawnAt(ace).y);
      ASSERT_TRUE(shown == table.GetOffscreen()) << "at " << t;
      // Puts the animator's frame back, so the next Step goes on from its own picture and not from
      // the reference.
      table.GetOffscreen() = shown;
    }
    EXPECT_TRUE(ShowsTheTable());
  }
}

TEST_F(KlondikeAnimation, ARefusedDropGlidesBackWithinItsLimit) {
  LayShown({{2, "#5C 3H"}, {3, "9S"}});
  CardWrapper& three = Top(2);
  const Point home = PlaceOf(three);
  auto [x, y] = position::Grip(three);
  table.MousePress(x, y, testkit::Button::Left);
  table.MouseMove(x + 60, y + 30);
  table.MouseMove(x + 120, y + 60);
  // The card is recorded at the place the drag left it, which is where the glide back starts.
  animator.RecordDrawn(table);  // as the window's drag step draws it
  const Point dropped = PlaceOf(three);
  table.MouseRelease(x + 120, y + 60, testkit::Button::Left);
  ASSERT_EQ(Pile(2), "#5C 3H") << "the drop is refused";

  ASSERT_TRUE(Compose(0));
  EXPECT_EQ(DrawnAt(three), dropped);
  EXPECT_TRUE(Step(TableAnimator::kMinGlideMs / 2));
  EXPECT_NE(DrawnAt(three), dropped);
  EXPECT_NE(DrawnAt(three), home);
  // The glide back ends within kMaxDropMs.
  EXPECT_FALSE(Step(TableAnimator::kMaxDropMs));
  EXPECT_EQ(DrawnAt(three), home);
  EXPECT_TRUE(ShowsTheTable());
}

TEST_F(KlondikeAnimation, FinishPutsEveryCardAtItsPlaceAtOnce) {
  LayShown({{2, "#5C AH"}, {4, "AS"}});
  position::DoubleClickOn(table, Top(2));
  position::DoubleClickOn(table, Top(4));
  ASSERT_TRUE(Compose(0));
  ASSERT_TRUE(Step(10));
  // Finish ends both glides at once, mid-flight, and puts every card at its place.
  animator.Finish(table, resting, dirty);
  EXPECT_FALSE(animator.IsRunning());
  EXPECT_EQ(DrawnAt(Top(K::kFirstFoundation)), PlaceOf(Top(K::kFirstFoundation)));
  EXPECT_EQ(DrawnAt(Top(K::kFirstFoundation + 1)), PlaceOf(Top(K::kFirstFoundation + 1)));
  EXPECT_TRUE(ShowsTheTable());
}

TEST_F(KlondikeAnimation, SwitchedOffOrSnappedNothingGlides) {
  struct Case {
    const char* name;
    bool enabled;
    TableAnimator::ComposeMode mode;
  };
  const Case cases[] = {
      {"animations off", false, TableAnimator::ComposeMode::Glide},
      {"a compose on input", true, TableAnimator::ComposeMode::Snap},
  };
  // Each case lays the pile anew, so both start from the same drawn table.
  for (const Case& k : cases) {
    animator.SetEnabled(k.enabled);
    LayShown({{2, "#5C AH"}});
    position::DoubleClickOn(table, Top(2));
    EXPECT_FALSE(animator.Compose(table, resting, 0, k.mode, false)) << k.name;
    EXPECT_EQ(DrawnAt(Top(K::kFirstFoundation)), PlaceOf(Top(K::kFirstFoundation))) << k.name;
    EXPECT_TRUE(ShowsTheTable()) << k.name;
  }
}

TEST_F(KlondikeAnimation, NewCardSizeIsShownAtOnce) {
  LayShown({{2, "#5C AH"}});
  // After the card size changes, Compose shows the table at once instead of starting a glide.
  table.ResizeCards(kW * 2, kH * 2);
  EXPECT_FALSE(Compose(0));
}

TEST_F(KlondikeAnimation, TheDealFliesFromTheStockWithinHalfASecond) {
  // ExpectDeal is called before NewGame so that the compose after it flies the dealt columns from
  // the stock.
  animator.ExpectDeal();
  game.NewGame();
  ASSERT_TRUE(Compose(0));
  // Every column card must start from the place of the stock's top card.
  const Point stock = PlaceOf(Top(K::kStock));
  int flying = 0;
  for (int c = K::kFirstColumn; c <= K::kLastColumn; ++c) {
    for (const CardWrapper* w : Cell(c).GetCards()) {
      EXPECT_EQ(DrawnAt(*w), stock) << "column " << c;
      ++flying;
    }
  }
  EXPECT_EQ(flying, 28);
  // One millisecond before kDealMs the deal still runs; at kDealMs it is over.
  EXPECT_TRUE(Step(TableAnimator::kDealMs - 1));
  EXPECT_FALSE(Step(TableAnimator::kDealMs));
  for (int c = K::kFirstColumn; c <= K::kLastColumn; ++c)
    for (const CardWrapper* w : Cell(c).GetCards()) EXPECT_EQ(DrawnAt(*w), PlaceOf(*w));
  EXPECT_TRUE(ShowsTheTable());

  // A deal with moves made already (a resumed game) is shown as it lies.
  position::ClickOn(table, Top(K::kStock));
  animator.ExpectDeal();
  EXPECT_FALSE(Compose(1000));
}

TEST_F(KlondikeAnimation, CardsToTheFoundationsFromSeveralPilesGoOneAfterAnother) {
  // A position that puts two cards of different piles onto a foundation at once (as a game's
  // automatic moves do): they leave in turn, the lower first.
  Lay({{2, "#5C"}, {4, "#6C"}, {K::kFirstFoundation, "AH 2H"}});
  // both is the position with the two cards already on the foundation. It is laid first, then the
  // start is laid and shown, and RestorePosition jumps to both in one change.
  const model::Position both = game.GetPosition();
  LayShown({{2, "#5C AH"}, {4, "#6C 2H"}});
  CardWrapper& ace = Top(2);
  CardWrapper& two = Top(4);
  const Point twoFrom = PlaceOf(two);
  game.RestorePosition(both);
  table.Paint();
  ASSERT_TRUE(Compose(0));
  // Halfway through the first stagger, the ace has left and the two still sits where it started.
  ASSERT_TRUE(Step(TableAnimator::kStaggerMs / 2));
  EXPECT_NE(DrawnAt(ace), PlaceOf(ace)) << "the ace is on its way";
  EXPECT_EQ(DrawnAt(two), twoFrom) << "the two waits for it";
  // The two leaves at most kMaxStaggerMs late and glides at most kMaxGlideMs.
  EXPECT_FALSE(Step(TableAnimator::kMaxStaggerMs + TableAnimator::kMaxGlideMs));
  EXPECT_EQ(DrawnAt(two), PlaceOf(two));
}

TEST_F(KlondikeAnimation, AWonGameCascadesOffTheTableAndEnds) {
  LayShown({{K::kFirstFoundation, "AH 2H"}, {K::kFirstFoundation + 1, "AS"}});
  animator.Celebrate(table, resting, 0, dirty);
  ASSERT_TRUE(animator.IsCelebrating());
  dirty.clear();
  // The first card leaves at once; the loop then steps 16 ms frames and stops at 20 s even if the
  // cascade never ends.
  Step(1);
  EXPECT_FALSE(dirty.empty()) << "the first card leaves at once";
  int64_t now = 1;
  while (animator.IsRunning() && now < 20000) Step(now += 16);
  EXPECT_FALSE(animator.IsRunning()) << "every card leaves the table in time";
  EXPECT_TRUE(ShowsTheTable()) << "the last frame shows the table as it is";
}

class PyramidAnimation : public position::GameFixture<Pyramid> {};

TEST_F(PyramidAnimation, ARemovedCardFliesOffTheTopAndVanishes) {
  Lay({{Pyramid::kFirstBottomRow, "KS"}});
  TableAnimator animator;
  animator.SetEnabled(true);
  animator.RecordDrawn(table);
  Bitmap resting;
  std::vector<Rect> dirty;
  CardWrapper& king = Top(Pyramid::kFirstBottomRow);
  const Point from = PlaceOf(king);
  // The click removes the king to the removed cell, where it is not shown, and the glide must
  // still draw it.
  position::ClickOn(table, king);
  ASSERT_EQ(Cell(Pyramid::kRemoved).IndexOf(&king), 0);
  ASSERT_FALSE(king.IsShown()) << "removed cards are never shown";
  ASSERT_TRUE(animator.Compose(table, resting, 0, TableAnimator::ComposeMode::Glide, false));
  EXPECT_EQ(animator.DrawnAt(&king), from);
  animator.Step(table, resting, TableAnimator::kMinGlideMs / 2, dirty);
  const auto mid = animator.DrawnAt(&king);
  ASSERT_TRUE(mid.has_value());
  // The king rises straight up: same x, smaller y.
  EXPECT_EQ(mid->x, from.x);
  EXPECT_LT(mid->y, from.y) << "on its way up";
  // Once the glide ends, the king is gone from the frame as well.
  EXPECT_FALSE(animator.Step(table, resting, TableAnimator::kMaxGlideMs, dirty));
  const Bitmap shown = table.GetOffscreen();
  table.Paint();
  EXPECT_TRUE(shown == table.GetOffscreen()) << "gone at the end";
}

class SpiderAnimation : public position::GameFixture<Spider> {};

TEST_F(SpiderAnimation, ARowFromTheStockIsDealtColumnAfterColumn) {
  TableAnimator animator;
  animator.SetEnabled(true);
  animator.RecordDrawn(table);
  Bitmap resting;
  std::vector<Rect> dirty;
  position::ClickOn(table, Top(Spider::kStock));
  CardWrapper& first = Top(Spider::kFirstColumn);
  CardWrapper& last = Top(Spider::kLastColumn);
  // Read after the click but before the compose: the last card's recorded drawn place is still the
  // stock where it lay.
  const auto stock = animator.DrawnAt(&last);
  ASSERT_TRUE(animator.Compose(table, resting, 0, TableAnimator::ComposeMode::Glide, false));
  // After one row step, only the first column's card has left the stock.
  animator.Step(table, resting, TableAnimator::kRowStepMs, dirty);
  EXPECT_NE(animator.DrawnAt(&first), stock) << "the first column's card is on its way";
  EXPECT_EQ(animator.DrawnAt(&last), stock) << "the last column's card waits in the stock";
  EXPECT_FALSE(animator.Step(table, resting,
                             TableAnimator::kMaxStaggerMs + TableAnimator::kMaxGlideMs, dirty));
  EXPECT_EQ(animator.DrawnAt(&last), PlaceOf(last));
}

// Whatever a move does in any game, the last frame of its glides (reached by the clock or by
// Finish) shows exactly the table a full compose shows, and so does a frame in between once
// finished: seeded deals played by random legal moves of the model.
template <class G>
class AnimatedPlay : public position::GameFixture<G> {};

using AllGames = ::testing::Types<Klondike, FreeCell, Spider, MonteCarlo, Pyramid, Diplomat>;
TYPED_TEST_SUITE(AnimatedPlay, AllGames);

TYPED_TEST(AnimatedPlay, TheLastFrameIsTheTable) {
  GameTable& table = this->table;
  CardGame& game = this->game;
  const model::Rules& rules = *game.GetRules();
  TableAnimator animator;
  animator.SetEnabled(true);
  Bitmap resting;
  std::vector<Rect> dirty;
  // A fixed seed keeps the random moves the same on every run.
  std::mt19937 random(5);
  std::vector<model::Move> legal;
  int64_t now = 0;
  int glides = 0;
  for (uint32_t deal : {1u, 2u, 3u}) {
    table.SetNextDealNumber(deal);
    animator.ExpectDeal();
    game.NewGame();
    // The deal's own animation is run to its end, so the first move starts from a resting table.
    animator.Compose(table, resting, now, TableAnimator::ComposeMode::Glide, false);
    while (animator.Step(table, resting, now += 16, dirty)) {
    }
    for (int step = 0; step < 80; ++step) {
      // Plays up to 80 random legal moves per deal and stops early when the model has none.
      rules.LegalMoves(game.GetPosition(), legal);
      if (legal.empty()) break;
      const model::Move move = legal[random() % legal.size()];
      ASSERT_TRUE(game.MakeMove(move));
      // A true result counts as one glide; at least one is needed for the test to mean anything.
      glides += animator.Compose(table, resting, now, TableAnimator::ComposeMode::Glide, false);
      animator.Step(table, resting, now += 16, dirty);
      // Even steps end the glides with Finish, odd steps run them out on the clock. After either,
      // the frame must equal a full paint.
      if (step % 2 == 0) {
        animator.Finish(table, resting, dirty);
      } else {
        while (animator.Step(table, resting, now += 16, dirty)) {
        }
      }
      const Bitmap shown = table.GetOffscreen();
      table.Paint();
      ASSERT_TRUE(shown == table.GetOffscreen())
          << "deal " << deal << " step " << step << " move kind " << int(move.kind);
    }
  }
  EXPECT_GT(glides, 0);
}

// While cards are dragged over a pile, the pile is highlighted exactly when a release there
// makes the move onto it: every lifted top card of seeded deals, over every pile.
template <class G>
class HighlightAgreesWithDrop : public position::GameFixture<G> {};

using DragGames = ::testing::Types<Klondike, FreeCell, Spider, Diplomat>;
TYPED_TEST_SUITE(HighlightAgreesWithDrop, DragGames);

TYPED_TEST(HighlightAgreesWithDrop, OverEveryPile) {
  GameTable& table = this->table;
  CardGame& game = this->game;
  int highlighted = 0;
  for (uint32_t deal : {1u, 2u}) {
    table.SetNextDealNumber(deal);
    game.NewGame();
    table.Paint();
    for (int from = 0; from < table.GetCellCount(); ++from) {
      for (int to = 0; to < table.GetCellCount(); ++to) {
        // Skips moving a pile onto itself and skips empty piles; a top card that is not shown is
        // skipped below.
        if (from == to || table.GetCell(from).GetCount() == 0) continue;
        const CardWrapper& top = *table.GetCell(from).GetWrapper(-1);
        if (!top.IsShown()) continue;
        auto [x, y] = position::Grip(top);
        table.MousePress(x, y, testkit::Button::Left);
        // Some cards cannot be lifted. The press is released and the pair skipped.
        if (game.CollectMoving().empty()) {
          table.MouseRelease(x, y, testkit::Button::Left);
          table.Paint();
          continue;
        }
        // The lifted card is moved so that its top-left lands on the top-left of the target pile's
        // target rectangle.
        const InclusiveRect target = table.GetCell(to).GetTargetRect();
        const int dx = target.left - top.GetLeft();
        const int dy = target.top - top.GetTop();
        table.MouseMove(x + dx, y + dy);
        const int highlight = game.DropTargetCell();
        const model::Position before = game.GetPosition();
        table.MouseRelease(x + dx, y + dy, testkit::Button::Left);
        table.Paint();
        // The position changes only when the drop made the move, and the highlight must then name
        // that pile; otherwise it must be -1.
        const bool moved = !(game.GetPosition() == before);
        EXPECT_EQ(highlight, moved ? to : -1)
            << "deal " << deal << " from " << from << " to " << to;
        if (moved) {
          ++highlighted;
          // Undo restores the deal, so the next pair starts from the same position.
          table.Undo();
          table.Paint();
        }
      }
    }
  }
  EXPECT_GT(highlighted, 0) << "some drop was taken";
}

}  // namespace
