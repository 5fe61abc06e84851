#pragma once

#include <string>

#include "Position.h"
#include "Rules.h"

// Positions written and read as short text, for tables of cases: one pile per ';', cards as
// value then suit ("TH" ten of hearts, "AS", "KC"), face down when the suit is in lower case
// ("Th", "2h"), an empty pile as nothing: "AS 2h;;KC". Copies are not written; Read numbers them in order.
namespace model_test {

// The eight card sizes of the game's menu, in pixels.
struct CardSize {
  int cw, ch;
};
inline constexpr CardSize kCardSizes[] = {{68, 100},  {88, 130},  {101, 150}, {114, 169},
                                          {128, 189}, {141, 208}, {154, 228}, {176, 260}};

// Reads `text` into a position shaped for `rules` (missing piles stay empty; counters 0).
model::Position Read(const model::Rules& rules, const std::string& text);
model::CardId Card(const std::string& text);
std::string Write(const model::Position& position);
std::string Write(const model::Rules& rules, const model::Move& move);
// Every legal move of `position`, written as above, sorted and joined by ", ".
std::string LegalMovesText(const model::Rules& rules, const model::Position& position);

}  // namespace model_test
