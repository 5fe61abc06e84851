#pragma once

#include <cstdint>

#include <array>

#include <QDialog>

class QTableWidget;

// The statistics window: for each of the six games, in a fixed order, the games played and
// won and the success rate, read from the settings store ("Played" and "Won" in the group
// "Games/<name>"). Read-only; it writes nothing but its placement. Made fresh for each
// opening, filled when shown.
class TStatsWin : public QDialog {
  Q_OBJECT

 public:
  // One row per game of the registry, in type order.
  enum Column { kGameColumn, kPlayedColumn, kWonColumn, kSuccessColumn, kColumnCount };

  explicit TStatsWin(QWidget* parent = nullptr);

  // Reads the six games' counts and fills the list (also done on every show).
  void FillList();
  // The text shown in a cell (for tests).
  QString GetCellText(int row, int column) const;
  int GetRowCount() const;

  // The success rate as the window shows it: won * 100 / played as a single-precision
  // number, two decimals in the user's locale, then "%"; "0.00%" when played is 0.
  static QString FormatRate(int64_t played, int64_t won, const QLocale& locale);

 public slots:
  void CloseButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTableWidget* stats_;
};
