// The layout of every game at many table sizes: the card that fits, every pile inside the
// table, no two piles over each other that the game does not lay over each other, and the
// longest column a game can build fitting above what stands below it.

#include "TableFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameRegistry.h"

namespace {

using model::PileRole;

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// The most cards a pile of the game can ever show: a column's deal and the longest run built
// on it (Spider: five stock deals, each with a run on it), the kings of Spider's discard pile.
int LongestPile(const model::GameInfo& game, const model::PileInfo& pile) {
  const std::string name = game.name;
  if (pile.role == PileRole::Column) {
    if (name == "Klondike") return 6 + 13;
    if (name == "Free Cell") return 7 + 12;
    if (name == "Spider") return 6 + 12 + 5 * 13;
    if (name == "Diplomat") return 4 + 12;
  }
  if (pile.role == PileRole::Discard && pile.layout.fanX.num != 0) return 8;
  return 1;
}

std::vector<int> LongestPiles(const model::GameInfo& game) {
  std::vector<int> lengths;
  for (const model::PileInfo& pile : game.rules.Piles()) lengths.push_back(LongestPile(game, pile));
  return lengths;
}

std::vector<Box> Boxes(const std::vector<TableFit::PilePlace>& places, TableFit::CardSize card,
                       const std::vector<int>& lengths) {
  std::vector<Box> boxes;
  for (size_t p = 0; p < places.size(); ++p) {
    const int steps = lengths[p] - 1;
    boxes.push_back({places[p].left, places[p].top,
                     places[p].left + card.width + steps * places[p].fanX,
                     places[p].top + card.height + steps * places[p].fanY});
  }
  return boxes;
}

TEST(TableFit, ATableOfAPresetsSizeGivesThatPresetAndTodaysPlaces) {
  for (const model::GameInfo& game : model::Games()) {
    const model::TableSize size = game.rules.Size();
    for (const TableFit::CardSize& preset : TableFit::kPresets) {
      const TableFit::CardSize table = TableFit::NeededTable(size, preset);
      EXPECT_EQ(TableFit::FitCards(size, table.width, table.height), preset)
          << game.name << " " << preset.width;
      const auto piles = game.rules.Piles();
      const std::vector<int> single(piles.size(), 1);
      const auto places = TableFit::Place(piles, size, preset, table.width, table.height, single);
      for (size_t p = 0; p < piles.size(); ++p) {
        const model::PileLayout& at = piles[p].layout;
        EXPECT_EQ(places[p].left, at.left.Pixels(preset.width, preset.height)) << game.name << p;
        EXPECT_EQ(places[p].top, at.top.Pixels(preset.width, preset.height)) << game.name << p;
        EXPECT_EQ(places[p].fanX, at.fanX.Pixels(preset.width, preset.height)) << game.name << p;
        // A short column fans as far as the game always did, or far enough to show the
        // covered cards' whole corner index.
        const int fanY = at.fanY.Pixels(preset.width, preset.height);
        EXPECT_EQ(places[p].fanY, fanY == 0 ? 0 : std::max(fanY, TableFit::IndexStep(preset.height)))
            << game.name << p;
      }
    }
  }
}

TEST(TableFit, EveryGameFitsTablesOfManySizes) {
  constexpr int kNarrowest = 320, kWidest = 3840, kWidthStep = 61;
  constexpr int kLowest = 240, kHighest = 2400, kHeightStep = 53;
  for (const model::GameInfo& game : model::Games()) {
    const model::TableSize size = game.rules.Size();
    const auto piles = game.rules.Piles();
    const std::vector<int> longest = LongestPiles(game);
    const std::vector<int> single(piles.size(), 1);
    // The piles the game itself lays over each other (Pyramid's rows), at a menu size.
    const TableFit::CardSize menu = TableFit::kPresets[1];
    const TableFit::CardSize menuTable = TableFit::NeededTable(size, menu);
    const std::vector<Box> designed = Boxes(
        TableFit::Place(piles, size, menu, menuTable.width, menuTable.height, single), menu, single);

    for (int width = kNarrowest; width <= kWidest; width += kWidthStep) {
      for (int height = kLowest; height <= kHighest; height += kHeightStep) {
        const std::string where = std::string(game.name) + " in " + std::to_string(width) + " x " +
                                  std::to_string(height);
        const TableFit::CardSize card = TableFit::FitCards(size, width, height);
        ASSERT_GE(card.width, TableFit::kMinCardWidth) << where;
        const TableFit::CardSize needed = TableFit::NeededTable(size, card);
        if (needed.width > width || needed.height > height) {
          // Too small even for the smallest card: the window never gets this small.
          EXPECT_EQ(card.width, TableFit::kMinCardWidth) << where;
          continue;
        }
        // The largest card that fits, and it keeps the pictures' aspect.
        const int wider = card.width + 1;
        const TableFit::CardSize next = TableFit::NeededTable(size, {wider, TableFit::CardHeightFor(wider)});
        EXPECT_TRUE(next.width > width || next.height > height) << where;
        EXPECT_NEAR(double(card.height) / card.width, 260.0 / 176.0, 0.02) << where;

        const auto places = TableFit::Place(piles, size, card, width, height, longest);
        const std::vector<Box> boxes = Boxes(places, card, longest);
        int leftmost = width, designedLeftmost = width;
        for (size_t p = 0; p < boxes.size(); ++p) {
          const Box& b = boxes[p];
          EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height)
              << where << ": pile " << p << " at " << b.left << "," << b.top << " to " << b.right
              << "," << b.bottom;
          EXPECT_GE(places[p].fanY, 0) << where;
          for (size_t q = p + 1; q < boxes.size(); ++q) {
            if (!designed[p].Overlaps(designed[q]))
              EXPECT_FALSE(b.Overlaps(boxes[q])) << where << ": piles " << p << " and " << q;
          }
          leftmost = std::min(leftmost, places[p].left);
          designedLeftmost = std::min(designedLeftmost, piles[p].layout.left.Pixels(card.width, card.height));
        }
        // Centred in the spare width: the game's own left margin plus half of the spare.
        EXPECT_EQ(leftmost, designedLeftmost + (width - needed.width) / 2) << where;
      }
    }
  }
}

