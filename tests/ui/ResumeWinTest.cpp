// The main window keeps the game in progress: closing writes it, the next start resumes it
// (deal, position, undo history, clock and moves, counted once), a change of game type keeps
// the game left, the option turns resuming off, and a damaged save deals anew. The clock panel
// and its hold while minimised.

#include <gtest/gtest.h>

#include "CardGame.h"
#include "DealHistory.h"
#include "GameFiles.h"
#include "GameTable.h"
#include "TMainWin.h"
#include "TableCell.h"
#include "TableWidget.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

class ResumeWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    oldDir_ = QDir::currentPath();
  }
  void TearDown() override {
    Close();
    unsetenv("ZEL_SEED");
    QDir::setCurrent(oldDir_);
  }

  // A start of the program with the fixed deal `seed` (resuming wins over it).
  TMainWin& Start(const char* seed) {
    setenv("ZEL_SEED", seed, 1);
    win_ = std::make_unique<TMainWin>(data_.Path());
    unsetenv("ZEL_SEED");
    win_->show();
    return *win_;
  }
  void Close() {
    if (win_ && win_->isVisible()) win_->close();
    win_.reset();
  }
  GameTable& Table() { return win_->GetTableWidget()->GetTable(); }
  // A click on Klondike's stock: one move.
  void ClickStock() {
    const TableCell& stock = Table().GetCell(7);
    QTest::mouseClick(win_->GetTableWidget(), Qt::LeftButton, {},
                      QPoint(stock.GetLeft() + 10, stock.GetTop() + 10));
  }

  TestDataFolder data_{{"Klondike", "Free Cell"}};
  QString oldDir_;
  std::unique_ptr<TMainWin> win_;
};

TEST_F(ResumeWinTest, TheNextStartResumesTheGameLeft) {
  Start("4711");
  ClickStock();
  ClickStock();
  ASSERT_TRUE(Table().Undo());
  const model::Position left = win_->GetGame()->GetPosition();
  const int64_t played = win_->GetGame()->GetPlayed();
  Table().GetClock().Reset(75'000);  // as if the player had taken 1:15
  Close();
  ASSERT_TRUE(QFile::exists(QFile::decodeName(GameFiles::SavePath("Klondike").c_str())));

  Start("99");
  CardGame* game = win_->GetGame();
  EXPECT_EQ(win_->GetStatusGame(), "Klondike #4711");
  EXPECT_EQ(game->GetPosition(), left);
  EXPECT_EQ(Table().GetUndoCount(), 1);
  EXPECT_EQ(Table().GetRedoCount(), 1);
  EXPECT_TRUE(win_->GetUndoAction()->isEnabled());
  EXPECT_TRUE(win_->GetRedoAction()->isEnabled());
  EXPECT_TRUE(WaitFor([&] { return win_->GetStatusClock() == "1:15   3 moves   Pass 1"; }))
      << win_->GetStatusClock().toStdString();
  ClickStock();
  EXPECT_EQ(game->GetPlayed(), played) << "a resumed deal counts once";
  EXPECT_TRUE(Table().GetClock().IsRunning()) << "the press started the clock again";
}

TEST_F(ResumeWinTest, ChangingTheGameTypeKeepsTheGameLeft) {
  Start("4711");
  ClickStock();
  const model::Position klondike = win_->GetGame()->GetPosition();
  win_->GetGameTypeAction(1)->trigger();
  ASSERT_EQ(win_->GetGame()->GetName(), "Free Cell");
  const uint32_t freeCell = win_->GetGame()->GetDealNumber();
  win_->GetGameTypeAction(0)->trigger();
  EXPECT_EQ(win_->GetStatusGame(), "Klondike #4711");
  EXPECT_EQ(win_->GetGame()->GetPosition(), klondike);
  EXPECT_TRUE(Table().CanUndo());
  win_->GetGameTypeAction(1)->trigger();
  EXPECT_EQ(win_->GetGame()->GetDealNumber(), freeCell) << "Free Cell's deal was kept too";
}

TEST_F(ResumeWinTest, WithTheOptionOffTheStartDealsAnewAndTheDealLeftIsLost) {
  TMainWin& win = Start("4711");
  QAction* option = win.GetResumeAction();
  ASSERT_TRUE(option->isCheckable());
  EXPECT_TRUE(option->isChecked()) << "on by default";
  EXPECT_EQ(option->text(), "Resume the game in progress at &start");
  ClickStock();  // counted as played
  option->trigger();
  Close();
  EXPECT_EQ(ReadSetting("ResumeGame").toString(), "false");

  Start("99");
  EXPECT_FALSE(win_->GetResumeAction()->isChecked());
  EXPECT_EQ(win_->GetStatusGame(), "Klondike #99");
  EXPECT_FALSE(QFile::exists(QFile::decodeName(GameFiles::SavePath("Klondike").c_str())));
  const std::vector<DealHistory::Record> records = DealHistory::Read("Klondike");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FALSE(records[0].won);
  EXPECT_EQ(records[0].deal, 4711u);
}

TEST_F(ResumeWinTest, ADamagedSaveIsSetAsideAndTheGameDealsAnew) {
  ASSERT_TRUE(GameFiles::MakeFolder());
  std::ofstream(GameFiles::SavePath("Klondike")) << "ZELSAVE\n and then nonsense";
  Start("99");
  EXPECT_EQ(win_->GetStatusGame(), "Klondike #99");
  EXPECT_TRUE(QFile::exists(
      QFile::decodeName((GameFiles::SavePath("Klondike") + GameFiles::kBadSuffix).c_str())));
}

TEST_F(ResumeWinTest, TheClockWaitsForAPressAndHoldsWhileMinimised) {
  Start("4711");
  EXPECT_TRUE(WaitFor([&] { return win_->GetStatusClock() == "0:00   0 moves   Pass 1"; }))
      << win_->GetStatusClock().toStdString();
  EXPECT_FALSE(Table().GetClock().IsRunning());
  ClickStock();
  EXPECT_TRUE(Table().GetClock().IsRunning());
  EXPECT_TRUE(WaitFor([&] { return win_->GetStatusClock().contains("1 move   Pass 1"); }));
  win_->setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(WaitFor([&] { return !Table().GetClock().IsRunning(); }));
  win_->setWindowState(Qt::WindowNoState);
  EXPECT_TRUE(WaitFor([&] { return Table().GetClock().IsRunning(); }));
}

}  // namespace
