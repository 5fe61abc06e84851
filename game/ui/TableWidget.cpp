#include "TableWidget.h"

#include "Canvas.h"
#include "CardWrapper.h"
#include "MessageHook.h"
#include "GameRegistry.h"
#include "TLevelWin.h"
#include "TableAccessible.h"
#include "TableCell.h"

#include <QApplication>
#include <QAccessible>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <optional>
#include <utility>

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

qint64 Area(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// A drag step shows the bounding box of the area the lifted cards left and entered when it is
// at most this much (numerator / denominator) larger than the two areas together.
constexpr qint64 kBoundsSlackNum = 5;
constexpr qint64 kBoundsSlackDen = 4;

}  // namespace

TableWidget::TableWidget(Deck& deck, QWidget* parent) : QWidget(parent), table_(deck, *this) {
  // Before anything asks for the widget's interface (a change of its name does), so that the
  // table's own is the one made and kept.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&TableAccessible::Factory);
    return true;
  }();
  (void)factoryInstalled;
  setObjectName("Table");
  // The whole table is drawn by every paint: nothing to erase, no system background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(false);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(tr("Card table"));
}

TableWidget::~TableWidget() { table_.SetGame(nullptr); }

void TableWidget::SetTableSize(int width, int height) {
  setFixedSize(std::max(width, 0), std::max(height, 0));
  table_.SetSize(this->width(), this->height());
  emit TableResized();
}

void TableWidget::RequestRepaint() {
  composePending_ = true;
  if (!inDragStep_) {
    EndDragFrame();
    update();
  }
}

void TableWidget::ResizeTableBy(int dWidth, int dHeight) {
  // The table has taken its new size already; the widget follows it and the main window
  // follows the widget, which amounts to changing the window's outer size by the difference.
  SetTableSize(table_.GetWidth(), table_.GetHeight());
}

void TableWidget::ShowStatus(const std::string& text) {
  emit StatusChanged(QString::fromStdString(text));
  // A status that says what it said before ("Cards to move: 40" after a refused drop) is
  // not spoken again.
  if (!text.empty() && text != lastStatus_) Announce(text);
  lastStatus_ = text;
}

void TableWidget::Announce(const std::string& text) {
  const QString spoken = QString::fromStdString(text);
  emit Announced(spoken);
  if (!QAccessible::isActive() && !accessibleListener_) return;
  auto* table = static_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(this));
  if (!table) return;
  QAccessibleInterface* item = table->child(table->childCount() - 1);
  item->setText(QAccessible::Name, spoken);
  QAccessibleEvent event(item, QAccessible::NameChanged);
  SendAccessibleEvent(event);
}

TableWidget::AccessibleListener TableWidget::accessibleListener_ = nullptr;

void TableWidget::SetAccessibleListener(AccessibleListener listener) {
  accessibleListener_ = listener;
}

void TableWidget::SendAccessibleEvent(QAccessibleEvent& event) {
  if (accessibleListener_) accessibleListener_(&event);
  QAccessible::updateAccessibility(&event);
}

void TableWidget::KeyboardFocusChanged() {
  if (!QAccessible::isActive() && !accessibleListener_) return;
  auto* table = static_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(this));
  QAccessibleInterface* item = table ? table->FocusItem() : nullptr;
  // A key that leaves the focus on the same card says nothing more than its announcement.
  const QString name = item ? item->text(QAccessible::Name) : QString();
  if (!item || (item == lastFocus_ && name == lastFocusName_)) return;
  lastFocus_ = item;
  lastFocusName_ = name;
  QAccessibleEvent event(item, QAccessible::Focus);
  SendAccessibleEvent(event);
}

std::optional<TableKey> TableWidget::KeyOf(int key, Qt::KeyboardModifiers modifiers) {
  const bool control = modifiers & Qt::ControlModifier;
  modifiers &= ~(Qt::KeypadModifier | Qt::ControlModifier);
  if (modifiers != Qt::NoModifier) return std::nullopt;
  switch (key) {
    case Qt::Key_Left:
      return control ? TableKey::PreviousOfKind : TableKey::Left;
    case Qt::Key_Right:
      return control ? TableKey::NextOfKind : TableKey::Right;
    default:
      break;
  }
  if (control) return std::nullopt;
  switch (key) {
    case Qt::Key_Up:
      return TableKey::Up;
    case Qt::Key_Down:
      return TableKey::Down;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return TableKey::Activate;
    case Qt::Key_Escape:
      return TableKey::Cancel;
    case Qt::Key_Tab:
      return TableKey::Stock;
    case Qt::Key_P:
      return TableKey::ToFoundation;
    default:
      return std::nullopt;
  }
}

