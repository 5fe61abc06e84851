#include "CardPainter.h"

#include "CourtPainter.h"
#include "Palette.h"
#include "SuitShape.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The corner index: the rank centred in a column at the left, the suit mark in a column
// beside it, both inside the top strip that stays visible when cards are fanned down a column.
// The tightest such strip, for its share of the card, is that of Free Cell, Spider and Diplomat
// at 68 x 100: their columns step down 14/88 of the card width, 10 pixels, so rows 0 to 9 of
// each covered card show (26 of these 260 rows). Rank and suit mark fill rows 5 to 21 here,
// which the filter samples as rows 2 to 8 at 68 x 100: one blank row under the top edge and
// one above the next card. At the larger sizes the strip is at least as large a share.
constexpr double kIndexTop = 5;
constexpr double kIndexHeight = 17;
constexpr QRectF kRankBox(4, kIndexTop, 22, kIndexHeight);
// The rank's letters are widened by this factor and their strokes thickened sideways by this
// many pixels (in this many steps), so that they stay solid after the filter.
constexpr double kRankStretch = 1.1;
constexpr double kRankWeight = 2;
constexpr int kRankWeightSteps = 4;
// The gap between the two characters of "10", in cap heights.
constexpr double kRankLetterGap = 0.08;
constexpr QRectF kIndexSuitBox(28, kIndexTop, 18, kIndexHeight);
// The suit mark is widened a little too, so that its lobes stay apart.
constexpr double kIndexSuitStretch = 1.12;
constexpr double kTurnedIndexInset = 2;

// Pip layouts of 2 to 10: the column (0 left, 1 centre, 2 right) and the height from 0
// (top row) to 1 (bottom row); pips below the middle are drawn upside down.
constexpr std::array<double, 3> kPipColumns = {46, 88, 130};
constexpr double kPipTop = 62;
constexpr double kPipBottom = 198;
constexpr double kPipWidth = 32;

struct Pip {
  int column;
  double row;
};

std::vector<Pip> PipLayout(int value) {
  constexpr double third = 1.0 / 3, sixth = 1.0 / 6;
  const std::vector<Pip> sides = {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
  const std::vector<Pip> sixSides = {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
  const std::vector<Pip> eightSides = {{0, 0},     {2, 0},     {0, third}, {2, third},
                                       {0, 2 * third}, {2, 2 * third}, {0, 1},     {2, 1}};
  auto with = [](std::vector<Pip> pips, std::initializer_list<Pip> more) {
    pips.insert(pips.end(), more);
    return pips;
  };
  switch (value) {
    case 2: return {{1, 0}, {1, 1}};
    case 3: return {{1, 0}, {1, 0.5}, {1, 1}};
    case 4: return sides;
    case 5: return with(sides, {{1, 0.5}});
    case 6: return sixSides;
    case 7: return with(sixSides, {{1, 0.25}});
    case 8: return with(sixSides, {{1, 0.25}, {1, 0.75}});
    case 9: return with(eightSides, {{1, 0.5}});
    case 10: return with(eightSides, {{1, sixth}, {1, 1 - sixth}});
  }
  return {};
}

QString RankText(int value) {
  switch (value) {
    case 1: return QStringLiteral("A");
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
  }
  return QString::number(value);
}

// Turns the painter half a turn for the index in the bottom-right corner. Turned about the
// card's centre, that index would stand 1 pixel nearer the right and bottom edges than the
// top-left one stands to the left and top edges (the right and bottom edges are 1 pixel wider),
// and the filter samples the last rows and columns before the edges differently: so it is set
// a further kTurnedIndexInset pixels in. At 68 x 100 both indices then keep one blank row and
// column between their ink and the edges.
void TurnToBottomRight(QPainter& painter) {
  painter.translate(CardPainter::kWidth - kTurnedIndexInset,
                    CardPainter::kHeight - kTurnedIndexInset);
  painter.rotate(180);
}

// The suit mark's ink fills `box`'s height, centred across it.
QPainterPath IndexSuit(CardSuit suit, QRectF box) {
  const QPainterPath unit = SuitShape::IndexUnit(suit);
  const QRectF bounds = unit.boundingRect();
  const double scale = box.height() / bounds.height();
  const double across = std::min(scale * kIndexSuitStretch, box.width() / bounds.width());
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(across, scale);
  t.translate(-bounds.center().x(), -bounds.center().y());
  return t.map(unit);
}

}  // namespace

CardPainter::CardPainter(const QString& fontFamily) : indexFont_(fontFamily) {
  indexFont_.setBold(true);
  indexFont_.setPixelSize(100);
  indexFont_.setHintingPreference(QFont::PreferNoHinting);
}

QImage CardPainter::Blank(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Palette::kPaper);
  return image;
}

void CardPainter::ScaleToDesign(QPainter& painter, QSize size) {
  painter.scale(double(size.width()) / kWidth, double(size.height()) / kHeight);
}

