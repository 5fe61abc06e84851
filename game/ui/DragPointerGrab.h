#pragma once

#include <QPoint>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QWidget;
struct xcb_connection_t;

// Takes the pointer from Qt for the rest of a drag on X11, while its mouse button stays down.
// Qt reads the X server's events on a thread of its own and hands them to the main thread:
// two wake-ups and a queue for every motion, which cost the program more than drawing the drag
// step does. This class grabs the pointer on a connection of its own to the same server,
// whose socket the main thread's event loop watches: each motion reaches the step function
// (the widget's coordinates) with one wake-up and no queue, several queued motions as one
// step to the last place. The release of the button ends the grab and goes to the release
// function (the window's coordinates, as a mouse event of the window carries them), which
// hands it to Qt; Qt itself sees neither the motions nor the release.
// The keyboard stays with Qt.
//
// Start refuses, and Qt keeps the pointer, where the grab cannot be had: on other platforms, on
// a display that a connection of its own cannot reach, when the server refuses the grab, or
// when the button went up before the grab took hold. With the environment variable
// ZEL_NO_POINTER_GRAB set it always refuses.
class DragPointerGrab {
 public:
  using Step = std::function<void(QPointF)>;
  // The release's place (the window's coordinates) and button.
  using Release = std::function<void(QPointF, Qt::MouseButton)>;
  DragPointerGrab(Step step, Release release);
  ~DragPointerGrab();
  DragPointerGrab(const DragPointerGrab&) = delete;
  DragPointerGrab& operator=(const DragPointerGrab&) = delete;

  // Takes the pointer over `widget` (which must stay alive until Stop) while `button` (the
  // left, middle or right one) is down from a press in its window.
  bool Start(QWidget& widget, Qt::MouseButton button);
  // Gives the pointer back (a drag that ends before the release); the release then goes to Qt.
  // Also lets go of the grab Qt took back when Start was refused after Qt had let go.
  void Stop();
  bool IsHolding() const { return widget_ != nullptr; }

 private:
  // Opens the connection of its own once: false when it cannot reach Qt's server.
  bool Connect(xcb_connection_t* qtConnection, uint32_t window);
  // Reads what arrived on the connection.
  void Read();
  // Qt asks the server for XInput 2 events of every device on its window, so that each
  // motion comes twice, as the master pointer's and as the physical (slave) device's: the
  // grab takes the first, not the second. For the grab's time Qt asks for the master devices'
  // only (RestoreSelection gives it back what it asked); false when the server did not answer.
  bool SelectMastersOnly(xcb_connection_t* qt, uint32_t window);
  void RestoreSelection();

  Step step_;
  Release release_;
  xcb_connection_t* connection_ = nullptr;
  bool refused_ = false;  // the connection could not be had: never tried again
  uint32_t checkedWindow_ = 0;  // the window last found on the same server
  std::unique_ptr<QSocketNotifier> notifier_;
  QWidget* widget_ = nullptr;
  QWidget* qtGrab_ = nullptr;  // the widget that grabbed the mouse through Qt instead
  uint32_t window_ = 0;
  QPoint offset_;  // the widget's place in its window
  Qt::MouseButton button_ = Qt::NoButton;
  // Qt's selection on its window while it is changed (none when qtConnection_ is null): the
  // entries packed as the request takes them, and their count.
  xcb_connection_t* qtConnection_ = nullptr;
  uint32_t qtWindow_ = 0;
  std::vector<uint32_t> selection_;
  int selectionCount_ = 0;
};
