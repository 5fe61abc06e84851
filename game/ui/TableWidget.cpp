#include "TableWidget.h"

#include "Canvas.h"
#include "Card.h"
#include "CardWrapper.h"
#include "CoveringTiles.h"
#include "MessageHook.h"
#include "GameRegistry.h"
#include "TLevelWin.h"
#include "TableAccessible.h"
#include "TableCell.h"
#include "TableFit.h"
#include "CardGame.h"
#include "Rules.h"

#include <QApplication>
#include <QAccessible>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The grid (pixels) on which the areas a drag builds up grow (CoveringTiles).
constexpr int kDragTile = 32;

// The animation timer's period: a frame at 60 Hz.
constexpr int kFrameMs = 16;

// The frame around the pile that would take the dragged cards: its colour, and its thickness
// as a part of the card width (at least kMinHighlightWidth pixels).
constexpr uint32_t kHighlightColor = 0x4CE84C;
constexpr int kHighlightPerCardWidth = 44;
constexpr int kMinHighlightWidth = 2;

// The lifted cards' shadow, as parts of the card size: its offset to the lower right, its
// blur radius, and how dark it is at its core (out of 256).
constexpr int kShadowOffsetPerWidth = 30;
constexpr int kShadowOffsetPerHeight = 36;
constexpr int kShadowBlurPerWidth = 20;
constexpr int kShadowDarkness = 120;
// The shadow mask's value that leaves a pixel as it is.
constexpr uint8_t kKeepPixel = 255;

// How much of the pixel at `i` a box blur of radius `r` over [r, r + length) covers, smoothed,
// 0 .. 256.
int BlurProfile(int i, int r, int length) {
  const double centre = i + 0.5;
  const double covered = std::min(centre + r, double(r + length)) - std::max(centre - r, double(r));
  const double c = std::clamp(covered / (2.0 * r), 0.0, 1.0);
  return int(std::lround(256.0 * c * c * (3.0 - 2.0 * c)));
}

int64_t SlowdownFromEnvironment() {
  const char* text = std::getenv("ZEL_ANIMATION_SLOWDOWN");
  const long factor = text ? std::strtol(text, nullptr, 10) : 1;
  return factor >= 1 && factor <= 1000 ? factor : 1;
}

}  // namespace

TableWidget::TableWidget(Deck& deck, QWidget* parent)
    : QWidget(parent), table_(deck, *this), placeOnly_(1, 1) {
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
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(tr("Card table"));
  slowdown_ = SlowdownFromEnvironment();
  traceFrames_ = qEnvironmentVariableIsSet("ZEL_TRACE_ANIMATION");
  steadyClock_.start();
  animationTimer_.setTimerType(Qt::PreciseTimer);
  animationTimer_.setInterval(kFrameMs);
  connect(&animationTimer_, &QTimer::timeout, this, &TableWidget::AnimationFrame);
}

TableWidget::~TableWidget() {
  if (filtering_) qApp->removeEventFilter(this);
  if (celebration_) celebration_->quit();
  table_.SetGame(nullptr);
}

void TableWidget::SetAnimationsEnabled(bool enabled) {
  if (!enabled) FinishAnimation();
  animator_.SetEnabled(enabled);
}

void TableWidget::SetAnimationClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

int64_t TableWidget::AnimationNow() const {
  if (clock_) return clock_();
  return steadyClock_.elapsed() / slowdown_;
}

void TableWidget::StartAnimation() {
  if (!filtering_) {
    qApp->installEventFilter(this);
    filtering_ = true;
  }
  if (!animationTimer_.isActive()) animationTimer_.start();
}

void TableWidget::StopAnimation() {
  if (traceFrames_ && framesDrawn_ > 0) {
    fprintf(stderr, "ZEL_ANIMATION_FRAMES %d\n", framesDrawn_);
    fflush(stderr);
  }
  framesDrawn_ = 0;
  animationTimer_.stop();
  if (filtering_) {
    qApp->removeEventFilter(this);
    filtering_ = false;
  }
  if (celebration_) celebration_->quit();
}

void TableWidget::UpdateRects(const std::vector<Rect>& rects) {
  QRegion region;
  for (const Rect& r : rects)
    if (!r.IsEmpty()) region += ToWidget(QRect(r.left, r.top, r.Width(), r.Height()));
  if (!region.isEmpty()) update(region);
}

