#pragma once

#include "Card.h"

#include <QColor>

// The colours of the Fernhollow deck.
namespace Palette {

inline const QColor kPaper(0xFF, 0xFD, 0xF6);
inline const QColor kEdge(0x4A, 0x4A, 0x4A);
inline const QColor kRed(0xC4, 0x1E, 0x3A);
inline const QColor kBlack(0x1C, 0x1C, 0x1E);
inline const QColor kGold(0xE0, 0xAE, 0x38);
inline const QColor kDarkGold(0x9A, 0x6F, 0x12);
inline const QColor kBlue(0x2C, 0x5A, 0xA8);
inline const QColor kGreen(0x2E, 0x7D, 0x4A);
inline const QColor kForest(0x1D, 0x4F, 0x35);
inline const QColor kSkin(0xF6, 0xD5, 0xB3);
inline const QColor kCream(0xFA, 0xF1, 0xDA);

// Red for diamonds and hearts, black for clubs and spades.
inline QColor SuitColour(CardSuit suit) {
  return (suit == Diamonds || suit == Hearts) ? kRed : kBlack;
}

}  // namespace Palette
