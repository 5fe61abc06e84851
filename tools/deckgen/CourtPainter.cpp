/*
 * Draws the picture panel of a jack, queen or king. Paint fills the panel with a cream gradient,
 * then calls PaintHalf twice: once in the top half, and once turned half a turn about the panel's
 * bottom-right corner, so the lower figure is the upper one upside down. PaintHalf works in its
 * own units, w by h, with the shoulders meeting y = h at the panel's middle. Each later shape
 * paints over the earlier ones. The helpers above it leave the painter's pen and brush as they set
 * them, so each caller sets its own before its next shape.
 */
#include "CourtPainter.h"

#include "Palette.h"
#include "SuitShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The values Face passes for court cards; PaintHalf treats any value that is neither king nor
// queen as a jack.
constexpr int kJack = 11;
constexpr int kQueen = 12;
constexpr int kKing = 13;

// main fills the robe and the jack's cap and tints the glow; trim edges the robe, fills its
// opening and colours its dots.
struct Robe {
  QColor main;
  QColor trim;
};

// Each suit dresses its court in its own colours.
Robe RobeOf(CardSuit suit) {
  switch (suit) {
    case Clubs: return {Palette::kBlue, Palette::kGold};
    case Diamonds: return {QColor(0xD9, 0x9A, 0x26), Palette::kRed};
    case Hearts: return {Palette::kRed, Palette::kBlue};
    case Spades: return {QColor(0x2A, 0x2E, 0x36), Palette::kGold};
  }
  // Reached only for a value outside the four suits; it gives the clubs colours.
  return {Palette::kBlue, Palette::kGold};
}

