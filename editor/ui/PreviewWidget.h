#pragma once

#include <QWidget>

class Bitmap;

// The preview: shows a bitmap at its own size with its top-left pixel at the widget's
// top-left, so widget coordinates are picture coordinates, and reports every press, move
// (with or without a button) and release in those coordinates.
class PreviewWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWidget(QWidget* parent = nullptr);

  // The bitmap to show, not owned; nullptr shows nothing. Resizes the widget to the bitmap.
  void SetBitmap(const Bitmap* bitmap);

 signals:
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const Bitmap* bitmap_ = nullptr;
};
