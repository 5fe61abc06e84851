/*
 * Builds a fixed-size, frameless, always-on-top window that holds one centred label in a sunken
 * panel. ShowNow displays it synchronously: it centres the window on the primary screen, processes
 * non-input events until the window is exposed or a short deadline passes, then repaints at once.
 */
#include "TMsgWin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// ShowNow stops waiting after this many milliseconds even if the window is not yet exposed.
constexpr int kExposeWaitMs = 200;
}

TMsgWin::TMsgWin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("MsgWin");
  setFixedSize(kClientWidth, kClientHeight);
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(0, 0, kClientWidth, kClientHeight);
  msg_ = new QLabel(tr("Resizing the cards, please wait..."), panel);
  msg_->setObjectName("Msg");
  msg_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(msg_);
}

void TMsgWin::ShowNow() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - QPoint(kClientWidth / 2, kClientHeight / 2));
  }
  show();
  raise();
  // The caller blocks the event loop next: wait (briefly) until the window system has mapped
  // the window, then paint it now.
  QDeadlineTimer deadline(kExposeWaitMs);
  do {
    // User input is excluded, so clicks and keys are not handled during the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired());
  repaint();
}

QString TMsgWin::GetText() const { return msg_->text(); }
