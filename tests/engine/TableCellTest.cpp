/*
 * Tests TableCell, a pile holding CardWrapper pointers with a position, size, style, fan offset
 * and optional placeholder. The fixture paints a test deck at 68 by 100 and owns every wrapper it
 * makes, so cells hold only pointers and wrappers stay checkable after a cell drops them. Tests
 * cover indexed access, moving wrappers between cells, hit testing and overlap percentages. They
 * also cover Paint, whose first pass draws the frame and the resting cards and places them, and
 * whose second pass draws the cards marked as moving. Pixel checks compare against testkit colours
 * to tell which face or placeholder was drawn.
 */
#include "TableCell.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"
#include "CardWrapper.h"
#include "TestSupport.h"

namespace {

// The card size most tests set, unlike a new cell's default of 176 by 260.
constexpr int kW = 68;
constexpr int kH = 100;

class Cells : public ::testing::Test {
 protected:
  void SetUp() override { testkit::PaintTestDeck(deck, kW, kH); }

  // A face-up wrapper of face `i`, at card size.
  CardWrapper* Make(int i) {
    // The wrapper is kept in owned, so it lives until the test ends whatever the cells do with
    // their pointers.
    auto w = std::make_unique<CardWrapper>();
    w->SetCard(deck.GetCard(i));
    w->SetBack(&deck.GetBack());
    w->SetSize(kW, kH);
    w->SetFrontUp(true);
    owned.push_back(std::move(w));
    return owned.back().get();
  }
  void Fill(TableCell& cell, int count) {
    // Faces are added in order, so index i of the cell holds face i.
    for (int i = 0; i < count; ++i) cell.AddCard(Make(i));
  }