void TableWidget::UpdateTableRegion(const QRegion& region) {
  if (devicePixelRatioF() == 1.0) {
    update(region);
    return;
  }
  QRegion shown;
  for (const QRect& r : region) shown += ToWidget(r);
  update(shown);
}

void TableWidget::AnimationFrame() {
  ++framesDrawn_;
  std::vector<Rect> dirty;
  animator_.Step(table_, restingLayer_, AnimationNow(), dirty);
  if (!animator_.IsRunning() && celebrationPending_) {
    celebrationPending_ = false;
    animator_.Celebrate(table_, restingLayer_, AnimationNow(), dirty);
  }
  UpdateRects(dirty);
  if (!animator_.IsRunning()) StopAnimation();
}

void TableWidget::FinishAnimation() {
  celebrationPending_ = false;
  if (animator_.IsRunning()) {
    std::vector<Rect> dirty;
    animator_.Finish(table_, restingLayer_, dirty);
    UpdateRects(dirty);
  }
  StopAnimation();
}

void TableWidget::Celebrate() {
  RepaintAfterDrag();
  if (!animator_.IsEnabled() || !isVisible() || celebration_) return;
  // The winning move glides to its place first.
  ComposeIfNeeded();
  update();
  celebrationPending_ = true;
  StartAnimation();
  QEventLoop loop;
  celebration_ = &loop;
  loop.exec();
  celebration_ = nullptr;
}

bool TableWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == exposeWatch_) {
    // The window shows Qt's backing store again, which lacks what the drag showed straight
    // in the window: that is painted anew from the table's bitmap.
    const QRegion shown = blitter_.TakeShown();
    if (!shown.isEmpty()) update(shown);
    return false;
  }
  // A celebration runs inside the gesture that won, as the play-again question after it does:
  // like that modal question, it keeps all input away from the program (the rest of the
  // gesture would win again), and a press or key ends it.
  const bool celebrating = celebration_ != nullptr;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      FinishAnimation();
      if (celebrating) return true;
      break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
      if (celebrating) return true;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TableWidget::SetTableSize(int width, int height) {
  FinishAnimation();
  preferredSize_ = QSize(std::max(width, 0), std::max(height, 0));
  updateGeometry();
  resize(preferredSize_);
  if (TakeWidgetSize()) FitCards();
  emit TableResized();
}

QSize TableWidget::sizeHint() const {
  return preferredSize_.isValid() ? preferredSize_ : QWidget::sizeHint();
}

QSize TableWidget::NeededSize(int cardWidth, int cardHeight) const {
  const CardGame* game = table_.GetGame();
  if (!game || !game->GetRules()) return size();
  const TableFit::CardSize needed =
      TableFit::NeededTable(game->GetRules()->Size(), {cardWidth, cardHeight});
  return QSize(needed.width, needed.height);
}

bool TableWidget::TakeWidgetSize() {
  const qreal ratio = devicePixelRatioF();
  const int width = int(std::lround(this->width() * ratio));
  const int height = int(std::lround(this->height() * ratio));
  if (width == table_.GetWidth() && height == table_.GetHeight()) return false;
  table_.SetSize(width, height);
  EndDragFrame();
  composePending_ = true;
  return true;
}

void TableWidget::FitCards() {
  CardGame* game = table_.GetGame();
  if (!game || !game->GetRules()) return;
  const model::TableSize size = game->GetRules()->Size();
  const qreal ratio = devicePixelRatioF();
  const TableFit::CardSize smallest{TableFit::kMinCardWidth,
                                    TableFit::CardHeightFor(TableFit::kMinCardWidth)};
  const TableFit::CardSize least = TableFit::NeededTable(size, smallest);
  setMinimumSize(int(std::ceil(least.width / ratio)), int(std::ceil(least.height / ratio)));
  const TableFit::CardSize card = TableFit::FitCards(size, table_.GetWidth(), table_.GetHeight());
  if (card.width != table_.GetCardWidth() || card.height != table_.GetCardHeight()) {
    table_.ResizeCards(card.width, card.height);
    emit CardsResized();
  } else {
    game->Layout();
    RequestRepaint();
  }
}

void TableWidget::RequestRepaint() {
  composePending_ = true;
  if (releasing_) {
    repaintAfterDrag_ = true;
    EndDragFrame();
    return;
  }
  if (!inDragStep_) {
    EndDragFrame();
    update();
  }
}

