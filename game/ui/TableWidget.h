#pragma once

#include <QWidget>

#include "GameTable.h"
#include "TableHost.h"

class Deck;

// The Qt face of the game table: owns the GameTable, implements its TableHost, forwards the
// mouse to it in table coordinates (the widget's own coordinates), and shows the table's
// off-screen bitmap with one drawImage per paint. The widget's size is the table's size: a
// game's layout sets it through ResizeTableBy, and the main window fits itself around it.
//
// Painting: every RequestRepaint marks the table for composing and invalidates the whole
// widget, except during a drag, when only the area that the lifted cards left and entered is
// shown again (the composed bitmap is still the whole table). A paint that follows no change
// (an expose) only shows the bitmap again. Before a press is handed on, a pending compose is
// done, so that the hit test sees every card at the place it is shown at.
class TableWidget : public QWidget, public TableHost {
  Q_OBJECT

 public:
  // `deck` must outlive the widget.
  TableWidget(Deck& deck, QWidget* parent = nullptr);
  ~TableWidget() override;

  GameTable& GetTable() { return table_; }

  // Makes the widget (and with it the table) exactly width x height pixels.
  void SetTableSize(int width, int height);

  // TableHost
  void RequestRepaint() override;
  void ResizeTableBy(int dWidth, int dHeight) override;
  void ShowStatus(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void Beep() override;
  void PostNewDeal(std::function<void()> deal) override;
  // The level dialogs: until they exist, the preset is kept.
  int AskSpiderLevel(int preset) override;
  int AskDiplomatLevel(int preset) override;

 signals:
  // A status text of the game for the main window's second status panel.
  void StatusChanged(const QString& text);
  // The table took a new size (the window fits itself around it).
  void TableResized();
  // The first paint that showed a dealt table has reached the screen.
  void FirstDealPainted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Composes the table if a change is pending.
  void ComposeIfNeeded();
  // The union of the lifted cards' rectangles (widget pixels), empty when none is lifted.
  QRect MovingArea() const;

  GameTable table_;
  bool composePending_ = true;
  bool inDragStep_ = false;
  bool firstDealShown_ = false;
};
