#include "DragMotionFilter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kXInput[] = "XInputExtension";

// The XInput extension's major opcode on `connection`, 0 when it is missing; asked once.
uint8_t XInputOpcode(xcb_connection_t* connection) {
  static xcb_connection_t* askedOn = nullptr;
  static uint8_t opcode = 0;
  if (askedOn != connection) {
    askedOn = connection;
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, uint16_t(std::strlen(kXInput)), kXInput), nullptr);
    opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
  }
  return opcode;
}

}  // namespace

DragMotionFilter::~DragMotionFilter() { Stop(); }

bool DragMotionFilter::Start(QWidget& widget) {
  Stop();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  QWindow* top = widget.window()->windowHandle();
  if (!x11 || !x11->connection() || !top) return false;
  opcode_ = XInputOpcode(x11->connection());
  if (!opcode_) return false;
  widget_ = &widget;
  window_ = uint32_t(top->winId());
  offset_ = widget.mapTo(widget.window(), QPoint(0, 0));
  QCoreApplication::instance()->installNativeEventFilter(this);
  return true;
}

void DragMotionFilter::Stop() {
  if (!widget_) return;
  QCoreApplication::instance()->removeNativeEventFilter(this);
  widget_ = nullptr;
}

bool DragMotionFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!widget_ || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_GE_GENERIC) return false;
  const auto* motion = static_cast<const xcb_input_motion_event_t*>(message);
  if (motion->extension != opcode_ || motion->event_type != XCB_INPUT_MOTION ||
      motion->event != window_) {
    return false;
  }
  // The server also reports the motion as the physical device's own (a slave device: its id
  // is the event's source), which Qt reads for the scroll wheel's valuators: it goes on to Qt,
  // and only the pointer's report (the master device's) makes a step.
  if (motion->deviceid == motion->sourceid) return false;
  // 16.16 fixed point, in the window's pixels.
  constexpr double kOne = 65536.0;
  step_(QPointF(motion->event_x / kOne, motion->event_y / kOne) - QPointF(offset_));
  return true;
}