void TableWidget::ResizeTableBy(int, int) {
  // A game on the model lays itself out in the size the window gives (KeepsTableSize) and
  // never asks; a game of its own asks for its table, which the widget and window then take.
  const qreal ratio = devicePixelRatioF();
  SetTableSize(int(std::lround(table_.GetWidth() / ratio)), int(std::lround(table_.GetHeight() / ratio)));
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
  if (event->key() == Qt::Key_H && !(event->modifiers() & ~Qt::KeypadModifier)) {
    emit HintKey();
    event->accept();
    return;
  }
  if (!key) {
    QWidget::keyPressEvent(event);
    return;
  }
  FinishAnimation();
  ComposeIfNeeded(TableAnimator::ComposeMode::Snap);
  table_.KeyPress(*key);
  event->accept();
}

void TableWidget::focusInEvent(QFocusEvent*) {}

void TableWidget::focusOutEvent(QFocusEvent*) {}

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
  RepaintAfterDrag();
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
  RepaintAfterDrag();
  return TLevelWin::Ask(window(), *model::GameNamed("Spider"), preset);
}

int TableWidget::AskDiplomatLevel(int preset) {
  RepaintAfterDrag();
  return TLevelWin::Ask(window(), *model::GameNamed("Diplomat"), preset);
}

void TableWidget::HistoryChanged() { emit UndoStateChanged(); }

void TableWidget::DealStarted() {
  // The deal before it is gone with every sprite it had.
  celebrationPending_ = false;
  StopAnimation();
  animator_.ExpectDeal();
  emit DealChanged();
}

void TableWidget::PositionChanged() { emit PositionShown(); }

std::optional<uint32_t> TableWidget::ChooseDealNumber(uint32_t limit) {
  return dealChooser_ ? dealChooser_(limit) : std::nullopt;
}

void TableWidget::ComposeIfNeeded(TableAnimator::ComposeMode mode, const std::vector<Rect>* area) {
  if (dragFrameValid_) {
    // The drag steps shown straight in the window left the table's bitmap behind there.
    BringCurrent();
    return;
  }
  if (!composePending_ && table_.GetOffscreen().GetWidth() == table_.GetWidth() &&
      table_.GetOffscreen().GetHeight() == table_.GetHeight()) {
    return;
  }
  const bool dragging = table_.HasCapture() && dragMoved_;
  if (animator_.Compose(table_, restingLayer_, AnimationNow(), mode, dragging, area))
    StartAnimation();
  composed_ = TakeSnapshot();
  composePending_ = false;
  highlightRect_ = QRect();  // not in the composed picture
}

void TableWidget::BringCurrent() {
  if (stale_.isEmpty()) return;
  const QRegion stale = stale_;
  ComposeDragStep(stale, true);
}

bool TableWidget::StartDirectSteps() {
  if (!blitter_.Begin(*this, QSize(table_.GetWidth(), table_.GetHeight()))) return false;
  motionFilter_.Start(*this);
  if (grabButton_ != Qt::NoButton) {
    // Once a press: a refusal (the button went up meanwhile) is not asked again.
    pointerGrab_.Start(*this, std::exchange(grabButton_, Qt::NoButton));
  }
  exposeWatch_ = window()->windowHandle();
  exposeWatch_->installEventFilter(this);
  return true;
}

void TableWidget::ReleaseFromGrab(QPointF inWindow, Qt::MouseButton button) {
  QWindow* window = this->window()->windowHandle();
  if (!window) return;
  QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow,
                      QPointF(window->mapToGlobal(inWindow.toPoint())), button, Qt::NoButton,
                      QGuiApplication::keyboardModifiers());
  QCoreApplication::sendEvent(window, &release);
}

void TableWidget::EndDragFrame() {
  dragFrameValid_ = false;
  serverSteps_.valid = false;
  const QRegion stale = stale_;
  if (!stale_.isEmpty()) {
    // The lifted cards may have gone elsewhere: the bitmap is composed anew.
    stale_ = QRegion();
    composePending_ = true;
  }
  // What the drag showed past the backing store goes there now.
  motionFilter_.Stop();
  blitter_.End();
  if (exposeWatch_) exposeWatch_->removeEventFilter(this);
  exposeWatch_ = nullptr;
  const QRegion shown = blitter_.TakeShown();
  if (!shown.isEmpty()) update(shown);
  // A release composes the drag's area anew: with what the bitmap lacks and the window showed.
  dragArea_ += stale + shown;
}

