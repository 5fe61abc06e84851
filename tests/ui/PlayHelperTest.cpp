// The solver in the main window: the verdict panel, Game > Hint and its key, and Options >
// Winnable deals only.

#include <gtest/gtest.h>

#include "CardGame.h"
#include "FreeCellRules.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "PlayHelper.h"
#include "PositionText.h"
#include "Solver.h"
#include "TMainWin.h"
#include "TableWidget.h"
#include "UiTestSupport.h"
#include "WinnableDeals.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using F = model::FreeCellRules;

// Long enough for a search on a busy machine; a verdict that never comes fails here.
constexpr int kVerdictWaitMs = 30000;

class PlayHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSettings(); }
  void TearDown() override {
    if (win_ && win_->isVisible()) win_->close();
    win_.reset();
  }
  // The main window showing Free Cell deal `number`.
  TMainWin& FreeCellWin(uint32_t number) {
    WriteSetting("Game", 1);
    setenv("ZEL_SEED", std::to_string(number).c_str(), 1);
    win_ = std::make_unique<TMainWin>(data_.Path());
    unsetenv("ZEL_SEED");
    win_->show();
    return *win_;
  }
  GameTable& Table() { return win_->GetTableWidget()->GetTable(); }

  TestDataFolder data_{{"Free Cell", "Klondike"}};
  std::unique_ptr<TMainWin> win_;
};

model::Position OneMoveFromWinning() {
  model::Position p = model::GameNamed("Free Cell")->rules.EmptyPosition();
  for (int s = 0; s < model::kSuits; ++s)
    for (int v = model::kAce; v <= (s == model::kSpades ? model::kKing - 1 : model::kKing); ++v)
      p.Push(F::kFirstFoundation + s, model::CardId(v, s, 0, true));
  p.Push(F::kFirstFreeCell + 2, model::CardId(model::kKing, model::kSpades, 0, true));
  return p;
}

TEST_F(PlayHelperTest, ThePanelSaysWhatTheSolverProved) {
  TMainWin& win = FreeCellWin(100001);
  ASSERT_NE(win.GetGame(), nullptr);
  // No time bound: the proof that deal 11982 is lost must not depend on the machine's load.
  win.GetPlayHelper()->GetAdvisor().SetLimits(solver::Limits{}, PlayAdvisor::kHintTime);
  // Nothing proved yet: the panel is empty and hidden, as before there was a solver.
  EXPECT_EQ(win.GetStatusVerdict(), "");
  ASSERT_TRUE(WaitFor([&] { return win.GetStatusVerdict() == "Winnable"; }, kVerdictWaitMs));

  // The deal that cannot be won.
  win.GetTableWidget()->GetTable().SetNextDealNumber(11982);
  win.GetGame()->NewGame();
  EXPECT_EQ(win.GetStatusVerdict(), "");
  EXPECT_TRUE(WaitFor([&] { return win.GetStatusVerdict() == "Cannot be won"; }, kVerdictWaitMs));
  EXPECT_EQ(PlayHelper::StandingText(PlayAdvisor::Standing::NoLongerWinnable), "No longer winnable");
  EXPECT_EQ(PlayHelper::StandingText(PlayAdvisor::Standing::Unknown), "");
}

