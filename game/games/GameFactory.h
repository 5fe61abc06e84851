#pragma once

#include <memory>
#include <string>

class CardGame;
class Deck;
class GameTable;

// The game types: the index is the menu tag and the stored "Game" value.
enum class GameType : int {
  Klondike = 0,
  FreeCell = 1,
  Spider = 2,
  MonteCarlo = 3,
  Pyramid = 4,
  Diplomat = 5,
};
constexpr int kGameTypeCount = 6;

// The game's name for a type index ("Klondike", "Free Cell", "Spider", "Monte Carlo",
// "Pyramid", "Diplomat"): status bar, rules file and statistics key. "" outside 0 .. 5.
std::string GetGameTypeName(int type);

// A new game of the type at the table's current card size, playing with `table` and `deck`
// (neither owned; both must outlive it). nullptr for an index outside 0 .. 5 or a game not
// built yet. The caller then calls GameTable::SetGame, CardGame::ReadStats, CardGame::NewGame.
std::unique_ptr<CardGame> CreateGame(int type, GameTable& table, Deck& deck);
