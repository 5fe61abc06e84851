/*
 * Scans the whole built-in table of proved deals on every call, keeping the numbers whose game
 * name and level both match, then sorts them.
 */
#include "WinnableDeals.h"

#include <algorithm>

namespace {
struct Proved {
  const char* game;
  int level;
  uint32_t number;
};
constexpr Proved kProved[] = {
#include "winnable/WinnableDealNumbers.inc"
};
}  // namespace

std::vector<uint32_t> WinnableDeals::Numbers(std::string_view game, int level) {
  std::vector<uint32_t> numbers;
  for (const Proved& proved : kProved)
    if (game == proved.game && level == proved.level) numbers.push_back(proved.number);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}