void TableWidget::ComposeDragStep(const QRegion& dirty, bool drawFaces) {
  serverSteps_.tiles = QRect();  // stale_ changes below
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
    restingReady_ = QRegion();
  }
  Canvas frame(table_.GetOffscreen());
  const QRegion shown = dirty & QRect(0, 0, width, height);
  // What the lifted cards cover opaquely is drawn over below: only the rest is restored.
  const QRegion faces = OpaqueLiftedArea(QPoint());
  const QRegion restored = shown - faces;
  ReadyResting(restored);
  for (const QRect& area : restored) {
    frame.DrawPart(area.x(), area.y(), restingLayer_,
                   Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  }
  PaintHighlight(frame);
  const QRect lifted = MovingArea();
  if (!lifted.isEmpty()) {
    // The lifted cards cover most of their shadow: only the band beside them is darkened.
    const QRegion band = (shown & ShadowRect(lifted)) - QRegion(lifted);
    for (const QRect& area : band) PaintShadow(lifted, area);
  }
  if (drawFaces) {
    for (int i = 0; i < table_.GetCellCount(); ++i) table_.GetCell(i).Paint(frame, true, background);
    stale_ -= shown;
  } else {
    PlaceMovingCards();
    stale_ = (stale_ - shown) + faces;
  }
  animator_.RecordDrawn(table_);
  dragFrameValid_ = true;
  composePending_ = false;
}

void TableWidget::ReadyResting(const QRegion& area) {
  const int width = table_.GetWidth();
  const int height = table_.GetHeight();
  const uint32_t background = table_.GetBackground();
  const QRegion tiles = CoveringTiles(area, kDragTile) & QRect(0, 0, width, height);
  for (const QRect& part : tiles - restingReady_) {
    Canvas resting(restingLayer_);
    resting.SetClip(Rect{part.left(), part.top(), part.right() + 1, part.bottom() + 1});
    resting.FillRect(Rect{0, 0, width, height}, background, kBlack);
    for (int i = 0; i < table_.GetCellCount(); ++i) table_.GetCell(i).Paint(resting, false, background);
  }
  restingReady_ += tiles;
}

void TableWidget::PlaceMovingCards() {
  // The moving pass places and shows the cards as it does when it draws, drawing nothing.
  Canvas nowhere(placeOnly_);
  for (int i = 0; i < table_.GetCellCount(); ++i)
    table_.GetCell(i).Paint(nowhere, true, table_.GetBackground());
}

