#pragma once

#include <QWidget>

class QLabel;

// The borderless wait notice "Resizing the cards, please wait...", shown in the middle of
// the screen while a deck is loaded or the cards are rescaled. The text never changes.
class TMsgWin : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 241;
  static constexpr int kClientHeight = 61;

  explicit TMsgWin(QWidget* parent = nullptr);

  // Shows the window centred on the screen and paints it before returning, so that it is
  // on screen while the caller's long work blocks the event loop.
  void ShowNow();

  QString GetText() const;

 private:
  QLabel* msg_;
};
