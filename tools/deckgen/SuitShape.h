#pragma once

#include "Card.h"

#include <QPainterPath>
#include <QPointF>

// The four suit marks as filled outlines, drawn for the Fernhollow deck.
class SuitShape {
 public:
  // The mark of `suit` centred on (0, 0), one unit wide and about 1.1 units high, y down.
  static QPainterPath Unit(CardSuit suit);
  // The bolder variant of Unit drawn in the corner indices, where the mark is tiny.
  static QPainterPath IndexUnit(CardSuit suit);
  // The mark scaled to `width` pixels and centred on `centre`; turned upside down when
  // `inverted` (the pips of a card's lower half).
  static QPainterPath At(CardSuit suit, QPointF centre, double width, bool inverted = false);
};
