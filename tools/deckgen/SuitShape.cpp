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

QPainterPath Diamond(double halfWidth = 0.42) {
  QPainterPath p;
  p.moveTo(0, -0.56);
  p.quadTo(0.17, -0.24, halfWidth, 0);
  p.quadTo(0.17, 0.24, 0, 0.56);
  p.quadTo(-0.17, 0.24, -halfWidth, 0);
  p.quadTo(-0.17, -0.24, 0, -0.56);
  p.closeSubpath();
  return p;
}

// The flared stem shared by spade and club, from the body's foot down to the base, `neck`
// wide where it leaves the body and `foot` wide at the base.
void AddStem(QPainterPath& p, double top, double neck = 0.07, double foot = 0.40) {
  QPainterPath stem;
  stem.moveTo(-neck / 2, top);
  stem.lineTo(neck / 2, top);
  stem.cubicTo(neck * 0.7, 0.40, foot / 4, 0.50, foot / 2, 0.55);
  stem.lineTo(-foot / 2, 0.55);
  stem.cubicTo(-foot / 4, 0.50, -neck * 0.7, 0.40, -neck / 2, top);
  stem.closeSubpath();
  p = p.united(stem);
}

// `tip`: how far the outline first runs sideways from the point (smaller is sharper).
QPainterPath SpadeBody(double tip = 0.14) {
  QPainterPath p;
  p.moveTo(0, -0.54);
  p.cubicTo(tip, -0.36, 0.5, -0.14, 0.5, 0.12);
  p.cubicTo(0.5, 0.31, 0.36, 0.41, 0.23, 0.41);
  p.cubicTo(0.12, 0.41, 0.04, 0.35, 0.0, 0.27);
  p.cubicTo(-0.04, 0.35, -0.12, 0.41, -0.23, 0.41);
  p.cubicTo(-0.36, 0.41, -0.5, 0.31, -0.5, 0.12);
  p.cubicTo(-0.5, -0.14, -tip, -0.36, 0, -0.54);
  p.closeSubpath();
  return p;
}

QPainterPath Spade() {
  QPainterPath p = SpadeBody();
  AddStem(p, 0.2);
  return p;
}

QPainterPath ClubLeaves(double r) {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  p.addEllipse(QPointF(0, -0.29), r, r);
  p.addEllipse(QPointF(-0.265, 0.1), r, r);
  p.addEllipse(QPointF(0.265, 0.1), r, r);
  // Fills the gap between the three leaves.
  p.addEllipse(QPointF(0, 0.0), 0.16, 0.16);
  return p.simplified();
}

QPainterPath Club() {
  QPainterPath p = ClubLeaves(0.235);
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

QPainterPath SuitShape::IndexUnit(CardSuit suit) {
  // A mark of the corner index is only about 6 pixels at the smallest card size: the club's
  // leaves are fuller, the spade's and club's stems are thick enough to stay visible, and the
  // diamond is wider.
  switch (suit) {
    case Clubs: {
      QPainterPath p = ClubLeaves(0.235);
      AddStem(p, 0.1, 0.1, 0.5);
      return p;
    }
    case Diamonds: return Diamond(0.5);
    case Hearts: return Heart();
    case Spades: {
      QPainterPath p = SpadeBody(0.04);
      AddStem(p, 0.2, 0.1, 0.5);
      return p;
    }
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
