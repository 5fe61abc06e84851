#pragma once

#include <memory>
#include <string>

class CardGame;
class Deck;
class GameTable;

// The game types are the game registry's (model::Games()): the type is the menu tag and the
// stored "Game" value.
int GetGameTypeCount();

// The game's name for a type ("Klondike", "Free Cell", "Spider", "Monte Carlo", "Pyramid",
// "Diplomat"): status bar, rules file and statistics key. "" outside the registry.
std::string GetGameTypeName(int type);

// A new game of the type at the table's current card size, playing with `table` and `deck`
// (neither owned; both must outlive it). nullptr for a type outside the registry. The caller
// then calls GameTable::SetGame, CardGame::ReadStats, CardGame::NewGame.
std::unique_ptr<CardGame> CreateGame(int type, GameTable& table, Deck& deck);