TEST(TableFit, ACoveredCardShowsItsWholeIndexWheneverTheColumnFitsThatWay) {
  for (const model::GameInfo& game : model::Games()) {
    const model::TableSize size = game.rules.Size();
    const auto piles = game.rules.Piles();
    for (int cardWidth = TableFit::kMinCardWidth; cardWidth <= 300; cardWidth += 7) {
      const TableFit::CardSize card{cardWidth, TableFit::CardHeightFor(cardWidth)};
      const TableFit::CardSize table = TableFit::NeededTable(size, card);
      for (int extra : {0, table.height / 3}) {
        for (int length : {1, 7, 13, 19, 30}) {
          std::vector<int> lengths(piles.size(), 1);
          for (size_t p = 0; p < piles.size(); ++p)
            if (piles[p].role == PileRole::Column) lengths[p] = length;
          const int height = table.height + extra;
          const auto places = TableFit::Place(piles, size, card, table.width, height, lengths);
          const auto boxes = Boxes(places, card, lengths);
          for (size_t p = 0; p < piles.size(); ++p) {
            if (piles[p].layout.fanY.num == 0) continue;
            // The room the column has: down to what stands below it, or the table's edge.
            int bottom = height - TableFit::kBottomGap;
            for (size_t q = 0; q < piles.size(); ++q)
              if (q != p && boxes[q].left < boxes[p].right && boxes[p].left < boxes[q].right &&
                  places[q].top > places[p].top)
                bottom = std::min(bottom, places[q].top - TableFit::kBottomGap);
            const int whole = places[p].top + card.height + (length - 1) * TableFit::IndexStep(card.height);
            if (whole <= bottom)
              EXPECT_GE(places[p].fanY, TableFit::IndexStep(card.height))
                  << game.name << " " << cardWidth << " length " << length;
            EXPECT_LE(boxes[p].bottom, std::max(bottom, places[p].top + card.height + (length - 1)))
                << game.name << " " << cardWidth << " length " << length;
          }
        }
      }
    }
  }
}

TEST(TableFit, ATableTooSmallForAnyCardGetsTheSmallestCard) {
  const model::TableSize size = model::Games()[0].rules.Size();
  EXPECT_EQ(TableFit::FitCards(size, 10, 10).width, TableFit::kMinCardWidth);
  EXPECT_EQ(TableFit::FitCards(size, 0, 0).width, TableFit::kMinCardWidth);
}

}  // namespace
