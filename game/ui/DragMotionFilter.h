#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointF>

#include <cstdint>
#include <functional>

class QWidget;

// Takes the pointer's motion over one widget's window out of Qt's event handling while a drag
// draws straight to that window on X11: each XInput 2 motion event of the window from the
// master pointer goes to the step function (the widget's coordinates) and no further, which
// skips Qt's dispatch of a mouse event, costlier than the drawing of the step. Every other
// event (the buttons, other windows, the same motion as a slave device reports it) goes on to
// Qt, which sends a move to the release's place before the release.
class DragMotionFilter : public QAbstractNativeEventFilter {
 public:
  explicit DragMotionFilter(std::function<void(QPointF)> step) : step_(std::move(step)) {}
  ~DragMotionFilter() override;
  DragMotionFilter(const DragMotionFilter&) = delete;
  DragMotionFilter& operator=(const DragMotionFilter&) = delete;

  // Starts taking the motion over `widget` (which must stay alive until Stop) where Qt reads
  // XInput 2 events from an X server; false: the motion goes through Qt as usual.
  bool Start(QWidget& widget);
  void Stop();
  bool IsTaking() const { return widget_ != nullptr; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void(QPointF)> step_;
  QWidget* widget_ = nullptr;
  uint32_t window_ = 0;
  QPoint offset_;  // the widget's place in its window
  uint8_t opcode_ = 0;  // the XInput extension's major opcode
};
