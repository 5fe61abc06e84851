#include "SuitShape.h"

#include <QTransform>

namespace {

QPainterPath Heart() {
  QPainterPath p;
  p.moveTo(0, 0.52);
  p.cubicTo(-0.14, 0.36, -0.5, 0.12, -0.5, -0.17);
  p.cubicTo(-0.5, -0.40, -0.35, -0.52, -0.23, -0.52);
  p.cubicTo(-0.11, -0.52, -0.03, -0.45, 0, -0.33);
  p.cubicTo(0.03, -0.45, 0.11, -0.52, 0.23, -0.52);
  p.cubicTo(0.35, -0.52, 0.5, -0.40, 0.5, -0.17);
  p.cubicTo(0.5, 0.12, 0.14, 0.36, 0, 0.52);
  p.closeSubpath();
  return p;
}

QPainterPath Diamond() {
  QPainterPath p;
  p.moveTo(0, -0.56);
  p.quadTo(0.17, -0.24, 0.42, 0);
  p.quadTo(0.17, 0.24, 0, 0.56);
  p.quadTo(-0.17, 0.24, -0.42, 0);
  p.quadTo(-0.17, -0.24, 0, -0.56);
  p.closeSubpath();
  return p;
}

// The flared stem shared by spade and club, from the body's foot down to the base.
void AddStem(QPainterPath& p, double top) {
  QPainterPath stem;
  stem.moveTo(-0.035, top);
  stem.lineTo(0.035, top);
  stem.cubicTo(0.05, 0.40, 0.10, 0.50, 0.20, 0.55);
  stem.lineTo(-0.20, 0.55);
  stem.cubicTo(-0.10, 0.50, -0.05, 0.40, -0.035, top);
  stem.closeSubpath();
  p = p.united(stem);
}

QPainterPath Spade() {
  QPainterPath p;
  p.moveTo(0, -0.54);
  p.cubicTo(0.14, -0.36, 0.5, -0.14, 0.5, 0.12);
  p.cubicTo(0.5, 0.31, 0.36, 0.41, 0.23, 0.41);
  p.cubicTo(0.12, 0.41, 0.04, 0.35, 0.0, 0.27);
  p.cubicTo(-0.04, 0.35, -0.12, 0.41, -0.23, 0.41);
  p.cubicTo(-0.36, 0.41, -0.5, 0.31, -0.5, 0.12);
  p.cubicTo(-0.5, -0.14, -0.14, -0.36, 0, -0.54);
  p.closeSubpath();
  AddStem(p, 0.2);
  return p;
}

QPainterPath Club() {
  constexpr double r = 0.235;
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  p.addEllipse(QPointF(0, -0.29), r, r);
  p.addEllipse(QPointF(-0.265, 0.1), r, r);
  p.addEllipse(QPointF(0.265, 0.1), r, r);
  // Fills the gap between the three leaves.
  p.addEllipse(QPointF(0, 0.0), 0.16, 0.16);
  p = p.simplified();
  AddStem(p, 0.1);
  return p;
}

}  // namespace

QPainterPath SuitShape::Unit(CardSuit suit) {
  switch (suit) {
    case Clubs: return Club();
    case Diamonds: return Diamond();
    case Hearts: return Heart();
    case Spades: return Spade();
  }
  return QPainterPath();
}

QPainterPath SuitShape::At(CardSuit suit, QPointF centre, double width, bool inverted) {
  QTransform t;
  t.translate(centre.x(), centre.y());
  if (inverted) t.rotate(180);
  t.scale(width, width);
  return t.map(Unit(suit));
}
