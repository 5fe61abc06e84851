#pragma once

#include "Card.h"

class Deck;

// Draws the default deck, Fernhollow, at the exact size of the table's cards with the painter
// that draws its deck file (CardPainter), in place of the bilinear reductions of the file's
// pictures: sharp at any size. Needs a QGuiApplication (fonts).
class DeckDrawer {
 public:
  // A painter for Deck::Repaint that draws the pictures of `deck`, which holds the default
  // deck: each face as its value and suit say, its back and its four placeholders. `deck`
  // must outlive the painter.
  static Card::Painter PainterFor(Deck& deck);
};