QString CardPainter::IndexFontFamily() {
  // DejaVu Sans Bold (Debian's fonts-dejavu-core): a plain bold sans keeps its shapes when
  // the index is only 7 pixels high.
  static const QString family = [] {
    constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    constexpr const char* kFallbackFamily = "DejaVu Sans";
    if (QFile::exists(kFontFile)) {
      const int id = QFontDatabase::addApplicationFont(kFontFile);
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (!families.isEmpty()) return families.first();
    }
    if (QFontDatabase::families().contains(kFallbackFamily)) return QString(kFallbackFamily);
    return QStringLiteral("sans-serif");
  }();
  return family;
}

void CardPainter::PaintEdge(QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::kEdge);
  // Left and top 2 pixels, right and bottom 3 (see the class comment).
  painter.drawRect(0, 0, kWidth, 2);
  painter.drawRect(0, 0, 2, kHeight);
  painter.drawRect(kWidth - 3, 0, 3, kHeight);
  painter.drawRect(0, kHeight - 3, kWidth, 3);
  painter.restore();
}

QPainterPath CardPainter::RankPath(int value, QRectF box) const {
  // The characters one by one, so that the two of "10" can stand closer than the font sets them.
  const QString text = RankText(value);
  const QFontMetricsF metrics(indexFont_);
  QPainterPath glyphs;
  double pen = 0;
  for (const QChar c : text) {
    QPainterPath glyph;
    glyph.addText(0, 0, indexFont_, QString(c));
    const QRectF ink = glyph.boundingRect();
    if (!glyphs.isEmpty()) pen += kRankLetterGap * metrics.capHeight();
    glyphs.addPath(glyph.translated(pen - ink.left(), 0));
    pen += ink.width();
  }
  // Vertically the ink fills the box, the tail of the Q and the hook of the J included, so
  // that nothing hangs below the strip. Across, every rank has the widths of the same cap
  // height, widened a little, and what is wider than the column ("10") is narrowed to fit.
  // The thickening below adds kRankWeight to the width, so the glyphs are fitted that much
  // narrower.
  const QRectF inner = box.adjusted(0, 0, -kRankWeight, 0);
  const QRectF bounds = glyphs.boundingRect();
  const double scale = inner.height() / bounds.height();
  const double across = std::min(kRankStretch * inner.height() / metrics.capHeight(),
                                 inner.width() / bounds.width());
  QTransform t;
  t.translate(inner.center().x(), inner.top());
  t.scale(across, scale);
  t.translate(-bounds.center().x(), -bounds.top());
  const QPainterPath fitted = t.map(glyphs);
  // Thickened sideways only: heavier upright strokes stay solid after the filter, while the
  // small counters of 8, 6 and 9 keep their height.
  QPainterPath bold = fitted;
  for (int step = 1; step <= kRankWeightSteps; ++step)
    bold = bold.united(fitted.translated(kRankWeight * step / kRankWeightSteps, 0));
  return bold.simplified();
}

void CardPainter::PaintIndices(QPainter& painter, int value, CardSuit suit) const {
  const QColor colour = Palette::SuitColour(suit);
  for (int corner = 0; corner < 2; ++corner) {
    painter.save();
    if (corner == 1) TurnToBottomRight(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(RankPath(value, kRankBox));
    painter.drawPath(IndexSuit(suit, kIndexSuitBox));
    painter.restore();
  }
}

void CardPainter::PaintPips(QPainter& painter, int value, CardSuit suit) const {
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::SuitColour(suit));
  for (const Pip& pip : PipLayout(value)) {
    const QPointF centre(kPipColumns[pip.column], kPipTop + (kPipBottom - kPipTop) * pip.row);
    painter.drawPath(SuitShape::At(suit, centre, kPipWidth, pip.row > 0.5));
  }
}

void CardPainter::PaintAce(QPainter& painter, CardSuit suit) const {
  const QPointF centre(kWidth / 2.0, kHeight / 2.0);
  painter.setPen(Qt::NoPen);
  if (suit == Spades) {
    // The deck's signature card: the spade in a ring of fern fronds.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Palette::kDarkGold, 3));
    painter.drawEllipse(centre, 62, 62);
    painter.setPen(QPen(Palette::kDarkGold, 1.5));
    painter.drawEllipse(centre, 56, 56);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::kGreen);
    for (int i = 0; i < 12; ++i) {
      painter.save();
      painter.translate(centre);
      painter.rotate(i * 30 + 15);
      painter.translate(0, -62);
      QPainterPath leaf;
      leaf.moveTo(0, -9);
      leaf.quadTo(6, 0, 0, 9);
      leaf.quadTo(-6, 0, 0, -9);
      painter.drawPath(leaf);
      painter.restore();
    }
    painter.setBrush(Palette::kBlack);
    painter.drawPath(SuitShape::At(suit, centre, 76));
    return;
  }
  painter.setBrush(Palette::SuitColour(suit));
  painter.drawPath(SuitShape::At(suit, centre, 80));
}

QImage CardPainter::Face(int value, CardSuit suit, QSize size) const {
  QImage image = Blank(size);
  QPainter painter(&image);
  ScaleToDesign(painter, size);
  painter.setRenderHint(QPainter::Antialiasing);
  if (value == 1) {
    PaintAce(painter, suit);
  } else if (value <= 10) {
    PaintPips(painter, value, suit);
  } else {
    CourtPainter::Paint(painter, QRectF(14, 40, kWidth - 28, kHeight - 80), value, suit);
  }
  PaintIndices(painter, value, suit);
  PaintEdge(painter);
  return image;
}