TEST_F(PlayHelperTest, HintFramesTheMoveUntilTheNextActionAndTheKeyAsksForIt) {
  TMainWin& win = FreeCellWin(100001);
  CardGame* game = win.GetGame();
  ASSERT_NE(game, nullptr);
  QAction* hint = win.GetHintAction();
  EXPECT_EQ(hint->shortcut(), QKeySequence(Qt::Key_H));

  // The position one move from the win: the hint is that move, the king and its foundation.
  model::Position near = OneMoveFromWinning();
  game->SetPosition(near);
  hint->trigger();
  const std::vector<GameTable::HintMark> marks = {{F::kFirstFreeCell + 2, 0},
                                                  {F::kFirstFoundation + model::kSpades, 11}};
  EXPECT_EQ(Table().GetHint(), marks);
  EXPECT_TRUE(win.GetStatusText().startsWith("Hint: King of Spades to foundation"))
      << win.GetStatusText().toStdString();
  // The next action ends it (a key of the table).
  QTest::keyClick(win.GetTableWidget(), Qt::Key_Right);
  EXPECT_TRUE(Table().GetHint().empty());

  // The key H, with the table focused, asks for a hint; the hint follows the rules.
  game->SetPosition(game->GetRules()->Deal(100002));
  QTest::keyClick(win.GetTableWidget(), Qt::Key_H);
  ASSERT_FALSE(Table().GetHint().empty());
  EXPECT_TRUE(win.GetStatusText().startsWith("Hint: ")) << win.GetStatusText().toStdString();
  const QString said = win.GetStatusText();
  QTest::keyClick(win.GetTableWidget(), Qt::Key_H);
  EXPECT_EQ(win.GetStatusText(), said) << "the same hint again";

  // For a keyboard player the hint takes the focus along: H, Space, H, Space makes the move.
  const model::Position before = game->GetRules()->Deal(100003);
  game->SetPosition(before);
  QTest::keyClick(win.GetTableWidget(), Qt::Key_Right);  // the focus frame is shown
  QTest::keyClick(win.GetTableWidget(), Qt::Key_H);
  const VerdictCache::Entry* entry = win.GetPlayHelper()->GetAdvisor().GetCache()->Find(before);
  ASSERT_TRUE(entry && entry->next);
  const model::Move move = *entry->next;
  EXPECT_EQ(Table().GetKeyboard().GetFocus(), (KeyboardPlay::Place{move.from, move.index}));
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_H, Qt::Key_Space})
    QTest::keyClick(win.GetTableWidget(), key);
  model::Position after = before;
  game->GetRules()->Apply(after, move);
  EXPECT_EQ(game->GetPosition(), after);

  // No move at all: every cell and column full, the aces buried.
  const model::Position blocked = model_test::Read(
      *game->GetRules(), "5H;5D;6H;6D;;;;;AS KC;AC KS;AH QC;AD QS;2S JC;2C JS;2H TC;2D TS");
  game->SetPosition(blocked);
  hint->trigger();
  EXPECT_TRUE(Table().GetHint().empty());
  EXPECT_EQ(win.GetStatusText(), "No move is possible.");
}

TEST_F(PlayHelperTest, WinnableDealsOnlyDealsProvedNumbersPerGame) {
  TMainWin& win = FreeCellWin(11982);
  QAction* only = win.GetWinnableOnlyAction();
  EXPECT_FALSE(only->isChecked());
  only->trigger();
  EXPECT_TRUE(only->isChecked());
  EXPECT_TRUE(PlayHelper::IsWinnableOnly("Free Cell", 0));
  EXPECT_FALSE(PlayHelper::IsWinnableOnly("Klondike", 0)) << "one setting per game";

  for (int i = 0; i < 3; ++i) {
    win.RestartClick();
    const CardGame& game = *win.GetGame();
    const model::Position start = model::GameNamed("Free Cell")->DealFor(game.GetDealNumber(), 0);
    const std::vector<uint32_t> known = WinnableDeals::Numbers("Free Cell", 0);
    if (std::binary_search(known.begin(), known.end(), game.GetDealNumber())) continue;
    solver::Limits limits;
    limits.maxStates = PlayAdvisor::kVerdictStates;
    solver::Solver solver(*game.GetRules(), limits);
    EXPECT_EQ(solver.Solve(start).verdict, solver::Verdict::Won) << game.GetDealNumber();
  }
  // Select deal still deals any number.
  Table().SetNextDealNumber(11982);
  win.GetGame()->NewGame();
  EXPECT_EQ(win.GetGame()->GetDealNumber(), 11982u);

  // Another game shows its own setting.
  win.GetGameTypeAction(0)->trigger();
  EXPECT_FALSE(only->isChecked());
  win.GetGameTypeAction(1)->trigger();
  EXPECT_TRUE(only->isChecked());
}

}  // namespace
