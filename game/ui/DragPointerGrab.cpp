#include "DragPointerGrab.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

constexpr uint16_t kGrabEvents = XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_RELEASE;

// `button` as the X server numbers it (1 the left, 2 the middle, 3 the right); 0 for any other.
int XButtonOf(Qt::MouseButton button) {
  return button == Qt::LeftButton ? 1 : button == Qt::MiddleButton ? 2 : button == Qt::RightButton ? 3 : 0;
}

}  // namespace

DragPointerGrab::DragPointerGrab(Step step, Release release)
    : step_(std::move(step)), release_(std::move(release)) {}

DragPointerGrab::~DragPointerGrab() {
  Stop();
  notifier_.reset();
  if (connection_) xcb_disconnect(connection_);
}

bool DragPointerGrab::Connect(xcb_connection_t* qtConnection, uint32_t window) {
  if (refused_) return false;
  if (!connection_) {
    // The display Qt reached, as the environment names it.
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
      xcb_disconnect(connection_);
      connection_ = nullptr;
      refused_ = true;
      return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    notifier_->setEnabled(false);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Read(); });
  }
  if (window == checkedWindow_) return true;
  // The same server holds Qt's window, under the same root.
  const Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  const xcb_screen_t* qtScreen = xcb_setup_roots_iterator(xcb_get_setup(qtConnection)).data;
  if (!geometry || !qtScreen || geometry->root != qtScreen->root) {
    refused_ = true;
    return false;
  }
  checkedWindow_ = window;
  return true;
}

bool DragPointerGrab::Start(QWidget& widget, Qt::MouseButton button) {
  if (widget_) return true;
  const int xButton = XButtonOf(button);
  if (xButton == 0 || qEnvironmentVariableIsSet("ZEL_NO_POINTER_GRAB")) return false;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  QWindow* top = widget.window()->windowHandle();
  if (!x11 || !x11->connection() || !top) return false;
  xcb_connection_t* qt = x11->connection();
  const uint32_t window = uint32_t(top->winId());
  if (!Connect(qt, window)) return false;
  // Qt holds the pointer by the press's grabs, the master pointer's and the physical device's:
  // it lets go first, and the server has done so (the reply on Qt's connection that
  // SelectMastersOnly awaits) before the grab of this connection asks.
  xcb_ungrab_pointer(qt, XCB_CURRENT_TIME);
  // Where the grab fails from here on, Qt takes the pointer back, so that it still sees the
  // release (Stop lets it go).
  auto giveBack = [&] {
    RestoreSelection();
    widget.grabMouse();
    qtGrab_ = &widget;
    return false;
  };
  const Reply<xcb_input_xi_query_device_reply_t> devices(
      xcb_input_xi_query_device_reply(qt, xcb_input_xi_query_device(qt, XCB_INPUT_DEVICE_ALL), nullptr));
  if (!devices) return giveBack();
  for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem; xcb_input_xi_device_info_next(&it)) {
    if (it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER)
      xcb_input_xi_ungrab_device(qt, XCB_CURRENT_TIME, it.data->deviceid);
  }
  if (!SelectMastersOnly(qt, window)) return giveBack();
  const Reply<xcb_grab_pointer_reply_t> grab(xcb_grab_pointer_reply(
      connection_,
      xcb_grab_pointer(connection_, 0, window, kGrabEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr));
  if (!grab || grab->status != XCB_GRAB_STATUS_SUCCESS) return giveBack();
  // The button may have gone up while neither held the pointer: Qt's window took the release.
  const Reply<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, window), nullptr));
  if (!pointer || (pointer->mask & (XCB_BUTTON_MASK_1 << (xButton - 1))) == 0) {
    xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    RestoreSelection();
    return false;
  }
  widget_ = &widget;
  window_ = window;
  button_ = button;
  offset_ = widget.mapTo(widget.window(), QPoint(0, 0));
  notifier_->setEnabled(true);
  // Motions that came while the replies were awaited wait in the connection's queue, where
  // the socket's watch does not see them.
  QTimer::singleShot(0, notifier_.get(), [this] { Read(); });
  return true;
}

void DragPointerGrab::Stop() {
  if (qtGrab_) {
    qtGrab_->releaseMouse();
    qtGrab_ = nullptr;
  }
  if (!widget_) return;
  widget_ = nullptr;
  notifier_->setEnabled(false);
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  RestoreSelection();
}

