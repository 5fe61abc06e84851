#pragma once

#include <string>

#include "Move.h"
#include "Position.h"
#include "Rules.h"

namespace solver {

// `move`, made in `before`, as a solution line shows it: "FROM TO COUNT" for cards ("col3
// found1 1"), the game's own kinds named plainly: "turn", "recycle", "deal", "pair col2 col5",
// "remove pyr5", "close".
std::string MoveText(const model::Rules& rules, const model::Position& before, const model::Move& move);

}  // namespace solver
