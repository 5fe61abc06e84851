#pragma once

#include "Card.h"

#include <QRectF>

class QPainter;

// The court cards' portraits: a framed panel with a double-ended figure, the king crowned
// and bearded with a sword, the queen crowned with a rose, the jack in a feathered cap with
// a fern frond. Robe colours follow the suit.
class CourtPainter {
 public:
  // Paints the whole panel, frame included, into `panel`. value: 11 jack, 12 queen, 13 king.
  static void Paint(QPainter& painter, QRectF panel, int value, CardSuit suit);

 private:
  // One half of the figure in a half-panel whose top-left corner is (0, 0).
  static void PaintHalf(QPainter& painter, double width, double height, int value,
                        CardSuit suit);
};
