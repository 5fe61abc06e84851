#pragma once

#include <QDialog>

class QLabel;

// The editor's About window: a fixed-size dialog centred on the screen, caption
// "About - Zel Solitaire", the version line "Deck Editor v1.1", an invitation to support the
// maker with a link to the wish-list page, and OK, which hides it. Shown without being modal.
class TAboutWin : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMajorVersion = 1;
  static constexpr int kMinorVersion = 1;

  explicit TAboutWin(QWidget* parent = nullptr);

  QString GetVersionLine() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void WishListClick();

  QLabel* version_;
};