QPen Outline(double width = 2.5) {
  return QPen(Palette::kBlack, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The king's crown has three points, with the outer two leaning 2 pixels past the band. The
// queen's has sides up to 0.35 of the height and two curves dipping between them to a middle tip
// at 0.2.
void PaintCrown(QPainter& p, double cx, double top, double width, double height, bool king) {
  QPainterPath crown;
  const double l = cx - width / 2, r = cx + width / 2, base = top + height;
  crown.moveTo(l, base);
  if (king) {
    crown.lineTo(l - 2, top + height * 0.15);
    crown.lineTo(l + width * 0.25, top + height * 0.55);
    crown.lineTo(cx, top);
    crown.lineTo(r - width * 0.25, top + height * 0.55);
    crown.lineTo(r + 2, top + height * 0.15);
  } else {
    crown.lineTo(l, top + height * 0.35);
    crown.quadTo(l + width * 0.25, top + height * 0.75, cx, top + height * 0.2);
    crown.quadTo(r - width * 0.25, top + height * 0.75, r, top + height * 0.35);
  }
  crown.lineTo(r, base);
  crown.closeSubpath();
  p.setPen(Outline(2));
  p.setBrush(Palette::kGold);
  p.drawPath(crown);
  // Jewels: the band and the points.
  p.setBrush(Palette::kRed);
  p.drawEllipse(QPointF(cx, base - height * 0.2), 3.2, 3.2);
  p.setBrush(Palette::kBlue);
  p.drawEllipse(QPointF(cx - width * 0.3, base - height * 0.2), 2.4, 2.4);
  p.drawEllipse(QPointF(cx + width * 0.3, base - height * 0.2), 2.4, 2.4);
  p.setBrush(Palette::kCream);
  // The king has one cream jewel just under his single peak; the queen has one 2 above each of her
  // three tips.
  if (king) {
    p.drawEllipse(QPointF(cx, top + 1), 3, 3);
  } else {
    p.drawEllipse(QPointF(cx, top + height * 0.2 - 2), 3.5, 3.5);
    p.drawEllipse(QPointF(l, top + height * 0.35 - 2), 3, 3);
    p.drawEllipse(QPointF(r, top + height * 0.35 - 2), 3, 3);
  }
}

// Eyes sit 0.4 of rx either side of the centre, a little above it; the mouth is a line half rx
// wide, 0.45 of ry below.
void PaintFace(QPainter& p, QPointF centre, double rx, double ry) {
  p.setPen(Outline(2));
  p.setBrush(Palette::kSkin);
  p.drawEllipse(centre, rx, ry);
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::kBlack);
  p.drawEllipse(QPointF(centre.x() - rx * 0.4, centre.y() - ry * 0.12), 2.2, 2.4);
  p.drawEllipse(QPointF(centre.x() + rx * 0.4, centre.y() - ry * 0.12), 2.2, 2.4);
  p.setPen(QPen(QColor(0xB0, 0x40, 0x40), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(centre.x() - rx * 0.25, centre.y() + ry * 0.45),
             QPointF(centre.x() + rx * 0.25, centre.y() + ry * 0.45));
}

void PaintFern(QPainter& p, QPointF base, QPointF tip) {
  QPainterPath stem;
  stem.moveTo(base);
  stem.quadTo(QPointF((base.x() + tip.x()) / 2 + 8, (base.y() + tip.y()) / 2), tip);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Palette::kForest, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(stem);
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::kGreen);
  for (int i = 0; i < 7; ++i) {
    // t runs from 0.15 to 0.95 in 7 steps, and the leaflets shrink along the stem: 15 * (1 - 0.6 *
    // 0.15) = 13.65 at the foot, 6.45 at the tip.
    const double t = 0.15 + 0.8 * i / 6;
    const QPointF at = stem.pointAtPercent(t);
    const double angle = stem.angleAtPercent(t);
    const double length = 15 * (1.0 - 0.6 * t);
    for (int side : {-1, 1}) {
      p.save();
      p.translate(at);
      // angleAtPercent counts degrees anticlockwise, while rotate turns clockwise on a y-down
      // card, hence the minus.
      p.rotate(-angle + side * 60);
      QPainterPath leaf;
      leaf.moveTo(0, 0);
      leaf.quadTo(length * 0.5, -length * 0.3, length, 0);
      leaf.quadTo(length * 0.5, length * 0.3, 0, 0);
      p.drawPath(leaf);
      p.restore();
    }
  }
}

// The stem is drawn first so the five petals, 72 degrees apart, cover its top; the gold heart goes
// over them.
void PaintRose(QPainter& p, QPointF centre) {
  p.setPen(QPen(Palette::kForest, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre, centre + QPointF(-4, 30));
  p.setPen(Outline(1.5));
  p.setBrush(Palette::kRed);
  for (int i = 0; i < 5; ++i) {
    p.save();
    p.translate(centre);
    p.rotate(i * 72);
    p.drawEllipse(QPointF(0, -5), 4.5, 5.5);
    p.restore();
  }
  p.setBrush(Palette::kGold);
  p.drawEllipse(centre, 3, 3);
}

// The guard, 24 to 19 above bottom, overlaps the blade's foot by 2; the grip runs from 19 to 5
// above bottom.
void PaintSword(QPainter& p, double x, double top, double bottom) {
  p.setPen(Outline(1.5));
  p.setBrush(QColor(0xD8, 0xDC, 0xE2));
  QPainterPath blade;
  blade.moveTo(x, top);
  blade.lineTo(x + 4, top + 8);
  blade.lineTo(x + 4, bottom - 22);
  blade.lineTo(x - 4, bottom - 22);
  blade.lineTo(x - 4, top + 8);
  blade.closeSubpath();
  p.drawPath(blade);
  p.setBrush(Palette::kGold);
  p.drawRect(QRectF(x - 11, bottom - 24, 22, 5));
  p.setBrush(QColor(0x6B, 0x3E, 0x1E));
  p.drawRect(QRectF(x - 3, bottom - 19, 6, 14));
}

}  // namespace

// With Face's panel, w = 148 and h = 90: the head centre is (74, 45), and the neckline is 63,
// which is also the chin (45 + 18).
void CourtPainter::PaintHalf(QPainter& p, double w, double h, int value, CardSuit suit) {
  const Robe robe = RobeOf(suit);
  const double cx = w / 2;
  const QPointF head(cx, h * 0.5);
  const double rx = 16, ry = 18;
  const double neckline = h * 0.7;

  // A pale arch behind the figure.
  QColor glow = robe.main;
  // The glow reaches 0.55h + 0.62h = 1.17h, past the half's edge, where the clip cuts it.
  glow.setAlpha(40);
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(cx, h * 0.55), w * 0.36, h * 0.62);

  // The attribute stands behind the shoulder: sword, rose or fern.
  if (value == kKing) PaintSword(p, w * 0.82, h * 0.06, h + 4);
  if (value == kJack) PaintFern(p, QPointF(w * 0.80, h), QPointF(w * 0.86, h * 0.06));

  // Shoulders and robe, patterned, with a trimmed opening down the middle.
  QPainterPath shoulders;
  // Both ends lie 2 below h, so the closing edge falls outside the clip and no outline shows along
  // the dividing line.
  shoulders.moveTo(w * 0.06, h + 2);
  shoulders.cubicTo(w * 0.08, h * 0.74, w * 0.26, neckline, cx, neckline);
  shoulders.cubicTo(w * 0.74, neckline, w * 0.92, h * 0.74, w * 0.94, h + 2);
  shoulders.closeSubpath();
  p.setPen(Outline());
  p.setBrush(robe.main);
  p.drawPath(shoulders);
  p.save();
  // This keeps the half's clip and also limits the dots and the trim to the inside of the robe.
  p.setClipPath(shoulders, Qt::IntersectClip);
  p.setPen(Qt::NoPen);
  QColor dots = robe.trim;
  dots.setAlpha(150);
  p.setBrush(dots);
  // Rows are 9 apart. Row index int((y - neckline) / 9) alternates parity, so every other row
  // shifts 6, half the 12-pixel step: 1 gives 6, 2 gives 0.
  for (double y = neckline + 9; y < h + 4; y += 9)
    for (double x = w * 0.08 + (int((y - neckline) / 9) % 2) * 6; x < w; x += 12)
      p.drawEllipse(QPointF(x, y), 2, 2);
  // The trimmed edge of the shoulders.
  p.setBrush(Qt::NoBrush);
  // The 6-wide pen is centred on the edge and the clip keeps only its inner 3 pixels; the outline
  // drawn after restore lies on top.
  p.setPen(QPen(robe.trim, 6));
  p.drawPath(shoulders);
  p.restore();
  p.setPen(Outline());
  p.setBrush(Qt::NoBrush);
  p.drawPath(shoulders);

  // 26 wide at the neckline and 16 at the bottom; it is still drawn with the outline pen set
  // before.
  QPainterPath opening;
  opening.moveTo(cx - 13, neckline);
  opening.lineTo(cx + 13, neckline);
  opening.lineTo(cx + 8, h + 2);
  opening.lineTo(cx - 8, h + 2);
  opening.closeSubpath();
  p.setBrush(robe.trim);
  p.drawPath(opening);
  p.setBrush(value == kJack ? Palette::kCream : Palette::kRed);
  // Buttons are 8 apart and stop before h - 3.
  for (double y = neckline + 9; y < h - 3; y += 8) p.drawEllipse(QPointF(cx, y), 2.4, 2.4);

  // Hair behind the face.
  if (value == kQueen) {
    QPainterPath hair;
    hair.moveTo(head.x() - rx - 6, head.y() + ry + 10);
    hair.cubicTo(head.x() - rx - 12, head.y() - ry, head.x() - rx, head.y() - ry - 7, head.x(),
                 head.y() - ry - 5);
    hair.cubicTo(head.x() + rx, head.y() - ry - 7, head.x() + rx + 12, head.y() - ry,
                 head.x() + rx + 6, head.y() + ry + 10);
    hair.closeSubpath();
    p.setPen(Outline(2));
    p.setBrush(QColor(0xB9, 0x7A, 0x2E));
    p.drawPath(hair);
  } else if (value == kJack) {
    p.setPen(Outline(2));
    p.setBrush(QColor(0x6B, 0x3E, 0x1E));
    p.drawEllipse(QPointF(head.x() - rx + 1, head.y() + 3), 8, 11);
    p.drawEllipse(QPointF(head.x() + rx - 1, head.y() + 3), 8, 11);
  }

  // Collar, then the face.
  p.setPen(Outline(2));
  // The face is drawn after the collar, so it covers the collar's top; at h = 90 the collar spans
  // 57.5 to 70.5 and the chin is at 63.
  p.setBrush(value == kKing ? Palette::kCream : robe.trim);
  p.drawEllipse(QPointF(cx, neckline + 1), 22, 6.5);
  PaintFace(p, head, rx, ry);

  if (value == kKing) {
    // Beard, then the crown.
    QPainterPath beard;
    beard.moveTo(head.x() - rx + 1, head.y() + 2);
    beard.cubicTo(head.x() - rx, head.y() + ry + 10, head.x() - 6, head.y() + ry + 17, head.x(),
                  head.y() + ry + 19);
    beard.cubicTo(head.x() + 6, head.y() + ry + 17, head.x() + rx, head.y() + ry + 10,
                  head.x() + rx - 1, head.y() + 2);
    beard.cubicTo(head.x() + 6, head.y() + 11, head.x() - 6, head.y() + 11, head.x() - rx + 1,
                  head.y() + 2);
    p.setPen(Outline(2));
    p.setBrush(QColor(0xEC, 0xE8, 0xE0));
    p.drawPath(beard);
    // At h = 90 the crown spans 7 to 29, overlapping the head's top (27) by 2.
    PaintCrown(p, cx, head.y() - ry - 20, 40, 22, true);
    // The hand on the sword's grip.
    p.setPen(Outline(2));
    p.setBrush(Palette::kSkin);
    // At the sword's x and h - 10, inside the grip, which spans h - 15 to h - 1.
    p.drawEllipse(QPointF(w * 0.82, h - 10), 6, 6);
  } else if (value == kQueen) {
    PaintCrown(p, cx, head.y() - ry - 15, 32, 18, false);
    PaintRose(p, QPointF(w * 0.2, h * 0.5));
    p.setPen(Outline(2));
    p.setBrush(Palette::kSkin);
    // The rose stem runs (-4, 30) from the flower, so 26 down it lies about 3.5 left: the hand
    // sits on it.
    p.drawEllipse(QPointF(w * 0.2 - 3, h * 0.5 + 26), 6, 6);
  } else {
    // A cap with a feather.
    QPainterPath cap;
    cap.moveTo(head.x() - rx - 7, head.y() - ry * 0.3);
    cap.cubicTo(head.x() - rx - 5, head.y() - ry - 16, head.x() + rx + 5, head.y() - ry - 16,
                head.x() + rx + 7, head.y() - ry * 0.3);
    cap.closeSubpath();
    QPainterPath feather;
    // The feather is drawn before the cap so the cap hides its base; the band then lies along the
    // cap's lower edge.
    feather.moveTo(head.x() + rx - 2, head.y() - ry);
    feather.quadTo(head.x() + rx + 26, head.y() - ry - 24, head.x() + rx + 8, head.y() - ry - 32);
    feather.quadTo(head.x() + rx + 10, head.y() - ry - 14, head.x() + rx - 2, head.y() - ry);
    p.setPen(Outline(2));
    p.setBrush(Palette::kCream);
    p.drawPath(feather);
    p.setBrush(robe.main);
    p.drawPath(cap);
    p.setBrush(robe.trim);
    p.drawRect(QRectF(head.x() - rx - 7, head.y() - ry * 0.3 - 5, 2 * rx + 14, 6));
    p.setBrush(Palette::kSkin);
    p.drawEllipse(QPointF(w * 0.80 + 2, h - 10), 6, 6);
  }
}

