#include "TableWidget.h"

#include "CardWrapper.h"
#include "MessageHook.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <optional>

namespace {

std::optional<GameTable::MouseButton> ToTableButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return GameTable::MouseButton::Left;
    case Qt::RightButton:
      return GameTable::MouseButton::Right;
    case Qt::MiddleButton:
      return GameTable::MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

}  // namespace

TableWidget::TableWidget(Deck& deck, QWidget* parent) : QWidget(parent), table_(deck, *this) {
  setObjectName("Table");
  // The whole table is drawn by every paint: nothing to erase, no system background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(false);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TableWidget::~TableWidget() { table_.SetGame(nullptr); }

void TableWidget::SetTableSize(int width, int height) {
  setFixedSize(std::max(width, 0), std::max(height, 0));
  table_.SetSize(this->width(), this->height());
  emit TableResized();
}

void TableWidget::RequestRepaint() {
  composePending_ = true;
  if (!inDragStep_) update();
}

void TableWidget::ResizeTableBy(int dWidth, int dHeight) {
  // The table has taken its new size already; the widget follows it and the main window
  // follows the widget, which amounts to changing the window's outer size by the difference.
  SetTableSize(table_.GetWidth(), table_.GetHeight());
}

void TableWidget::ShowStatus(const std::string& text) {
  emit StatusChanged(QString::fromStdString(text));
}

bool TableWidget::AskYesNo(const std::string& title, const std::string& text) {
  return MessageHook::ShowMessage(window(), QMessageBox::Question, QString::fromStdString(title),
                                  QString::fromStdString(text),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TableWidget::Beep() { QApplication::beep(); }

void TableWidget::PostNewDeal(std::function<void()> deal) {
  // Queued with this widget as context: it runs after the current event, and never after the
  // widget is gone.
  QMetaObject::invokeMethod(this, [deal = std::move(deal)] { deal(); }, Qt::QueuedConnection);
}

int TableWidget::AskSpiderLevel(int preset) { return preset; }

int TableWidget::AskDiplomatLevel(int preset) { return preset; }

void TableWidget::ComposeIfNeeded() {
  if (!composePending_ && table_.GetOffscreen().GetWidth() == table_.GetWidth() &&
      table_.GetOffscreen().GetHeight() == table_.GetHeight()) {
    return;
  }
  table_.Paint();
  composePending_ = false;
}

void TableWidget::paintEvent(QPaintEvent* event) {
  ComposeIfNeeded();
  const Bitmap& offscreen = table_.GetOffscreen();
  if (offscreen.IsEmpty()) return;
  // The bitmap's words are 0x??RRGGBB, which is Format_RGB32; the image shares the pixels.
  const QImage image(reinterpret_cast<const uchar*>(offscreen.Data()), offscreen.GetWidth(),
                     offscreen.GetHeight(), offscreen.GetWidth() * 4, QImage::Format_RGB32);
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QRect area = event->rect() & image.rect();
  painter.drawImage(area.topLeft(), image, area);

  if (!firstDealShown_ && table_.GetCellCount() > 0) {
    firstDealShown_ = true;
    // The backing store reaches the screen right after this paint; report after that.
    QTimer::singleShot(0, this, [this] { emit FirstDealPainted(); });
  }
}

void TableWidget::resizeEvent(QResizeEvent* event) {
  table_.SetSize(width(), height());
  composePending_ = true;
  QWidget::resizeEvent(event);
}

QRect TableWidget::MovingArea() const {
  QRect area;
  for (int i = 0; i < table_.GetWrapperCount(); ++i) {
    const CardWrapper& wrapper = table_.GetWrapperAt(i);
    if (wrapper.IsMoving()) {
      area |= QRect(wrapper.GetLeft(), wrapper.GetTop(), wrapper.GetWidth(), wrapper.GetHeight());
    }
  }
  return area;
}

void TableWidget::mousePressEvent(QMouseEvent* event) {
  const auto button = ToTableButton(event->button());
  if (!button) return;
  ComposeIfNeeded();
  const QPoint at = event->position().toPoint();
  table_.MousePress(at.x(), at.y(), *button);
}

void TableWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!table_.HasCapture()) return;
  const QPoint at = event->position().toPoint();
  // A drag step moves only the lifted cards: show again just where they were and are.
  const QRect before = MovingArea();
  inDragStep_ = true;
  table_.MouseMove(at.x(), at.y());
  inDragStep_ = false;
  if (composePending_) update(before | MovingArea());
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event) {
  const auto button = ToTableButton(event->button());
  if (!button) return;
  ComposeIfNeeded();
  const QPoint at = event->position().toPoint();
  table_.MouseRelease(at.x(), at.y(), *button);
}

void TableWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const auto button = ToTableButton(event->button());
  if (!button) return;
  ComposeIfNeeded();
  const QPoint at = event->position().toPoint();
  table_.MouseDoubleClick(at.x(), at.y(), *button);
}