void TableWidget::ComposeStepInServer(const QRegion& dirty, const QRegion& faces, QPoint origin,
                                      const QRect& lifted, const QRect& oldHighlight,
                                      const QRect& tiles) {
  const bool steady = serverSteps_.valid && !tiles.isNull();
  const QRect tableRect(0, 0, table_.GetWidth(), table_.GetHeight());
  const QRegion shown = dirty & tableRect;
  // The server's layer holds the resting layer with the target's frame.
  if (oldHighlight != highlightRect_) blitter_.ForgetLayer(QRegion(oldHighlight) + highlightRect_);
  const QRegion under = shown - faces;
  QRegion lacking;
  if (!blitter_.LayerHolds(under)) {
    lacking = blitter_.LayerLacks(CoveringTiles(under, kDragTile) & tableRect);
  }
  if (!lacking.isEmpty()) {
    // Composed in the table's bitmap, which is then behind there until BringCurrent.
    ReadyResting(lacking);
    Canvas frame(table_.GetOffscreen());
    for (const QRect& area : lacking) {
      const Rect part{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
      frame.SetClip(part);
      frame.DrawPart(area.x(), area.y(), restingLayer_, part);
      PaintHighlight(frame);
    }
    blitter_.PutLayer(table_.GetOffscreen(), lacking);
  }
  const QRect shadow = ShadowRect(lifted);
  MakeShadowMask(lifted);
  blitter_.SetShadowMask(shadowMask_, shadowSize_);
  if (steady) {
    // Only the lifted cards moved since the last step, and the game placed them.
    animator_.RecordDrawnOf(table_, serverSteps_.moving);
  } else {
    PlaceMovingCards();
    animator_.RecordDrawn(table_);
  }
  blitter_.Compose(dirty, shadow, faces, origin, tableRect.size());
  if (!steady || tiles != serverSteps_.tiles || !lacking.isEmpty()) {
    stale_ += CoveringTiles(shown, kDragTile) + lacking;
  }
  serverSteps_.tiles = tiles;
  composePending_ = false;
}

QRect TableWidget::HighlightRect(int cell) const {
  if (cell < 0 || cell >= table_.GetCellCount()) return QRect();
  const InclusiveRect target = table_.GetCell(cell).GetTargetRect();
  const int band = std::max(kMinHighlightWidth, table_.GetCardWidth() / kHighlightPerCardWidth);
  return QRect(QPoint(target.left, target.top), QPoint(target.right, target.bottom))
      .adjusted(-band, -band, band, band);
}

void TableWidget::PaintHighlight(Canvas& canvas) const {
  if (highlightRect_.isEmpty()) return;
  const int band = std::max(kMinHighlightWidth, table_.GetCardWidth() / kHighlightPerCardWidth);
  const int left = highlightRect_.left();
  const int top = highlightRect_.top();
  const int right = highlightRect_.right() + 1;
  const int bottom = highlightRect_.bottom() + 1;
  canvas.FillSolid(Rect{left, top, right, top + band}, kHighlightColor);
  canvas.FillSolid(Rect{left, bottom - band, right, bottom}, kHighlightColor);
  canvas.FillSolid(Rect{left, top + band, left + band, bottom - band}, kHighlightColor);
  canvas.FillSolid(Rect{right - band, top + band, right, bottom - band}, kHighlightColor);
}

QRect TableWidget::ShadowRect(const QRect& area) const {
  if (area.isEmpty()) return QRect();
  // The blur reaches no further than the offset: the shadow shows only right of and below
  // the cards, so a step redraws no band along their left and top edges.
  const int blur = std::max(1, table_.GetCardWidth() / kShadowBlurPerWidth);
  const int dx = std::max(blur, table_.GetCardWidth() / kShadowOffsetPerWidth);
  const int dy = std::max(blur, table_.GetCardHeight() / kShadowOffsetPerHeight);
  return area.translated(dx, dy).adjusted(-blur, -blur, blur, blur);
}

QRect TableWidget::LiftedArea() const {
  const QRect area = MovingArea();
  return area | ShadowRect(area);
}

void TableWidget::MakeShadowMask(const QRect& area) {
  const QRect shadow = ShadowRect(area);
  if (shadowSize_ == shadow.size()) return;
  // One profile across and one down: the blur of a rectangle is their product. Under the
  // lifted cards themselves the mask keeps the pixel.
  const int blur = (shadow.width() - area.width()) / 2;
  std::vector<int> across(size_t(shadow.width()));
  for (int i = 0; i < shadow.width(); ++i) across[size_t(i)] = BlurProfile(i, blur, area.width());
  std::vector<int> down(size_t(shadow.height()));
  for (int i = 0; i < shadow.height(); ++i)
    down[size_t(i)] = BlurProfile(i, blur, area.height()) * kShadowDarkness / 256;
  const QRect under = area.translated(-shadow.topLeft()) & QRect(QPoint(0, 0), shadow.size());
  shadowMask_.resize(size_t(shadow.width()) * size_t(shadow.height()));
  for (int y = 0; y < shadow.height(); ++y) {
    uint8_t* row = shadowMask_.data() + size_t(y) * size_t(shadow.width());
    const int d = down[size_t(y)];
    for (int x = 0; x < shadow.width(); ++x)
      row[x] = uint8_t(kKeepPixel - std::min(255, (across[size_t(x)] * d) >> 8));
    if (y >= under.top() && y <= under.bottom())
      std::fill(row + under.left(), row + under.right() + 1, kKeepPixel);
  }
  shadowSize_ = shadow.size();
}

void TableWidget::PaintShadow(const QRect& area, const QRect& clip) {
  const QRect shadow = ShadowRect(area);
  const QRect part = shadow & clip & QRect(0, 0, table_.GetWidth(), table_.GetHeight());
  if (part.isEmpty()) return;
  MakeShadowMask(area);
  Bitmap& bitmap = table_.GetOffscreen();
  for (int y = part.top(); y <= part.bottom(); ++y) {
    const uint8_t* mask = shadowMask_.data() + size_t(y - shadow.top()) * size_t(shadow.width()) -
                          shadow.left();
    uint32_t* row = bitmap.Row(y);
    for (int x = part.left(); x <= part.right(); ++x) {
      if (mask[x] != kKeepPixel) row[x] = WindowBlitter::Shade(row[x], mask[x]);
    }
  }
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
  const qreal ratio = devicePixelRatioF();
  for (const QRect& rect : event->region()) {
    if (ratio == 1.0) {
      const QRect area = rect & image.rect();
      if (!area.isEmpty()) painter.drawImage(area.topLeft(), image, area);
    } else {
      // The table's pixels are the device's: each lands on one physical pixel.
      const QRectF area = QRectF(rect) & QRectF(QPointF(0, 0), QSizeF(image.size()) / ratio);
      if (area.isEmpty()) continue;
      painter.drawImage(area, image, QRectF(area.topLeft() * ratio, area.size() * ratio));
    }
  }

  const QSize tableSize(table_.GetWidth(), table_.GetHeight());
  if (preparedSize_ != tableSize && !blitter_.IsOpen()) {
    // The X server's layer for the drags, made when the program is idle (once per size).
    preparedSize_ = tableSize;
    QTimer::singleShot(0, this, [this] {
      if (isVisible() && !blitter_.IsOpen())
        blitter_.Prepare(*this, QSize(table_.GetWidth(), table_.GetHeight()));
    });
  }
  if (!firstDealShown_ && table_.GetCellCount() > 0) {
    firstDealShown_ = true;
    // The backing store reaches the screen right after this paint; report after that.
    QTimer::singleShot(0, this, [this] { emit FirstDealPainted(); });
  }
}

void TableWidget::resizeEvent(QResizeEvent* event) {
  FinishAnimation();
  if (TakeWidgetSize()) FitCards();
  QWidget::resizeEvent(event);
}

QPoint TableWidget::ToTable(const QPointF& at) const {
  return (at * devicePixelRatioF()).toPoint();
}

QRect TableWidget::ToWidget(const QRect& area) const {
  const qreal ratio = devicePixelRatioF();
  if (ratio == 1.0) return area;
  const int left = int(std::floor(area.left() / ratio));
  const int top = int(std::floor(area.top() / ratio));
  const int right = int(std::ceil((area.right() + 1) / ratio));
  const int bottom = int(std::ceil((area.bottom() + 1) / ratio));
  return QRect(left, top, right - left, bottom - top);
}

QRegion TableWidget::OpaqueLiftedArea(QPoint origin, std::vector<uintptr_t>* key,
                                      bool* complete) const {
  // As TableCell::Paint's moving pass chooses the cards it draws.
  QRegion area;
  if (complete) *complete = true;
  for (int c = 0; c < table_.GetCellCount(); ++c) {
    const TableCell& cell = table_.GetCell(c);
    if (cell.GetStyle() == TableCell::kStyleHidden) continue;
    for (int i = 0; i < cell.GetCount(); ++i) {
      const CardWrapper& wrapper = *cell.GetWrapper(i);
      if (!wrapper.IsMoving() || wrapper.HasFlags(wfHidden | wfGliding)) continue;
      if (!wrapper.GetFrontUp() || !wrapper.GetCard()) {
        if (complete) *complete = false;
        continue;
      }
      const Bitmap& picture = std::as_const(*wrapper.GetCard()).GetScaledBitmap();
      if (picture.GetWidth() != wrapper.GetWidth() || picture.GetHeight() != wrapper.GetHeight() ||
          wrapper.HasFlags(wfSelected)) {
        if (complete) *complete = false;
        continue;
      }
      area += QRect(wrapper.GetLeft(), wrapper.GetTop(), wrapper.GetWidth(), wrapper.GetHeight());
      if (key) {
        // What the card's face shows, and where within the lifted cards.
        key->insert(key->end(), {reinterpret_cast<uintptr_t>(picture.Data()),
                                 uintptr_t(wrapper.GetLeft() - origin.x()),
                                 uintptr_t(wrapper.GetTop() - origin.y())});
      }
    }
  }
  return area;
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

void TableWidget::NotePress(const QMouseEvent& event) {
  pointerGrab_.Stop();
  // Only a press with no other button down may hand the drag's pointer to the grab.
  grabButton_ = event.buttons() == event.button() ? event.button() : Qt::NoButton;
}

void TableWidget::mousePressEvent(QMouseEvent* event) {
  NotePress(*event);
  const auto button = ToTableButton(event->button());
  if (!button) return;
  FinishAnimation();
  ComposeIfNeeded(TableAnimator::ComposeMode::Snap);
  dragMoved_ = false;
  dragArea_ = QRegion();
  serverSteps_.valid = false;
  lastStepAt_.reset();
  const QPoint at = ToTable(event->position());
  table_.MousePress(at.x(), at.y(), *button);
}

void TableWidget::mouseMoveEvent(QMouseEvent* event) { DragTo(event->position()); }

void TableWidget::DragTo(QPointF position) {
  if (!table_.HasCapture()) {
    pointerGrab_.Stop();  // the drag ended without the release: it goes to Qt
    return;
  }
  if (animator_.IsRunning()) {
    FinishAnimation();
    ComposeIfNeeded(TableAnimator::ComposeMode::Snap);
  }
  dragMoved_ = true;
  // The blitter is open only at a device pixel ratio of 1, which is costly to ask at each step.
  const QPoint at = blitter_.IsOpen() ? position.toPoint() : ToTable(position);
  // The same place again (the window system may report one motion twice) changes nothing.
  if (lastStepAt_ == at && !composePending_) return;
  lastStepAt_ = at;
  // A step that follows one the server composed, with nothing else changed since, moves the
  // same lifted cards: what that step found about them still holds.
  const bool steady = serverSteps_.valid && !composePending_ && blitter_.CanCompose();
  if (!steady) serverSteps_.valid = false;
  // A drag step moves only the lifted cards: show again just where they were and are.
  const QRect before = steady ? serverSteps_.lifted : LiftedArea();
  const bool changePending = composePending_;
  inDragStep_ = true;
  table_.MouseMove(at.x(), at.y());
  inDragStep_ = false;
  QRect moving;
  if (steady) {
    for (const int i : serverSteps_.moving) {
      const CardWrapper& w = table_.GetWrapperAt(i);
      moving |= QRect(w.GetLeft(), w.GetTop(), w.GetWidth(), w.GetHeight());
    }
  } else {
    moving = MovingArea();
  }
  const QRect after = moving | ShadowRect(moving);
  // The pile that would take the cards now.
  const CardGame* game = table_.GetGame();
  const int target = game && !after.isEmpty() ? game->DropTargetCell() : -1;
  const QRect oldHighlight = highlightRect_;
  highlightCell_ = target;
  highlightRect_ = HighlightRect(target);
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
  const bool single = Area(bounds) * kBoundsSlackDen <= covered * kBoundsSlackNum;
  QRegion dirty = single ? QRegion(bounds) : QRegion(before) + QRegion(after);
  const bool highlightMoved = highlightRect_ != oldHighlight;
  if (highlightMoved) dirty += QRegion(oldHighlight) + QRegion(highlightRect_);
  // The tiles of a single rectangle, which steps mostly share with the step before.
  const QRect tiles = single && !highlightMoved ? CoveringTileRect(bounds, kDragTile) : QRect();
  if (!steady || tiles.isNull() || tiles != serverSteps_.tiles) {
    dragArea_ += CoveringTiles(dirty, kDragTile);
  }
  if (blitter_.IsOpen() || StartDirectSteps()) {
    // The lifted cards' faces move unchanged: the server keeps them and copies them along,
    // and the table's bitmap goes without them until something else shows it.
    const QPoint origin = moving.topLeft();
    if (steady) {
      ComposeStepInServer(dirty, serverSteps_.shape.translated(origin), origin, moving, oldHighlight,
                          tiles);
      serverSteps_.lifted = after;
      return;
    }
    std::vector<uintptr_t> key;
    bool onlyFaces = false;
    const QRegion faces = OpaqueLiftedArea(origin, &key, &onlyFaces);
    const QRect tableRect(0, 0, table_.GetWidth(), table_.GetHeight());
    const bool held = onlyFaces && blitter_.HoldsSprite(faces, origin, key, tableRect);
    if (held && blitter_.CanCompose()) {
      // No pixel leaves the program: the server composes the step from what it holds.
      ComposeStepInServer(dirty, faces, origin, moving, oldHighlight, QRect());
      serverSteps_.valid = true;
      serverSteps_.moving.clear();
      for (int i = 0; i < table_.GetWrapperCount(); ++i) {
        if (table_.GetWrapperAt(i).IsMoving()) serverSteps_.moving.push_back(i);
      }
      serverSteps_.shape = faces.translated(-origin);
      serverSteps_.lifted = after;
      return;
    }
    ComposeDragStep(dirty, !held);
    blitter_.Show(table_.GetOffscreen(), dirty, faces, origin, key);
    return;
  }
  ComposeDragStep(dirty, true);
  UpdateTableRegion(dirty);
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event) {
  pointerGrab_.Stop();
  grabButton_ = Qt::NoButton;
  const auto button = ToTableButton(event->button());
  if (!button) return;
  // A drag's last frame is composed anew after the release: the table's bitmap need not
  // catch up with it first.
  if (!dragFrameValid_) ComposeIfNeeded();
  const QPoint at = ToTable(event->position());
  highlightCell_ = -1;
  highlightRect_ = QRect();
  // The drag's release repaints only what it changed (RepaintAfterDrag).
  releasing_ = dragFrameValid_ || !dragArea_.isEmpty();
  repaintAfterDrag_ = releasing_;
  releaseOnCurrent_ = !composePending_;
  table_.MouseRelease(at.x(), at.y(), *button);
  dragMoved_ = false;
  RepaintAfterDrag();
  releasing_ = false;
}

void TableWidget::RepaintAfterDrag() {
  if (!repaintAfterDrag_) return;
  repaintAfterDrag_ = false;
  // The drag's layers end even when the game took the release without asking for a repaint.
  EndDragFrame();
  composePending_ = true;
  const Snapshot before = composed_;
  const QRegion dragged = dragArea_;
  dragArea_ = QRegion();
  std::optional<QRegion> changed;
  if (releaseOnCurrent_) {
    // Only what the release changed is composed, where the cards lie after it.
    TableAnimator::PlaceCards(table_);
    changed = Changed(before, TakeSnapshot());
  }
  if (changed) {
    std::vector<Rect> area;
    for (const QRect& r : *changed + dragged)
      area.push_back(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    ComposeIfNeeded(TableAnimator::ComposeMode::Glide, &area);
  } else {
    ComposeIfNeeded();
    changed = Changed(before, composed_);
  }
  releaseOnCurrent_ = false;
  if (!changed) {
    update();
    return;
  }
  UpdateTableRegion(*changed + dragged);
}

TableWidget::Snapshot TableWidget::TakeSnapshot() const {
  Snapshot snapshot;
  snapshot.size = QSize(table_.GetWidth(), table_.GetHeight());
  snapshot.background = table_.GetBackground();
  snapshot.frames = !table_.GetHint().empty() || table_.GetKeyboard().IsShown();
  snapshot.cells.resize(size_t(table_.GetCellCount()));
  for (int c = 0; c < table_.GetCellCount(); ++c) {
    const TableCell& cell = table_.GetCell(c);
    DrawnCell& drawn = snapshot.cells[size_t(c)];
    drawn.rect = QRect(cell.GetLeft(), cell.GetTop(), cell.GetWidth(), cell.GetHeight());
    drawn.style = cell.GetStyle();
    drawn.placeholder = cell.GetPlaceholder();
    drawn.cards.reserve(size_t(cell.GetCount()));
    for (int i = 0; i < cell.GetCount(); ++i) {
      const CardWrapper& w = *cell.GetWrapper(i);
      drawn.cards.push_back(DrawnCard{&w, w.GetCard(), w.GetFlags(),
                                      QRect(w.GetLeft(), w.GetTop(), w.GetWidth(), w.GetHeight()),
                                      w.IsShown()});
    }
  }
  return snapshot;
}

std::optional<QRegion> TableWidget::Changed(const Snapshot& before, const Snapshot& after) {
  if (before.size != after.size || before.background != after.background || before.frames ||
      after.frames || before.cells.size() != after.cells.size() || before.size.isEmpty()) {
    return std::nullopt;
  }
  QRegion changed;
  for (size_t c = 0; c < after.cells.size(); ++c) {
    if (before.cells[c] == after.cells[c]) continue;
    for (const DrawnCell* cell : {&before.cells[c], &after.cells[c]}) {
      changed += cell->rect;
      for (const DrawnCard& card : cell->cards) changed += card.rect;
    }
  }
  return changed;
}

void TableWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  NotePress(*event);
  const auto button = ToTableButton(event->button());
  if (!button) return;
  FinishAnimation();
  ComposeIfNeeded(TableAnimator::ComposeMode::Snap);
  dragMoved_ = false;
  const QPoint at = ToTable(event->position());
  table_.MouseDoubleClick(at.x(), at.y(), *button);
}
