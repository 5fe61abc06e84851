#pragma once

#include <array>
#include <span>
#include <vector>

#include "Layout.h"
#include "Rules.h"

// Fits a game's layout, given in card units (model::Rules::Size and Piles), into a table of any
// size: the largest card that fits, and where each pile lies and how far it fans at that card.
// Pure arithmetic in pixels; knows no widget.
//
// Placing into a table larger than the game needs at the card size:
// - the layout centres in the spare width;
// - the piles that stand below a column (Klondike's and Spider's bottom row) move down with
//   the spare height, so the columns get all the room between;
// - each column's fan step grows with the room below it, up to kIndexStep of the card height
//   (a covered face-up card then shows its whole corner index), never below the game's own
//   step unless the column needs less, and shrinks when the column grows long, so that its
//   last card still ends above what stands below it (or the table's bottom edge).
class TableFit {
 public:
  struct CardSize {
    int width = 0;
    int height = 0;
    bool operator==(const CardSize&) const = default;
  };
  // One pile's top-left corner and the step from one shown card to the next, in pixels.
  struct PilePlace {
    int left = 0;
    int top = 0;
    int fanX = 0;
    int fanY = 0;
  };

  static constexpr int kMinCardWidth = 40;
  // Eight times the table's area of a 1920 x 1200 screen at scale 2 stays below this.
  static constexpr int kMaxCardWidth = 704;
  // The card size of a deck file's pictures: the aspect every card size keeps.
  static constexpr CardSize kPictureSize = {176, 260};
  // The menu's eight card sizes: a card of one of these widths has that size's height.
  static constexpr std::array<CardSize, 8> kPresets = {
      {{68, 100}, {88, 130}, {101, 150}, {114, 169}, {128, 189}, {141, 208}, {154, 228}, {176, 260}}};
  // A covered card's corner index ends this far down (of the card's height); a fan step of
  // at least this much shows all of it.
  static constexpr int kIndexStepNum = 24;
  static constexpr int kIndexStepDen = 260;
  // Between a column's last card and what stands below it, or the table's bottom edge.
  static constexpr int kBottomGap = 5;
  // The smallest fan step of a very long column.
  static constexpr int kMinFanStep = 1;

  // The height of a card `width` pixels wide: a preset's height, else the pictures' aspect,
  // rounded to the nearest pixel.
  static int CardHeightFor(int width);
  // The table the game needs at `card`.
  static CardSize NeededTable(const model::TableSize& size, CardSize card);
  // The largest card, kMinCardWidth to kMaxCardWidth wide, at which the game's table fits
  // into width x height (a table exactly the game's size at a preset gives that preset);
  // the kMinCardWidth card when none fits.
  static CardSize FitCards(const model::TableSize& size, int width, int height);
  // The fan step that shows a covered card's whole corner index at card height `height`.
  static int IndexStep(int height);

  // The place of every pile of `piles` in a table of width x height at card size `card`.
  // lengths[p]: the number of cards pile p shows (fan places); missing entries count as 1.
  static std::vector<PilePlace> Place(std::span<const model::PileInfo> piles,
                                      const model::TableSize& size, CardSize card, int width,
                                      int height, std::span<const int> lengths);
};