  Deck deck;
  std::vector<std::unique_ptr<CardWrapper>> owned;
};

TEST_F(Cells, NewCellDefaults) {
  TableCell c;
  EXPECT_EQ(c.GetStyle(), TableCell::kStyleFramed);
  EXPECT_EQ(c.GetPlaceholder(), nullptr);
  EXPECT_EQ(c.GetLeft(), 0);
  EXPECT_EQ(c.GetTop(), 0);
  EXPECT_FALSE(c.IsFanned());
  EXPECT_EQ(c.GetWidth(), 176);
  EXPECT_EQ(c.GetHeight(), 260);
  EXPECT_EQ(c.GetCount(), 0);
}

TEST_F(Cells, IndexedAccessGivesNoneOutsideThePile) {
  TableCell c;
  // Index -1 means the top card, and on an empty cell it gives null, as RemoveTop does. With three
  // cards, -1 is index 2, while -2 and 3 are both out of range.
  EXPECT_EQ(c.GetWrapper(-1), nullptr);
  EXPECT_EQ(c.GetCard(-1), nullptr);
  EXPECT_EQ(c.RemoveTop(), nullptr);
  Fill(c, 3);
  EXPECT_EQ(c.GetWrapper(-1), c.GetWrapper(2));
  EXPECT_EQ(c.GetCard(-1), deck.GetCard(2));
  EXPECT_EQ(c.GetWrapper(3), nullptr);
  EXPECT_EQ(c.GetWrapper(-2), nullptr);
  EXPECT_EQ(c.GetCard(3), nullptr);
}

TEST_F(Cells, AddCardMovesBetweenCellsAndToTheTop) {
  TableCell a;
  TableCell b;
  Fill(a, 3);
  CardWrapper* bottom = a.GetWrapper(0);
  CardWrapper* middle = a.GetWrapper(1);

  // Adding a card that belongs to another cell takes it out of that cell: a drops to 2, and the
  // wrapper now names b.
  b.AddCard(middle);
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(b.GetCount(), 1);
  EXPECT_EQ(middle->GetCell(), &b);
  EXPECT_EQ(a.IndexOf(middle), -1);

  a.AddCard(bottom);  // its own bottom card becomes the top
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(a.GetWrapper(-1), bottom);
  EXPECT_GT(bottom->GetZOrder(), middle->GetZOrder()) << "the last added lies in front";

  // RemoveTop keeps the cell reference; a later AddCard elsewhere simply goes on.
  CardWrapper* top = a.RemoveTop();
  // RemoveTop takes the card off the list but keeps a as the wrapper's cell; adding it to b then
  // leaves a's count at 1.
  EXPECT_EQ(top->GetCell(), &a);
  b.AddCard(top);
  EXPECT_EQ(a.GetCount(), 1);
  EXPECT_EQ(b.GetCount(), 2);

  b.RemoveCard(bottom);
  b.RemoveCard(bottom);  // not there any more: nothing happens
  EXPECT_EQ(b.GetCount(), 1);
}

TEST_F(Cells, SetStyleEmptiesTheListButLeavesTheWrappers) {
  TableCell c;
  Fill(c, 2);
  CardWrapper* w = c.GetWrapper(0);
  // The style change drops every card from the list, yet the wrappers still name c as their cell.
  c.SetStyle(TableCell::kStyleCardsOnly);
  EXPECT_EQ(c.GetCount(), 0);
  EXPECT_EQ(w->GetCell(), &c);
}

TEST_F(Cells, ContainsOnlyForStyleOneInsideTheFrame) {
  struct Case {
    uint8_t style;
    int x, y;
    bool expected;
  };
  // At (100, 50) with size 68 by 100, the cell covers x 100 to 167 and y 50 to 149. So 168, 150
  // and 99 fall just outside. Styles 2 and 0 contain no point, even one inside the frame.
  const Case cases[] = {
      {1, 100, 50, true},  {1, 167, 149, true}, {1, 168, 50, false}, {1, 100, 150, false},
      {1, 99, 50, false},  {2, 120, 80, false}, {0, 120, 80, false},
  };
  for (const Case& k : cases) {
    TableCell c;
    c.SetSize(kW, kH);
    c.SetStyle(k.style);
    c.SetPosition(100, 50);
    EXPECT_EQ(c.Contains(k.x, k.y), k.expected) << int(k.style) << " " << k.x << "," << k.y;
  }
}

TEST_F(Cells, OverlapOfTheTargetRectangle) {
  struct Case {
    const char* name;
    InclusiveRect rect;
    int32_t expected;
  };
  // An empty 88 x 130 cell at (0, 0): target (0, 0, 87, 129).
  const Case cases[] = {
      {"own frame", {0, 0, 87, 129}, 100},
      {"left edge on the inclusive right edge", {87, 0, 174, 129}, 0},
      {"just past the right edge", {88, 0, 175, 129}, 0},
      {"shifted right by 44", {44, 0, 131, 129}, 49},
      {"shifted down by half", {0, 65, 87, 194}, 49},
      {"covers it all and more", {-50, -50, 300, 300}, 100},
      {"far left", {-500, 0, -413, 129}, 0},
      {"quarter corner", {44, 65, 131, 194}, 24},
  };
  // The expected values are (right − left) products: shifted right by 44 gives 43 × 129 of 87 ×
  // 129, 49.4 %, so 49. The quarter gives 43 × 64 over 87 × 129, 24.5 %, so 24. A left edge on 87
  // overlaps by zero width.
  for (const Case& k : cases) {
    TableCell c;
    c.SetSize(88, 130);
    EXPECT_EQ(c.Overlap(k.rect), k.expected) << k.name;
  }
}

TEST_F(Cells, OverlapUsesTheTopCardWhenThereIsOne) {
  TableCell c;
    c.SetSize(kW, kH);
  c.SetPosition(0, 0);
  Fill(c, 2);
  c.GetWrapper(-1)->SetPosition(0, 200);  // where a fan would have put it
  // With cards in the cell, the target is the top card's rectangle at (0, 200), not the cell's own
  // frame at the origin.
  EXPECT_EQ(c.GetTargetRect(), (InclusiveRect{0, 200, 67, 299}));
  EXPECT_EQ(c.Overlap(InclusiveRect{0, 200, 67, 299}), 100);
  EXPECT_EQ(c.Overlap(InclusiveRect{0, 0, 67, 99}), 0) << "the empty frame is no target";
}

class CellPaint : public Cells {
 protected:
  // Any pixel still at this colour was not painted.
  static constexpr uint32_t kGround = 0x808080;
  Bitmap bitmap{600, 600, kGround};
  Canvas canvas{bitmap};

