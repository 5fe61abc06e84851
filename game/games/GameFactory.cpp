/*
 * Maps registry game types to table views. The registry gives each type's name, and kViews pairs
 * each name with a function that builds that view at the table's card size. A type whose name is
 * missing from kViews yields nullptr, just as an unknown type does.
 */
#include "GameFactory.h"

#include <string_view>

#include "CardGame.h"
#include "Diplomat.h"
#include "FreeCell.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "Klondike.h"
#include "MonteCarlo.h"
#include "Pyramid.h"
#include "Spider.h"

namespace {

template <class G>
std::unique_ptr<CardGame> Make(GameTable& table, Deck& deck) {
  return std::make_unique<G>(deck, table, table.GetCardWidth(), table.GetCardHeight());
}

// The table's view of each game of the registry, by name.
struct View {
  const char* name;
  std::unique_ptr<CardGame> (*make)(GameTable&, Deck&);
};
// The names must match the registry's names exactly, because CreateGame finds a view by comparing
// them as text.
constexpr View kViews[] = {
    {"Klondike", Make<Klondike>},      {"Free Cell", Make<FreeCell>}, {"Spider", Make<Spider>},
    {"Monte Carlo", Make<MonteCarlo>}, {"Pyramid", Make<Pyramid>},    {"Diplomat", Make<Diplomat>},
};

}  // namespace

int GetGameTypeCount() { return int(model::Games().size()); }

std::string GetGameTypeName(int type) {
  const model::GameInfo* game = model::GameOfType(type);
  return game ? game->name : std::string();
}

std::unique_ptr<CardGame> CreateGame(int type, GameTable& table, Deck& deck) {
  const model::GameInfo* game = model::GameOfType(type);
  if (!game) return nullptr;
  for (const View& view : kViews)
    if (std::string_view(view.name) == game->name) return view.make(table, deck);
  return nullptr;
}
