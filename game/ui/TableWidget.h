#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWindow>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Bitmap.h"
#include "DragMotionFilter.h"
#include "DragPointerGrab.h"
#include "GameTable.h"
#include "TableAnimator.h"
#include "TableHost.h"
#include "WindowBlitter.h"

class Deck;
class QAccessibleEvent;
class QAccessibleInterface;
class QEventLoop;

// The Qt face of the game table: owns the GameTable, implements its TableHost, forwards the
// mouse to it in table coordinates (the widget's own coordinates), and shows the table's
// off-screen bitmap with one drawImage per paint.
//
// Size: the window decides the table's size (KeepsTableSize); the table is the widget's size
// in device pixels (its size times the device pixel ratio), so cards are made and drawn at
// physical pixels, and mouse positions are scaled to match. At every new size the cards take
// the largest size at which the game's layout fits (TableFit::FitCards) and the game lays
// itself out in it. SetTableSize asks for a size (the main window fits itself around it);
// the smallest size the widget takes is the game's table at the smallest card.
//
// Painting: every RequestRepaint marks the table for composing (GameTable::Paint) and
// invalidates the whole widget. A paint that follows no change (an expose) only shows the
// bitmap again. Before a press is handed on, a pending compose is done, so that the hit test
// sees every card at the place it is shown at.
//
// Drag steps take a shorter way with the same result: at the first step of a drag the cards
// that stay put are composed once into a layer of their own (the resting pass of every cell, as
// GameTable::Paint does it); each step then restores, in the table's own bitmap, only the area
// that the lifted cards left from that layer (less what their faces cover again), draws the
// moving pass over it, and shows just the area they left and entered (one rectangle
// when the two overlap enough, else two). The layer keeps its memory between drags while the
// table keeps its size. While cards are dragged, the pile that would take them
// (CardGame::DropTargetCell) is framed, and they cast a soft shadow. On X11 the steps skip
// the paint events (WindowBlitter): the lifted cards' faces go to the X server once per drag
// and it copies them along; with RENDER the server also keeps the table without them (sent
// where a step first needs it) and the shadow's mask, and composes each step itself, so the
// table's bitmap falls behind (stale_) until a paint needs it. The release composes the table
// and repaints, the usual way, the area the drag showed and the cells whose cards changed (a
// snapshot of the composed table before and after), not the whole table.
//
// Animations (TableAnimator, off until SetAnimationsEnabled): composing the table starts the
// glides of the cards whose places changed, and a timer draws their frames, each showing only
// the rectangles that changed. Any press, double-click, key or drag step anywhere in the
// program finishes them first. A won deal celebrates before the play-again question; that
// input only ends it. The environment variable ZEL_ANIMATION_SLOWDOWN (a whole factor) slows
// the animations' clock down, to look at them frame by frame; with ZEL_TRACE_ANIMATION set,
// the number of frames each animation drew goes to the standard error.
class TableWidget : public QWidget, public TableHost {
  Q_OBJECT

 public:
  // `deck` must outlive the widget.
  TableWidget(Deck& deck, QWidget* parent = nullptr);
  ~TableWidget() override;

  GameTable& GetTable() { return table_; }

  // Asks for a table of width x height pixels (device-independent): the widget's size hint
  // becomes that, the widget takes it at once, and TableResized asks the window to fit
  // itself around it.
  void SetTableSize(int width, int height);
  // The table (device-independent pixels) that the current game needs at card size
  // cardWidth x cardHeight; the widget's size when no game plays by the model.
  QSize NeededSize(int cardWidth, int cardHeight) const;
  // Takes the card size that fits the current size best, and lays the game out in it.
  void FitCards();
  QSize sizeHint() const override;

  // Off finishes what runs.
  void SetAnimationsEnabled(bool enabled);
  bool AreAnimationsEnabled() const { return animator_.IsEnabled(); }
  bool IsAnimating() const { return animator_.IsRunning(); }
  const TableAnimator& GetAnimator() const { return animator_; }
  // Puts every card at its place at once, as any input does.
  void FinishAnimation();
  // The animations' clock in milliseconds (tests); nullptr: the steady clock of the program.
  void SetAnimationClock(std::function<int64_t()> clock);
  // Draws the frame for the clock's time now (the animation timer calls it).
  void AnimationFrame();
  // The cell framed as the one that would take the dragged cards, or -1.
  int GetDropHighlight() const { return highlightCell_; }
  // The widget's pixels (device-independent) covering `area` of the table (device pixels).
  QRect ToWidget(const QRect& area) const;