void TableWidget::keyPressEvent(QKeyEvent* event) {
  const std::optional<TableKey> key = KeyOf(event->key(), event->modifiers());
  if (!key) {
    QWidget::keyPressEvent(event);
    return;
  }
  ComposeIfNeeded();
  table_.KeyPress(*key);
  event->accept();
}

bool TableWidget::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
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

int TableWidget::AskSpiderLevel(int preset) {
  return TLevelWin::Ask(window(), *model::GameNamed("Spider"), preset);
}

int TableWidget::AskDiplomatLevel(int preset) {
  return TLevelWin::Ask(window(), *model::GameNamed("Diplomat"), preset);
}

void TableWidget::HistoryChanged() { emit UndoStateChanged(); }

void TableWidget::DealStarted() { emit DealChanged(); }

void TableWidget::ComposeIfNeeded() {
  if (dragFrameValid_) return;  // the drag steps keep the table's bitmap current
  if (!composePending_ && table_.GetOffscreen().GetWidth() == table_.GetWidth() &&
      table_.GetOffscreen().GetHeight() == table_.GetHeight()) {
    return;
  }
  table_.Paint();
  composePending_ = false;
}

void TableWidget::EndDragFrame() { dragFrameValid_ = false; }

void TableWidget::ComposeDragStep(const QRegion& dirty) {
  const int width = table_.GetWidth();
  const int height = table_.GetHeight();
  const uint32_t background = table_.GetBackground();
  if (!dragFrameValid_) {
    // The resting layer keeps its memory from drag to drag while the table keeps its size.
    // The table's bitmap is current here (no change is pending): it shows the lifted cards
    // where they were before this step, which the step below takes away like any other.
    if (restingLayer_.GetWidth() != width || restingLayer_.GetHeight() != height) {
      restingLayer_.ResizeForOverwrite(width, height);
    }
    Canvas resting(restingLayer_);
    resting.FillRect(Rect{0, 0, width, height}, background, kBlack);
    for (int i = 0; i < table_.GetCellCount(); ++i) table_.GetCell(i).Paint(resting, false, background);
  }
  Canvas frame(table_.GetOffscreen());
  for (const QRect& area : dirty & QRect(0, 0, width, height)) {
    frame.DrawPart(area.x(), area.y(), restingLayer_,
                   Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  }
  for (int i = 0; i < table_.GetCellCount(); ++i) table_.GetCell(i).Paint(frame, true, background);
  dragFrameValid_ = true;
  composePending_ = false;
}

void TableWidget::paintEvent(QPaintEvent* event) {
  ComposeIfNeeded();
  const Bitmap& offscreen = std::as_const(table_).GetOffscreen();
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
  EndDragFrame();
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
  const bool changePending = composePending_;
  inDragStep_ = true;
  table_.MouseMove(at.x(), at.y());
  inDragStep_ = false;
  const QRect after = MovingArea();
  if (changePending) {
    // Something else changed since the last paint, and a full paint is on its way already.
    return;
  }
  if (before.isEmpty() && after.isEmpty()) {
    composePending_ = false;  // nothing lifted, nothing moved
    return;
  }
  // A small step shows their bounding box: it is hardly larger than the two areas, and a
  // single rectangle is shown by a plain copy. A quick flick leaves a gap between them: two
  // rectangles then.
  const QRect bounds = before | after;
  const QRect common = before & after;
  const qint64 covered = Area(before) + Area(after) - Area(common);
  const QRegion dirty = Area(bounds) * kBoundsSlackDen <= covered * kBoundsSlackNum
                            ? QRegion(bounds)
                            : QRegion(before) + QRegion(after);
  ComposeDragStep(dirty);
  update(dirty);
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event) {
  const auto button = ToTableButton(event->button());
  if (!button) return;
  ComposeIfNeeded();
  const QPoint at = event->position().toPoint();
  table_.MouseRelease(at.x(), at.y(), *button);
  if (dragFrameValid_) {
    // The game took the release without asking for a repaint: the drag's layers end anyway.
    EndDragFrame();
    composePending_ = true;
    update();
  }
}

void TableWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const auto button = ToTableButton(event->button());
  if (!button) return;
  ComposeIfNeeded();
  const QPoint at = event->position().toPoint();
  table_.MouseDoubleClick(at.x(), at.y(), *button);
}
