#include "MessageHook.h"

#include <utility>

namespace MessageHook {
namespace {

Handler& CurrentHandler() {
  static Handler handler;
  return handler;
}

}  // namespace

void SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
  if (const Handler& handler = CurrentHandler()) return handler(icon, title, text, buttons);
  QMessageBox box(icon, title, text, buttons, parent);
  // The lowest-valued standard button is the first one in the box (Yes before No, Ok first).
  for (int bit = 0; bit < 32; ++bit) {
    const auto button = QMessageBox::StandardButton(1u << bit);
    if (buttons.testFlag(button)) {
      box.setDefaultButton(button);
      break;
    }
  }
  return QMessageBox::StandardButton(box.exec());
}

}  // namespace MessageHook
