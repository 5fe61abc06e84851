#pragma once

#include <cstdint>

#include <array>

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TResultsChart;

// The statistics window: for each of the six games, in a fixed order, the games played and
// won and the success rate, read from the settings store ("Played" and "Won" in the group
// "Games/<name>"). Below the list, for the game of the selected row, what the history of
// deals (DealHistory) tells: the current and the longest winning streak, the best and the
// average time and the fewest moves of a won deal, and the chart of the last deals. "Reset..."
// asks Yes/No, then sets the game's counts to 0 and removes its history. Otherwise it writes
// nothing but its placement. Made fresh for each opening, filled when shown.
class TStatsWin : public QDialog {
  Q_OBJECT

 public:
  // One row per game of the registry, in type order.
  enum Column { kGameColumn, kPlayedColumn, kWonColumn, kSuccessColumn, kColumnCount };

  // The details of the game named in the list: kStreakLabel ... kMovesLabel.
  enum Detail { kCurrentStreak, kLongestStreak, kBestTime, kAverageTime, kFewestMoves, kDetailCount };

  // `selectedGame`: the game type whose row is selected at first (the game being played).
  explicit TStatsWin(QWidget* parent = nullptr, int selectedGame = 0);

  // Reads the six games' counts and fills the list (also done on every show).
  void FillList();
  // The text shown in a cell (for tests).
  QString GetCellText(int row, int column) const;
  int GetRowCount() const;
  // The selected row (a game type), and selecting one (as a click on it does).
  int GetSelectedRow() const;
  void SelectRow(int row);
  // The value shown for a detail of the selected game ("3", "1:05", "-").
  QString GetDetailText(Detail detail) const;
  TResultsChart* GetChart() const { return chart_; }
  QPushButton* GetResetButton() const { return resetButton_; }

  // The success rate as the window shows it: won * 100 / played as a single-precision
  // number, two decimals in the user's locale, then "%"; "0.00%" when played is 0.
  static QString FormatRate(int64_t played, int64_t won, const QLocale& locale);

 public slots:
  void CloseButtonClick();
  // Asks "Reset the statistics of <game>?"; Yes resets them and shows the list anew.
  void ResetButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the details and the chart of the selected game.
  void ShowDetails();

  QTableWidget* stats_;
  std::array<QLabel*, kDetailCount> details_{};
  std::array<QString, kDetailCount> detailCaptions_;  // "Current streak:" ...
  TResultsChart* chart_ = nullptr;
  QPushButton* resetButton_ = nullptr;
  int selectedGame_ = 0;
};
