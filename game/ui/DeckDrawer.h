#pragma once

class Deck;

// Draws the default deck, Fernhollow, at the exact size of the table's cards with the painter
// that draws its deck file (CardPainter), in place of the bilinear reductions of the file's
// pictures: sharp at any size. Needs a QGuiApplication (fonts).
class DeckDrawer {
 public:
  // Makes every picture of `deck` (which holds the default deck) width x height by drawing
  // it: each face as its value and suit say, the back and the four placeholders. The loaded
  // pictures stay, so the next Deck::Resize scales from them as before.
  static void Draw(Deck& deck, int width, int height);
};