  // Lists IsShown for each card, bottom first, for comparison with expected patterns.
  static std::vector<bool> Shown(const TableCell& c) {
    std::vector<bool> shown;
    for (CardWrapper* w : c.GetCards()) shown.push_back(w->IsShown());
    return shown;
  }
};

TEST_F(CellPaint, StackedPileShowsItsTwoTopCardsAtItsOrigin) {
  TableCell c;
    c.SetSize(kW, kH);
  c.SetPosition(20, 30);
  Fill(c, 5);
  c.Paint(canvas, false, kGround);
  // A stacked pile marks only its two top cards as shown and puts every card at the cell's origin;
  // face 4, the top card, is drawn there.
  EXPECT_EQ(Shown(c), (std::vector<bool>{false, false, false, true, true}));
  for (CardWrapper* w : c.GetCards()) {
    EXPECT_EQ(w->GetLeft(), 20);
    EXPECT_EQ(w->GetTop(), 30);
  }
  EXPECT_EQ(bitmap.GetPixel(20, 30), testkit::FaceColor(4));
}

TEST_F(CellPaint, CardUnderTheDraggedTopCardIsDrawn) {
  TableCell c;
    c.SetSize(kW, kH);
  c.SetPosition(20, 30);
  Fill(c, 5);
  CardWrapper* top = c.GetWrapper(-1);
  // While the top card is being dragged, the first pass draws face 3 at the origin. It leaves the
  // top card for the second pass, which draws it where the drag put it.
  top->SetMoving(true);
  top->SetPosition(300, 300);
  c.Paint(canvas, false, kGround);
  EXPECT_EQ(bitmap.GetPixel(20, 30), testkit::FaceColor(3));
  EXPECT_EQ(bitmap.GetPixel(300, 300), kGround) << "moving cards wait for the second pass";
  c.Paint(canvas, true, kGround);
  EXPECT_EQ(bitmap.GetPixel(300, 300), testkit::FaceColor(4));
  EXPECT_EQ(top->GetLeft(), 300) << "a moving card keeps the place the drag gave it";
  // The moving pass shows every card without the hidden flag, whatever the cell's kind.
  EXPECT_EQ(Shown(c), (std::vector<bool>(5, true)));
}

TEST_F(CellPaint, FannedPileShowsEveryCardOneStepApart) {
  TableCell c;
    c.SetSize(kW, kH);
  c.SetPosition(20, 30);
  // Card k goes to (20 + 3k, 30 + 14k), so card 4 lands at (32, 86).
  c.SetOffset(3, 14);
  Fill(c, 5);
  c.Paint(canvas, false, kGround);
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(c.GetWrapper(k)->IsShown());
    EXPECT_EQ(c.GetWrapper(k)->GetLeft(), 20 + 3 * k);
    EXPECT_EQ(c.GetWrapper(k)->GetTop(), 30 + 14 * k);
    EXPECT_EQ(bitmap.GetPixel(20 + 3 * k, 30 + 14 * k), testkit::FaceColor(k)) << k;
  }
}

TEST_F(CellPaint, HiddenFlagCardsTakeNoFanPlace) {
  TableCell c;
    c.SetSize(kW, kH);
  c.SetPosition(0, 0);
  c.SetOffset(0, 20);
  Fill(c, 13);
  // Cards 1 to 11 carry wfHidden and take no fan step. In both passes card 12 lands one step below
  // card 0, at y = 20, and (5, 25) shows face 12 drawn over card 0.
  for (int k = 1; k <= 11; ++k) c.GetWrapper(k)->AddFlags(wfHidden);
  for (bool movingPass : {false, true}) {
    c.Paint(canvas, movingPass, kGround);
    EXPECT_EQ(c.GetWrapper(0)->GetTop(), 0);
    EXPECT_EQ(c.GetWrapper(12)->GetTop(), 20) << "one step, not twelve";
    EXPECT_FALSE(c.GetWrapper(5)->IsShown());
  }
  EXPECT_EQ(bitmap.GetPixel(5, 25), testkit::FaceColor(12));
}

