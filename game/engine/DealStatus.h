#pragma once

#include <cstdint>
#include <string>

#include "Position.h"
#include "Rules.h"

// The third panel of the status bar: the deal's time and moves, and what is left of Spider's
// stock ("Deals left: 4") or which pass through Klondike's stock this is ("Pass 2").
namespace DealStatus {

// "m:ss": minutes (as many as there are) and seconds of `ms`, rounded down.
std::string FormatClock(uint64_t ms);
// "1:05   23 moves", then "   Deals left: 4" for Spider (a last deal of fewer cards than
// columns counts as one) and "   Pass 2" for Klondike.
std::string Text(const model::Rules& rules, const model::Position& position, uint64_t ms,
                 uint32_t moves);

}  // namespace DealStatus
