#pragma once

#include "Card.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// Draws every picture of the Fernhollow deck, designed at 176 x 260 and drawn at any size: the
// 52 faces, the back, the four placeholders, and the program's icon. Everything is drawn here,
// nothing is loaded but the font of the corner indices. Needs a QGuiApplication (fonts).
// deckgen writes the deck file from the 176 x 260 pictures; the game draws the default deck
// at the exact size of its cards.
//
// The pictures are later reduced as far as 68 x 100 by the card library's bilinear filter,
// which samples without averaging: so no line is thinner than about 3 pixels where it must
// stay visible, and the right and bottom edges are 3 pixels wide (the filter's last sample
// falls about 2.6 pixels short of them).
class CardPainter {
 public:
  static constexpr int kWidth = 176;
  static constexpr int kHeight = 260;

  // `fontFamily`: the family of the corner indices' ranks (a plain bold sans reads best).
  explicit CardPainter(const QString& fontFamily);

  static constexpr QSize kSize{kWidth, kHeight};

  // The family of the corner indices' font: DejaVu Sans Bold loaded from its file, so that
  // the deck comes out the same wherever it is drawn; else the closest there is.
  static QString IndexFontFamily();

  // A face: value 1 (ace) to 13 (king) of `suit`, `size` pixels large.
  QImage Face(int value, CardSuit suit, QSize size = kSize) const;
  QImage Back(QSize size = kSize) const;
  // The mark of an empty foundation, the same for all four: a frame and the deck's fern.
  QImage Placeholder(QSize size = kSize) const;
  // The program's icon: a card back and the ace of hearts, fanned, `size` x `size`.
  QImage Icon(int size) const;

 private:
  // A card of `size` filled with paper, and a painter whose units are those of a 176 x 260
  // card.
  static QImage Blank(QSize size);
  static void ScaleToDesign(QPainter& painter, QSize size);
  static void PaintEdge(QPainter& painter);
  QPainterPath RankPath(int value, QRectF box) const;
  void PaintIndices(QPainter& painter, int value, CardSuit suit) const;
  void PaintPips(QPainter& painter, int value, CardSuit suit) const;
  void PaintAce(QPainter& painter, CardSuit suit) const;
  void PaintBackDesign(QPainter& painter, QRectF area) const;
  // The deck's emblem, a fern frond about 100 pixels tall, standing on `centre`.
  static void PaintFrond(QPainter& painter, QPointF centre, const QColor& stemColour,
                         const QColor& leafColour);

  QFont indexFont_;
};