TEST_F(CellPaint, MovingCardsKeepTheirFanPlaceSoThePileDoesNotCloseUp) {
  TableCell c;
    c.SetSize(kW, kH);
  c.SetOffset(0, 20);
  Fill(c, 4);
  // The moving card 1 keeps its slot, so cards 2 and 3 stay at 40 and 60 instead of 20 and 40.
  c.GetWrapper(1)->SetMoving(true);
  c.GetWrapper(1)->SetPosition(400, 400);
  c.Paint(canvas, false, kGround);
  EXPECT_EQ(c.GetWrapper(2)->GetTop(), 40);
  EXPECT_EQ(c.GetWrapper(3)->GetTop(), 60);
}

TEST_F(CellPaint, StylesDecideFrameAndPlaceholder) {
  struct Case {
    const char* name;
    uint8_t style;
    bool placeholder;
    uint32_t corner;  // pixel at the frame's top-left corner
    uint32_t inside;  // pixel inside the frame
  };
  // The framed style draws a black frame at its corners (50, 60) and (117, 159) with the ground
  // inside. A placeholder fills the frame instead. The cards-only and hidden styles draw nothing,
  // even with a placeholder, and (118, 100) lies just right of the frame.
  const Case cases[] = {
      {"framed", TableCell::kStyleFramed, false, kBlack, kGround},
      {"framed with placeholder", TableCell::kStyleFramed, true, testkit::PlaceholderColor(1),
       testkit::PlaceholderColor(1)},
      {"cards only", TableCell::kStyleCardsOnly, true, kGround, kGround},
      {"hidden", TableCell::kStyleHidden, true, kGround, kGround},
  };
  for (const Case& k : cases) {
    Bitmap b(300, 300, kGround);
    Canvas cv(b);
    TableCell c;
    c.SetSize(kW, kH);
    c.SetStyle(k.style);
    c.SetPosition(50, 60);
    if (k.placeholder) c.SetPlaceholder(deck.GetPlaceholder(1));
    c.Paint(cv, false, kGround);
    EXPECT_EQ(b.GetPixel(50, 60), k.corner) << k.name;
    EXPECT_EQ(b.GetPixel(117, 159), k.corner) << k.name;
    EXPECT_EQ(b.GetPixel(80, 100), k.inside) << k.name;
    EXPECT_EQ(b.GetPixel(118, 100), kGround) << k.name;
  }
}

TEST_F(CellPaint, FrameIsNotRedrawnInTheMovingPass) {
  TableCell c;
    c.SetSize(kW, kH);
  c.SetPosition(50, 60);
  // A frame is drawn only in the first pass; the moving pass leaves its corner at the ground
  // colour.
  c.Paint(canvas, true, kGround);
  EXPECT_EQ(bitmap.GetPixel(50, 60), kGround);
}

TEST_F(CellPaint, StyleZeroHidesEveryCardAndMovesNone) {
  TableCell c;
    c.SetSize(kW, kH);
  c.SetStyle(TableCell::kStyleHidden);
  c.SetPosition(50, 60);
  Fill(c, 3);
  // Under the hidden style, even a card marked shown beforehand ends up not shown, keeps its own
  // place at (7, 8), and is not drawn there.
  c.GetWrapper(0)->SetShown(true);
  c.GetWrapper(0)->SetPosition(7, 8);
  c.Paint(canvas, false, kGround);
  EXPECT_EQ(Shown(c), (std::vector<bool>(3, false)));
  EXPECT_EQ(c.GetWrapper(0)->GetLeft(), 7);
  EXPECT_EQ(bitmap.GetPixel(7, 8), kGround);
}

}  // namespace
