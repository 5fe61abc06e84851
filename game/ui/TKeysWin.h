#pragma once

#include <QDialog>

class QTableWidget;

// Help > Keyboard: the keys of the table and of the menus, one row each (key, what it does),
// in a list a screen reader reads row by row. Close (or Escape) closes it.
class TKeysWin : public QDialog {
  Q_OBJECT

 public:
  explicit TKeysWin(QWidget* parent = nullptr);

  // The rows as shown: key, then what it does.
  int GetRowCount() const;
  QString GetKeyText(int row) const;
  QString GetActionText(int row) const;

 private:
  QTableWidget* keys_;
};
