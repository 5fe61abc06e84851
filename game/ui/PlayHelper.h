#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "PlayAdvisor.h"

class CardGame;
class QLabel;
class TableWidget;

// The solver's part in the main window: the verdict panel of the status bar, Game > Hint and
// Options > Winnable deals only. It follows the table (TableWidget::PositionShown, DealChanged):
// every change of the position cancels a stale search, and once the player has been idle for
// kIdleMs the position is searched in the background (PlayAdvisor). The panel says
// "Winnable", "No longer winnable" or "Cannot be won", and is hidden while nothing is proved.
//
// "Winnable deals only" is kept per game and level in the game's settings key, as
// "WinnableOnly" (games without levels) or "WinnableOnly<level>". With it set, a new deal that
// no one asked for by number is one that the solver proved winnable in the background while the
// player played, else one it proves within kProveBudget, else one of the numbers proved ahead
// of time with zelsolve (WinnableDeals).
class PlayHelper : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIdleMs = 250;
  static constexpr std::chrono::milliseconds kProveBudget{600};
  static constexpr char kWinnableOnlyValue[] = "WinnableOnly";

  // `table` and `panel` must outlive the helper; the helper takes over the table's choice of
  // deal numbers (TableWidget::SetDealChooser).
  PlayHelper(TableWidget& table, QLabel& panel, QObject* parent = nullptr);
  ~PlayHelper() override;

  // Game > Hint: frames the hint's cards and target on the table and says the move in the status
  // bar ("Hint: 7 of Hearts to column 5"), or says that no move is possible. For a keyboard
  // player (the focus frame shown) the focus goes to the hint's cards, and, once they are held
  // or chosen, to its target: H, Space, H, Space makes the move.
  void ShowHint();

  // The setting of `game` (by its name) at `level`.
  static bool IsWinnableOnly(const std::string& game, int level);
  static void SetWinnableOnly(const std::string& game, int level, bool on);
  // The setting of the game on the table at the level of its next deal.
  bool IsWinnableOnlyNow() const;
  void SetWinnableOnlyNow(bool on);

  // The status text of a hint: "Hint: 7 of Hearts to column 5", "Hint: pair the 8 of Clubs with
  // the 5 of Hearts", "Hint: turn the stock" ...
  static QString HintText(const CardGame& game, const model::Move& move);
  // The panel's text for a standing (empty for Unknown).
  static QString StandingText(PlayAdvisor::Standing standing);
  PlayAdvisor& GetAdvisor() { return advisor_; }

 signals:
  // A new deal or another game lies on the table (the Winnable deals only item shows its
  // setting anew).
  void DealChanged();

 private:
  void PositionShown();
  void TakeDeal();
  void ShowStanding();
  void FocusHint();
  // With Winnable deals only set for the game on the table: proves the next deals winnable in
  // the background while nothing else is searched (PlayAdvisor::SearchAhead).
  void SearchAhead();
  std::optional<uint32_t> ChooseDeal(uint32_t limit);
  CardGame* Game() const;

  TableWidget& table_;
  QLabel& panel_;
  PlayAdvisor advisor_;
  QTimer idle_;
};
