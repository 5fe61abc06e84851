/*
 * Draws one card-list entry: a background for the checked, pressed or hovered state, the centred
 * thumbnail inside a one-pixel frame, and the elided caption below it.
 */
#include "CardListButton.h"

#include <QPainter>

CardListButton::CardListButton(int record, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), record_(record) {
  setCheckable(true);
  setText(caption);
  setToolTip(caption);
  setFixedSize(kWidth, kHeight);
  // Without focus of its own, the button leaves key presses to the list that holds it.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

void CardListButton::SetThumbnail(const QImage& thumbnail) {
  // A deep copy, because the image passed in may wrap a bitmap that is destroyed after the call.
  thumbnail_ = thumbnail.copy();
  update();
}

void CardListButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // 3 * 2 + 130 = 136 pixels tall, the thumbnail and its margins. Nothing is filled when the
  // button is idle, so the list's grey shows through.
  const QRect frame(0, 0, kWidth, kThumbnailTop * 2 + 130);
  if (isChecked() || isDown()) {
    painter.fillRect(frame, isChecked() ? QColor(48, 84, 140) : QColor(96, 96, 96));
  } else if (underMouse()) {
    painter.fillRect(frame, QColor(150, 150, 150));
  }
  // An 88-wide thumbnail starts at (95 - 88) / 2 = 3.
  const int left = (kWidth - thumbnail_.width()) / 2;
  painter.drawImage(left, kThumbnailTop, thumbnail_);
  painter.setPen(QColor(40, 40, 40));
  painter.drawRect(left - 1, kThumbnailTop - 1, thumbnail_.width() + 1, thumbnail_.height() + 1);

  const QRect captionRect(0, frame.bottom() + 1, kWidth, kCaptionHeight);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  painter.setFont(small);
  painter.setPen(Qt::white);
  const QString caption = QFontMetrics(small).elidedText(text(), Qt::ElideRight, kWidth);
  painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop, caption);
}