bool DragPointerGrab::SelectMastersOnly(xcb_connection_t* qt, uint32_t window) {
  const Reply<xcb_input_xi_get_selected_events_reply_t> selected(xcb_input_xi_get_selected_events_reply(
      qt, xcb_input_xi_get_selected_events(qt, window), nullptr));
  if (!selected) return false;
  // Each entry packed as the request takes it: its device and mask length in one word, then
  // the mask's words.
  auto add = [](std::vector<uint32_t>& to, uint16_t device, const uint32_t* words, size_t length) {
    const xcb_input_event_mask_t head{device, uint16_t(length)};
    uint32_t word = 0;
    std::memcpy(&word, &head, sizeof word);
    to.push_back(word);
    to.insert(to.end(), words, words + length);
  };
  std::vector<uint32_t> original, changed, allDevices, masters;
  int originalCount = 0, changedCount = 0;
  bool hadMasters = false;
  for (auto it = xcb_input_xi_get_selected_events_masks_iterator(selected.get()); it.rem;
       xcb_input_event_mask_next(&it)) {
    const uint16_t device = it.data->deviceid;
    const uint32_t* words = xcb_input_event_mask_mask(it.data);
    const size_t length = size_t(xcb_input_event_mask_mask_length(it.data));
    add(original, device, words, length);
    ++originalCount;
    if (device == XCB_INPUT_DEVICE_ALL) {
      allDevices.assign(words, words + length);
    } else if (device == XCB_INPUT_DEVICE_ALL_MASTER) {
      masters.assign(words, words + length);
      hadMasters = true;
    } else {
      add(changed, device, words, length);
      ++changedCount;
    }
  }
  if (allDevices.empty()) return true;  // no slave device's report reaches Qt
  // What Qt asked of every device, it asks of the master devices only.
  masters.resize(std::max(masters.size(), allDevices.size()));
  for (size_t i = 0; i < allDevices.size(); ++i) masters[i] |= allDevices[i];
  add(changed, XCB_INPUT_DEVICE_ALL, nullptr, 0);
  add(changed, XCB_INPUT_DEVICE_ALL_MASTER, masters.data(), masters.size());
  changedCount += 2;
  xcb_input_xi_select_events(qt, window, uint16_t(changedCount),
                             reinterpret_cast<const xcb_input_event_mask_t*>(changed.data()));
  if (!hadMasters) {
    // Given back, the master devices' entry goes again.
    add(original, XCB_INPUT_DEVICE_ALL_MASTER, nullptr, 0);
    ++originalCount;
  }
  qtConnection_ = qt;
  qtWindow_ = window;
  selection_ = std::move(original);
  selectionCount_ = originalCount;
  return true;
}

void DragPointerGrab::RestoreSelection() {
  if (!qtConnection_) return;
  xcb_input_xi_select_events(qtConnection_, qtWindow_, uint16_t(selectionCount_),
                             reinterpret_cast<const xcb_input_event_mask_t*>(selection_.data()));
  xcb_flush(qtConnection_);
  qtConnection_ = nullptr;
}

void DragPointerGrab::Read() {
  if (!connection_) return;
  bool moved = false, released = false;
  QPointF at, releasedAt;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_MOTION_NOTIFY) {
      const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
      if (motion->event == window_) {
        at = QPointF(motion->event_x, motion->event_y);
        moved = true;
      }
    } else if (type == XCB_BUTTON_RELEASE) {
      const auto* release = reinterpret_cast<const xcb_button_release_event_t*>(event);
      if (release->event == window_ && release->detail == XButtonOf(button_) && !released) {
        releasedAt = QPointF(release->event_x, release->event_y);
        released = true;
      }
    }
    std::free(event);
  }
  if (xcb_connection_has_error(connection_)) {
    // The server closed this connection, and its grab with it; the release goes to Qt.
    widget_ = nullptr;
    notifier_.release()->deleteLater();  // its signal is being handled
    xcb_disconnect(connection_);
    connection_ = nullptr;
    refused_ = true;
    return;
  }
  if (!widget_) return;
  // Several motions at once: one step to the last place.
  if (moved) step_(at - QPointF(offset_));
  if (released && widget_) {
    const Qt::MouseButton button = button_;
    Stop();
    release_(releasedAt, button);
  }
}