void CourtPainter::Paint(QPainter& p, QRectF panel, int value, CardSuit suit) {
  const QColor suitColour = Palette::SuitColour(suit);
  p.save();
  p.setPen(Qt::NoPen);
  QLinearGradient paper(panel.topLeft(), panel.bottomLeft());
  paper.setColorAt(0, Palette::kCream);
  paper.setColorAt(0.5, QColor(0xF3, 0xE6, 0xC4));
  paper.setColorAt(1, Palette::kCream);
  p.setBrush(paper);
  p.drawRect(panel);

  const double halfHeight = panel.height() / 2;
  for (int half = 0; half < 2; ++half) {
    p.save();
    p.setClipRect(panel);
    if (half == 0) {
      p.translate(panel.topLeft());
    } else {
      // Here local (0, 0) is the panel's bottom-right corner, and local (w, halfHeight) is the
      // left end of its middle line.
      p.translate(panel.bottomRight());
      p.rotate(180);
    }
    // In the shifted and, for the second half, turned units, this rectangle is the half being
    // drawn.
    p.setClipRect(QRectF(0, 0, panel.width(), halfHeight));
    PaintHalf(p, panel.width(), halfHeight, value, suit);
    // The suit beside the figure, as on the old court cards.
    p.setPen(Qt::NoPen);
    p.setBrush(suitColour);
    // It lands near the panel's top-left corner for the upper figure and its bottom-right for the
    // lower.
    p.drawPath(SuitShape::At(suit, QPointF(18, 16), 20));
    p.restore();
  }

  // The dividing line and the frame, in the suit's colour with a gold inner line.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(suitColour, 2));
  // Drawn after both halves, over their seam.
  p.drawLine(QPointF(panel.left(), panel.center().y()), QPointF(panel.right(), panel.center().y()));
  p.setPen(QPen(Palette::kGold, 2));
  p.drawRect(panel.adjusted(4, 4, -4, -4));
  p.setPen(QPen(suitColour, 3));
  // A 3-wide pen inset 1.5 fills the panel's outer 3 pixels and stays within it; the gold line
  // lies inside at 4.
  p.drawRect(panel.adjusted(1.5, 1.5, -1.5, -1.5));
  p.restore();
}