  // TableHost
  void RequestRepaint() override;
  void ResizeTableBy(int dWidth, int dHeight) override;
  bool KeepsTableSize() const override { return true; }
  void ShowStatus(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void Beep() override;
  void PostNewDeal(std::function<void()> deal) override;
  // The level dialog (TLevelWin) of Spider and of Diplomat, modal over the main window.
  int AskSpiderLevel(int preset) override;
  int AskDiplomatLevel(int preset) override;
  void HistoryChanged() override;
  void DealStarted() override;
  // The text becomes the name of the table's announcement child and a NameChanged event goes
  // to the screen reader (TableAccessible); the Announced signal carries it too.
  void Announce(const std::string& text) override;
  // A Focus event for the focused card or pile.
  void KeyboardFocusChanged() override;
  // With animations on and the table shown: the winning move glides, then the cards cascade
  // off the table; returns when the last has gone or on any input (which does nothing else).
  void Celebrate() override;
  // The PositionShown signal.
  void PositionChanged() override;
  // The deal chooser's number, when one is set (SetDealChooser).
  std::optional<uint32_t> ChooseDealNumber(uint32_t limit) override;
  // Who chooses the numbers of new deals (PlayHelper); nullptr: the table.
  void SetDealChooser(std::function<std::optional<uint32_t>(uint32_t limit)> chooser) {
    dealChooser_ = std::move(chooser);
  }

  // The table's key for a key press with its modifiers, if the table has one: the arrows,
  // Ctrl with Left or Right, Space, Return and Enter, Escape, Tab (the stock) and P (to a
  // foundation).
  static std::optional<TableKey> KeyOf(int key, Qt::KeyboardModifiers modifiers);

  // Hears every accessibility event the table sends (announcements, focus) before Qt's
  // accessibility does, and makes the table send them when no screen reader is active. Qt
  // drops events unless a screen reader has switched its bridge on, which the offscreen tests
  // cannot do; a screen reader receives exactly these events. nullptr: none.
  using AccessibleListener = void (*)(QAccessibleEvent*);
  static void SetAccessibleListener(AccessibleListener listener);

 signals:
  // A status text of the game for the main window's second status panel.
  void StatusChanged(const QString& text);
  // A new size was asked for (SetTableSize): the window fits itself around it.
  void TableResized();
  // The cards took a new size to fit the table (FitCards).
  void CardsResized();
  // The first paint that showed a dealt table has reached the screen.
  void FirstDealPainted();
  // GameTable::CanUndo or GameTable::CanRedo has changed.
  void UndoStateChanged();
  // A new deal lies on the table.
  void DealChanged();
  // A text for the screen reader: a move, a refusal, the status.
  void Announced(const QString& text);
  // The game's model position has changed (a move, an undo or redo, a new deal).
  void PositionShown();
  // The key H reached the table (when the window's Hint item did not take it first).
  void HintKey();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The table looks the same with and without the focus: no repaint (QWidget's would repaint
  // the whole table at the first click into it).
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab reaches keyPressEvent (the stock) instead of moving the focus out of the table.
  bool event(QEvent* event) override;
  // While an animation runs: input anywhere finishes it (and is eaten during a celebration).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Composes the table if a change is pending; with Glide, changed cards may start to glide.
  // With `area`, the table's bitmap is current outside it (TableAnimator::Compose).
  void ComposeIfNeeded(TableAnimator::ComposeMode mode = TableAnimator::ComposeMode::Glide,
                       const std::vector<Rect>* area = nullptr);
  int64_t AnimationNow() const;
  void StartAnimation();
  void StopAnimation();
  // Shows the table's rectangles again.
  void UpdateRects(const std::vector<Rect>& rects);
  // Shows `region` of the table (device pixels) again.
  void UpdateTableRegion(const QRegion& region);
  // The drag's highlight: the frame's outer rectangle around cell `cell`'s target.
  QRect HighlightRect(int cell) const;
  void PaintHighlight(Canvas& canvas) const;
  // The soft shadow of the lifted cards whose union is `area`: where it lies, and the shadow
  // darkened into the table's bitmap within `clip` (the blur's profile is kept per size).
  QRect ShadowRect(const QRect& area) const;
  void PaintShadow(const QRect& area, const QRect& clip);
  // The lifted cards and their shadow.
  QRect LiftedArea() const;
  // One drag step into the table's bitmap: `dirty` is the area the lifted cards left and
  // entered. Without `drawFaces`, the lifted cards' opaque faces are left out (shown
  // directly from the window system's copy) until BringCurrent.
  void ComposeDragStep(const QRegion& dirty, bool drawFaces);
  // Composes what the table's bitmap lacks of the drag's current frame (stale_).
  void BringCurrent();
  // Draws the resting layer where `area` has not been drawn yet in this drag.
  void ReadyResting(const QRegion& area);
  // The moving pass without drawing: places and shows the lifted cards.
  void PlaceMovingCards();
  // One drag step composed by the X server (WindowBlitter::Compose): `faces` (at `origin`)
  // are the sprite it holds, `lifted` the lifted cards' union, `oldHighlight` the target's
  // frame before the step. `tiles`: the tiles `dirty` touches when it is one rectangle and
  // the step follows another composed by the server (serverSteps_), else null.
  void ComposeStepInServer(const QRegion& dirty, const QRegion& faces, QPoint origin,
                           const QRect& lifted, const QRect& oldHighlight, const QRect& tiles);
  // The shadow's mask (WindowBlitter's form) for lifted cards whose union is `area`.
  void MakeShadowMask(const QRect& area);
  // One drag step to `position` (the widget's coordinates), as mouseMoveEvent takes it.
  void DragTo(QPointF position);
  // Opens the blitter for the drag's steps; false: they go through update().
  bool StartDirectSteps();
  // The grabbed pointer's release of `button` at `inWindow` (the window's coordinates), sent
  // to the window as Qt sends a release.
  void ReleaseFromGrab(QPointF inWindow, Qt::MouseButton button);
  // A press or double-click of `event`'s button: the pointer goes back to Qt, and the button
  // may start a grab.
  void NotePress(const QMouseEvent& event);
  void EndDragFrame();
  void SendAccessibleEvent(QAccessibleEvent& event);
  // The union of the lifted cards' rectangles (table pixels), empty when none is lifted.
  QRect MovingArea() const;
  // Where the moving pass draws a lifted card's whole face (an opaque copy of its picture).
  // With `key`: appends what names those faces' pixels, their places relative to `origin`.
  // `complete`: whether those are all the moving pass draws (no back, no frame).
  QRegion OpaqueLiftedArea(QPoint origin, std::vector<uintptr_t>* key = nullptr,
                           bool* complete = nullptr) const;
  // What a composed table shows, as far as drawing goes: each cell's frame and the look and
  // place of its cards; with `frames`, the hint's or keyboard's frames (not compared).
  struct DrawnCard {
    const CardWrapper* wrapper;
    const Card* card;
    uint32_t flags;
    QRect rect;
    bool shown;
    bool operator==(const DrawnCard&) const = default;
  };
  struct DrawnCell {
    QRect rect;
    uint8_t style;
    const Card* placeholder;
    std::vector<DrawnCard> cards;
    bool operator==(const DrawnCell&) const = default;
  };
  struct Snapshot {
    QSize size;
    uint32_t background = 0;
    bool frames = false;
    std::vector<DrawnCell> cells;
  };
  Snapshot TakeSnapshot() const;
  // The table's pixels that may differ between two composed snapshots (the rectangles of
  // every cell whose frame or cards differ, before and after); nullopt: any may.
  static std::optional<QRegion> Changed(const Snapshot& before, const Snapshot& after);
  // After a drag's release, or before a question or a celebration within it: composes the
  // table the release changed and repaints what changed and what the drag showed.
  void RepaintAfterDrag();
  // From the widget's pixels to the table's (device pixels).
  QPoint ToTable(const QPointF& at) const;
  // Gives the table the widget's size in device pixels; true when that changed it.
  bool TakeWidgetSize();

  GameTable table_;
  QSize preferredSize_;
  // During a drag: the table without the lifted cards; during a glide: without the gliding ones.
  Bitmap restingLayer_;
  // Where the resting layer holds the table without the lifted cards during a drag (it is
  // drawn where a drag step first needs it).
  QRegion restingReady_;
  TableAnimator animator_;
  QTimer animationTimer_;
  QElapsedTimer steadyClock_;
  std::function<int64_t()> clock_;
  int64_t slowdown_ = 1;
  bool traceFrames_ = false;  // ZEL_TRACE_ANIMATION: the frames of each animation to stderr
  int framesDrawn_ = 0;
  bool filtering_ = false;
  bool celebrationPending_ = false;
  QEventLoop* celebration_ = nullptr;
  bool dragMoved_ = false;  // a drag step since the press
  int highlightCell_ = -1;
  QRect highlightRect_;
  // The shadow's mask for the size it was made for: row by row, 255 keeps the pixel, less
  // darkens it (WindowBlitter::Shade).
  QSize shadowSize_;
  std::vector<uint8_t> shadowMask_;
  bool dragFrameValid_ = false;
  // Shows the drag steps straight in the window where it can (X11).
  WindowBlitter blitter_;
  // The table size the blitter's layer was last prepared for.
  QSize preparedSize_;
  // While the blitter is open, takes the pointer's motion past Qt's mouse events.
  DragMotionFilter motionFilter_{[this](QPointF position) { DragTo(position); }};
  // From the first step drawn straight in the window to the release, takes the pointer from Qt
  // altogether; the release goes to the window as Qt would have sent it (ReleaseFromGrab).
  DragPointerGrab pointerGrab_{[this](QPointF position) { DragTo(position); },
                               [this](QPointF inWindow, Qt::MouseButton button) {
                                 ReleaseFromGrab(inWindow, button);
                               }};
  // The button whose press may start a drag that grabs the pointer; none once it was tried.
  Qt::MouseButton grabButton_ = Qt::NoButton;
  // The window whose exposure this watches while the blitter is open.
  QPointer<QWindow> exposeWatch_;
  // Where the table's bitmap lacks the drag's current frame (the faces a step left out, or
  // steps the server composed).
  QRegion stale_;
  // What a drag step composed by the server leaves for the next such step, while nothing else
  // changes and the blitter stays open: the lifted cards (GameTable::GetWrapperAt indices), their
  // faces' shape relative to their union's corner, the lifted area with its shadow, and the
  // tiles last added to dragArea_ and to stale_ (a step adds the same ones again only once;
  // emptied when stale_ shrinks).
  struct ServerSteps {
    bool valid = false;
    std::vector<int> moving;
    QRegion shape;
    QRect lifted;
    QRect tiles;
  };
  ServerSteps serverSteps_;
  // Where the last drag step since the press took the lifted cards.
  std::optional<QPoint> lastStepAt_;
  // A one-pixel canvas for a pass that places the cards without drawing them.
  Bitmap placeOnly_;
  bool composePending_ = true;
  // What the table's bitmap showed at its last compose.
  Snapshot composed_;
  // The area the drag's steps showed since the press (table pixels).
  QRegion dragArea_;
  // Within a drag's release: a repaint asked for waits for RepaintAfterDrag.
  bool releasing_ = false;
  bool repaintAfterDrag_ = false;
  // At the release, the table's bitmap was current but for the drag's area (dragArea_).
  bool releaseOnCurrent_ = false;
  bool inDragStep_ = false;
  bool firstDealShown_ = false;
  std::string lastStatus_;
  // The accessible item that the last Focus event named, and its name then.
  QAccessibleInterface* lastFocus_ = nullptr;
  QString lastFocusName_;
  static AccessibleListener accessibleListener_;
  std::function<std::optional<uint32_t>(uint32_t)> dealChooser_;
};
