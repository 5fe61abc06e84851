/*
 * Paints the shown bitmap at its own size and turns Qt mouse events into signals that carry
 * integer picture coordinates.
 */
#include "PreviewWidget.h"

#include "Bitmap.h"
#include "BitmapImage.h"

#include <QMouseEvent>
#include <QPainter>

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent) {
  // Mouse tracking makes moves with no button held arrive as well.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(0, 0);
}

void PreviewWidget::SetBitmap(const Bitmap* bitmap) {
  bitmap_ = bitmap;
  const QSize size = bitmap ? QSize(bitmap->GetWidth(), bitmap->GetHeight()) : QSize(0, 0);
  // The fixed size keeps the widget exactly as large as the picture; nullptr gives 0 x 0.
  setFixedSize(size);
  update();
}

void PreviewWidget::paintEvent(QPaintEvent* event) {
  if (!bitmap_ || bitmap_->IsEmpty()) return;
  QPainter painter(this);
  const QRect area = event->rect();
  // Only the damaged rectangle is copied, taken from the same place in the picture.
  painter.drawImage(area.topLeft(), WrapBitmap(*bitmap_), area);
}

void PreviewWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseDown(p.x(), p.y());
}

void PreviewWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseMove(p.x(), p.y());
}

void PreviewWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseUp(p.x(), p.y());
}
