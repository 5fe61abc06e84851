/*
 * Builds the editor's tool-bar icons by painting simple vector shapes onto a transparent 24 by 24
 * pixmap at run time. Each public function hands a lambda to Draw, which prepares an antialiased
 * painter, runs the lambda and wraps the pixmap in a QIcon; New reuses the shared Page outline.
 */
#include "ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

constexpr int kSize = 24;

QIcon Draw(const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  // Painting is ended before the pixmap is wrapped, so the icon gets the finished drawing.
  painter.end();
  return QIcon(pixmap);
}

void Page(QPainter& p) {
  QPainterPath page;
  // The half-pixel coordinates put one-pixel lines on pixel centres, so they stay sharp under
  // antialiasing.
  page.moveTo(5.5, 2.5);
  page.lineTo(14.5, 2.5);
  page.lineTo(19.5, 7.5);
  page.lineTo(19.5, 21.5);
  page.lineTo(5.5, 21.5);
  page.closeSubpath();
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.setBrush(QColor(210, 210, 210));
  // This grey triangle fills the cut top-right corner of the page as its folded flap.
  p.drawPolygon(QPolygonF({QPointF(14.5, 2.5), QPointF(14.5, 7.5), QPointF(19.5, 7.5)}));
}

}  // namespace

namespace ToolIcons {

QIcon New() {
  return Draw([](QPainter& p) { Page(p); });
}

QIcon Open() {
  return Draw([](QPainter& p) {
    p.setPen(QPen(QColor(120, 80, 20), 1));
    p.setBrush(QColor(235, 190, 90));
    p.drawPolygon(QPolygonF({QPointF(2.5, 5.5), QPointF(9.5, 5.5), QPointF(11.5, 7.5),
                             QPointF(19.5, 7.5), QPointF(19.5, 19.5), QPointF(2.5, 19.5)}));
    p.setBrush(QColor(250, 215, 120));
    // The front flap is wider at the top (5.5 to 22.5) than at the bottom, so the folder looks
    // open.
    p.drawPolygon(QPolygonF({QPointF(5.5, 11.5), QPointF(22.5, 11.5), QPointF(19.5, 19.5),
                             QPointF(2.5, 19.5)}));
  });
}

QIcon Save() {
  return Draw([](QPainter& p) {
    p.setPen(QPen(QColor(30, 50, 90), 1));
    p.setBrush(QColor(60, 100, 170));
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 3.5, 9, 6));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(6.5, 13.5, 11, 7));
  });
}

QIcon ImportImage() {
  return Draw([](QPainter& p) {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(170, 215, 245));
    p.drawRect(QRectF(2.5, 4.5, 19, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPointF(16.5, 9), 2.5, 2.5);
    p.setBrush(QColor(60, 140, 60));
    p.drawPolygon(QPolygonF({QPointF(3, 19), QPointF(9, 10), QPointF(14, 16), QPointF(16, 14),
                             QPointF(21, 19)}));
  });
}

QIcon CropImage() {
  return Draw([](QPainter& p) {
    // Two crossing L shapes form the crop marks; the square caps carry each stroke past its end so
    // the corners close.
    p.setPen(QPen(QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::SquareCap));
    p.drawPolyline(QPolygonF({QPointF(7, 2), QPointF(7, 17), QPointF(22, 17)}));
    p.drawPolyline(QPolygonF({QPointF(2, 7), QPointF(17, 7), QPointF(17, 22)}));
    p.setPen(QPen(QColor(200, 40, 40), 1.2));
    p.drawLine(QPointF(9, 15), QPointF(15, 9));
  });
}

}  // namespace ToolIcons