void CardPainter::PaintFrond(QPainter& painter, QPointF centre, const QColor& stemColour,
                             const QColor& leafColour) {
  QPainterPath stem;
  const QPointF base(centre.x() + 4, centre.y() + 48);
  const QPointF tip(centre.x() - 2, centre.y() - 50);
  stem.moveTo(base);
  stem.cubicTo(QPointF(centre.x() - 14, centre.y() + 10), QPointF(centre.x() + 12, centre.y() - 20),
               tip);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(stemColour, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(stem);
  painter.setPen(Qt::NoPen);
  painter.setBrush(leafColour);
  constexpr int kLeaflets = 9;
  for (int i = 0; i < kLeaflets; ++i) {
    const double t = 0.08 + 0.86 * i / (kLeaflets - 1);
    const QPointF at = stem.pointAtPercent(t);
    const double angle = stem.angleAtPercent(t);
    const double length = 30 * (1.0 - 0.75 * t);
    for (int side : {-1, 1}) {
      painter.save();
      painter.translate(at);
      painter.rotate(-angle + side * 55);
      QPainterPath leaf;
      leaf.moveTo(0, 0);
      leaf.quadTo(length * 0.5, -length * 0.22, length, 0);
      leaf.quadTo(length * 0.5, length * 0.22, 0, 0);
      painter.drawPath(leaf);
      painter.restore();
    }
  }
}

void CardPainter::PaintBackDesign(QPainter& painter, QRectF area) const {
  painter.save();
  painter.setClipRect(area);
  painter.fillRect(area, Palette::kForest);
  // A lattice of diamonds, lines thick enough to survive the smallest card size.
  painter.setPen(QPen(QColor(0x3F, 0x8A, 0x5C), 3));
  constexpr double step = 22;
  for (double d = -area.height(); d < area.width() + area.height(); d += step) {
    painter.drawLine(QPointF(area.left() + d, area.top()),
                     QPointF(area.left() + d + area.height(), area.bottom()));
    painter.drawLine(QPointF(area.left() + d, area.bottom()),
                     QPointF(area.left() + d + area.height(), area.top()));
  }
  // A small gold dot in every diamond.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xC9, 0xA2, 0x3F));
  const QPointF centre = area.center();
  for (int i = -12; i <= 12; ++i) {
    for (int j = -12; j <= 12; ++j) {
      const QPointF p(centre.x() + (i + j) * step / 2, centre.y() + (j - i) * step / 2);
      if (area.contains(p)) painter.drawEllipse(p, 2.5, 2.5);
    }
  }
  // The medallion: a cream oval with a fern frond in gold.
  const QRectF oval(centre.x() - 42, centre.y() - 58, 84, 116);
  painter.setBrush(Palette::kForest);
  painter.setPen(QPen(Palette::kGold, 4));
  painter.drawEllipse(oval.adjusted(-6, -6, 6, 6));
  painter.setBrush(Palette::kCream);
  painter.setPen(QPen(Palette::kDarkGold, 2));
  painter.drawEllipse(oval);
  PaintFrond(painter, centre, Palette::kForest, Palette::kGreen);
  painter.restore();
}

QImage CardPainter::Back(QSize size) const {
  QImage image = Blank(size);
  QPainter painter(&image);
  ScaleToDesign(painter, size);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area(9, 9, kWidth - 19, kHeight - 19);
  PaintBackDesign(painter, area);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Palette::kGold, 3));
  painter.drawRect(area.adjusted(1.5, 1.5, -1.5, -1.5));
  PaintEdge(painter);
  return image;
}

QImage CardPainter::Placeholder(QSize size) const {
  // Made for the table's grey: a slot a shade darker, a soft light outline and the deck's
  // fern, faintly. No suit mark: an ace goes to the first empty foundation, whatever its suit.
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(0x74, 0x74, 0x74));
  QPainter painter(&image);
  ScaleToDesign(painter, size);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0xA8, 0xA8, 0xA8), 4));
  painter.drawRoundedRect(QRectF(10, 10, kWidth - 21, kHeight - 21), 14, 14);
  PaintFrond(painter, QPointF(kWidth / 2.0, kHeight / 2.0), QColor(0x88, 0x88, 0x88),
             QColor(0x8E, 0x8E, 0x8E));
  painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));
  return image;
}

QImage CardPainter::Icon(int size) const {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const double scale = size / 352.0;
  painter.scale(scale, scale);
  const QImage back = Back();
  const QImage ace = Face(1, Hearts);
  painter.save();
  painter.translate(122, 186);
  painter.rotate(-14);
  painter.drawImage(QPointF(-kWidth / 2.0, -kHeight / 2.0), back);
  painter.restore();
  painter.save();
  painter.translate(237, 161);
  painter.rotate(10);
  painter.drawImage(QPointF(-kWidth / 2.0, -kHeight / 2.0), ace);
  painter.restore();
  return image;
}
