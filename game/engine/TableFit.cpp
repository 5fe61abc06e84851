/*
 * Converts a game's layout in card units into pixels for a given table size. FitCards
 * binary-searches the card width, using CardHeightFor and NeededTable to test each candidate.
 * Place then turns each pile's layout into pixel places, centres them horizontally, moves rows
 * below the columns down by the spare height, and adjusts each downward-fanning column's step to
 * the room left above whatever lies below it.
 */
#include "TableFit.h"

#include <algorithm>

namespace {

int LengthOf(std::span<const int> lengths, size_t pile) {
  // A missing entry or a length below 1 counts as one fan place, so an empty pile still reserves a
  // card's room.
  return pile < lengths.size() ? std::max(lengths[pile], 1) : 1;
}

}  // namespace

int TableFit::CardHeightFor(int width) {
  // Presets come first because their heights need not follow the rounding below: width 101 gives
  // 150 here but 149 by the formula.
  for (const CardSize& preset : kPresets)
    if (preset.width == width) return preset.height;
  // Example: width 100 gives (26000 + 88) / 176 = 148, the nearest pixel to 147.7.
  return (width * kPictureSize.height + kPictureSize.width / 2) / kPictureSize.width;
}

TableFit::CardSize TableFit::NeededTable(const model::TableSize& size, CardSize card) {
  return {size.width.Pixels(card.width, card.height), size.height.Pixels(card.width, card.height)};
}

TableFit::CardSize TableFit::FitCards(const model::TableSize& size, int width, int height) {
  // Both lengths of the table grow with the card (every game's table is some cards wide and
  // high), so the largest card that fits is found by halving.
  const auto fits = [&](int cardWidth) {
    const CardSize needed = NeededTable(size, {cardWidth, CardHeightFor(cardWidth)});
    return needed.width <= width && needed.height <= height;
  };
  int low = kMinCardWidth;  // the answer when nothing larger fits
  int high = kMaxCardWidth;
  while (low < high) {
    // The +1 rounds the midpoint up: with low 40 and high 41, middle is 41; rounding down would
    // give 40 and loop forever whenever 40 fits.
    const int middle = (low + high + 1) / 2;
    if (fits(middle)) low = middle;
    else high = middle - 1;
  }
  // When no width fits, low is still kMinCardWidth.
  return {low, CardHeightFor(low)};
}

int TableFit::IndexStep(int height) {
  // Ceiling division: height 260 gives (6240 + 259) / 260 = 24.
  return (height * kIndexStepNum + kIndexStepDen - 1) / kIndexStepDen;
}

std::vector<TableFit::PilePlace> TableFit::Place(std::span<const model::PileInfo> piles,
                                                 const model::TableSize& size, CardSize card,
                                                 int width, int height,
                                                 std::span<const int> lengths) {
  const int cw = card.width;
  const int ch = card.height;
  const CardSize needed = NeededTable(size, card);
  // Half the spare width goes to the left, which centres the layout; the spare height is used in
  // full.
  const int spareX = std::max(width - needed.width, 0) / 2;
  const int spareY = std::max(height - needed.height, 0);

  std::vector<PilePlace> places(piles.size());
  int firstColumnTop = -1;
  for (size_t p = 0; p < piles.size(); ++p) {
    const model::PileLayout& at = piles[p].layout;
    places[p] = {at.left.Pixels(cw, ch) + spareX, at.top.Pixels(cw, ch), at.fanX.Pixels(cw, ch),
                 at.fanY.Pixels(cw, ch)};
    // firstColumnTop is the highest top among piles with a vertical fan, or -1 when there is none.
    if (places[p].fanY != 0 && (firstColumnTop < 0 || places[p].top < firstColumnTop))
      firstColumnTop = places[p].top;
  }
  // The row below the columns stands on the table's bottom edge.
  if (firstColumnTop >= 0) {
    for (PilePlace& place : places)
      if (place.fanY == 0 && place.top >= firstColumnTop + ch) place.top += spareY;
  }

  const auto right = [&](size_t p) {
    // The right edge includes the horizontal fan of all its cards; a leftward fan counts as 0.
    return places[p].left + cw + (LengthOf(lengths, p) - 1) * std::max(places[p].fanX, 0);
  };
  for (size_t p = 0; p < piles.size(); ++p) {
    PilePlace& column = places[p];
    if (column.fanY <= 0) continue;
    int bottom = height - kBottomGap;
    for (size_t q = 0; q < piles.size(); ++q) {
      const PilePlace& other = places[q];
      // Only piles that overlap the column horizontally and start lower than it can cap its
      // bottom.
      const bool across = other.left < right(p) && right(q) > column.left;
      if (q != p && across && other.top > column.top) bottom = std::min(bottom, other.top - kBottomGap);
    }
    const int wanted = std::max(column.fanY, IndexStep(ch));
    const int steps = LengthOf(lengths, p) - 1;
    const int room = bottom - column.top - ch;
    const int fitting = steps > 0 ? room / steps : wanted;
    // Example: ch 260 wants 24; 13 cards give 12 steps; top 100 and bottom 795 leave room 435, so
    // 435 / 12 = 36 and the step stays 24. With room 200 it becomes 16, and a negative room falls
    // to kMinFanStep.
    column.fanY = std::max(std::min(wanted, fitting), kMinFanStep);
  }
  return places;
}
