/*
 * Holds Rules members that work for any game from the game's own Piles and Counters tables:
 * counter lookups, readable pile names, and building and checking positions of the right shape.
 */
#include "Rules.h"

#include <array>

namespace model {

uint32_t Rules::PlayCounters() const {
  uint32_t mask = 0;
  const auto counters = Counters();
  for (size_t k = 0; k < counters.size(); ++k)
    if (counters[k].play) mask |= 1u << k;
  return mask;
}

int Rules::CounterIndex(std::string_view name) const {
  const auto counters = Counters();
  for (size_t k = 0; k < counters.size(); ++k)
    if (name == counters[k].name) return int(k);
  return -1;
}

std::string Rules::PileName(int pile) const {
  const auto piles = Piles();
  if (pile < 0 || size_t(pile) >= piles.size()) return "?";
  static constexpr std::array<const char*, 8> kRoleNames = {"col",   "cell",    "found", "stock",
                                                            "waste", "discard", "grid",  "pyr"};
  const PileInfo& info = piles[size_t(pile)];
  // The table is indexed by the role's numeric value, so its order must follow PileRole. Other
  // roles get their number added, as in Monte Carlo's grid pile 6, which is named "grid7".
  const char* role = kRoleNames[size_t(info.role)];
  switch (info.role) {
    case PileRole::Stock:
    case PileRole::Waste:
    case PileRole::Discard:
      return role;
    default:
      return role + std::to_string(info.number);
  }
}

Position Rules::EmptyPosition() const { return Position(int(Piles().size()), int(Counters().size())); }

bool Rules::Fits(const Position& position) const {
  return size_t(position.PileCount()) == Piles().size() &&
         size_t(position.CounterCount()) == Counters().size();
}

}  // namespace model
