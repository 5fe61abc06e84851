#pragma once

#include <string>

#include "Move.h"
#include "Position.h"
#include "Rules.h"

// The words a player hears or reads for the table: a pile's label, a pile with its cards, a
// move and a refused move. Used for the screen reader's names and announcements.
namespace tabletext {

// "Column 3", "Free cell 2", "Foundation 1", "Stock", "Waste", "Discard pile", "Place 7",
// "Pyramid card 12"; with `capital` false the same in lower case ("column 3").
std::string PileLabel(const model::Rules& rules, int pile, bool capital = true);
// "7 of Hearts", or "Face-down card".
std::string CardText(model::CardId card);
// The label and the cards, the top card first: "Column 3: 7 of Hearts, 8 of Spades, 4 cards
// face down"; "Column 3: empty"; a discard pile gives its count only ("Discard pile: 26 cards").
std::string DescribePile(const model::Rules& rules, const model::Position& position, int pile);
// What a legal `move`, made in `before`, does: "7 of Hearts to column 5", "3 cards from the 9
// of Spades to column 2", "Stock turned: 4 of Clubs", "Waste turned back", "Row dealt",
// "Removed 8 of Clubs and 5 of Hearts", "Removed King of Spades", "Layout closed up".
std::string DescribeMove(const model::Rules& rules, const model::Position& before,
                         const model::Move& move);
// A refused move: "Can't put the 7 of Hearts on the 9 of Spades", "... on empty column 5",
// followed by the rules' own text when they give one; other kinds "Can't do that".
std::string DescribeRefusal(const model::Rules& rules, const model::Position& position,
                            const model::Move& move, const std::string& message);

}  // namespace tabletext
