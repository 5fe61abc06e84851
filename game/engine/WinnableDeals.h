#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Deal numbers that the solver proved winnable ahead of time, by game and level, shipped with
// the program (winnable/WinnableDealNumbers.inc, made by winnable/make-winnable-deals.sh with
// zelsolve). "Winnable deals only" takes one of them when no deal could be proved while the
// player waits.
class WinnableDeals {
 public:
  // The numbers of `game` (its name, "Free Cell") at `level`, in increasing order; empty when
  // none are known.
  static std::vector<uint32_t> Numbers(std::string_view game, int level);
};
