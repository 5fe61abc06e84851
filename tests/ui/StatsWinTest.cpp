// The statistics window's details of a game: streaks, times and moves from the history of
// deals, the chart of the last 50, and Reset behind a Yes/No question.

#include <gtest/gtest.h>

#include "DealHistory.h"
#include "GameFiles.h"
#include "TResultsChart.h"
#include "TStatsWin.h"
#include "UiTestSupport.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

class StatsDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSettings(); }
  static void Add(const char* game, bool won, uint64_t ms, uint32_t moves) {
    ASSERT_TRUE(DealHistory::Add({1'700'000'000, game, won, ms, moves, 7}));
  }
};

TEST_F(StatsDetailsTest, TheSelectedGamesStreaksTimesAndMoves) {
  WriteSetting("Games/Spider/Played", 9);
  WriteSetting("Games/Spider/Won", 3);
  Add("Spider", true, 200'000, 150);
  Add("Spider", false, 30'000, 20);
  Add("Spider", true, 100'000, 170);
  Add("Spider", true, 400'000, 160);
  Add("Klondike", false, 1000, 1);

  TStatsWin win(nullptr, 2);
  win.show();
  EXPECT_EQ(win.GetSelectedRow(), 2) << "the game being played";
  EXPECT_EQ(win.GetCellText(2, TStatsWin::kPlayedColumn), "9") << "the counts stay as stored";
  EXPECT_EQ(win.GetDetailText(TStatsWin::kCurrentStreak), "2");
  EXPECT_EQ(win.GetDetailText(TStatsWin::kLongestStreak), "2");
  EXPECT_EQ(win.GetDetailText(TStatsWin::kBestTime), "1:40");
  EXPECT_EQ(win.GetDetailText(TStatsWin::kAverageTime), "3:53");
  EXPECT_EQ(win.GetDetailText(TStatsWin::kFewestMoves), "150");
  EXPECT_EQ(win.GetChart()->GetShown().size(), 4u);
  // A screen reader hears each value with its caption, and Tab reaches it.
  const auto* best = win.findChild<QLabel*>(QStringLiteral("Detail%1").arg(int(TStatsWin::kBestTime)));
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->accessibleName(), "Best time: 1:40");
  EXPECT_EQ(best->focusPolicy(), Qt::TabFocus);

  win.SelectRow(0);
  EXPECT_EQ(win.GetDetailText(TStatsWin::kCurrentStreak), "0");
  EXPECT_EQ(win.GetDetailText(TStatsWin::kBestTime), "-") << "no won deal";
  EXPECT_EQ(win.GetDetailText(TStatsWin::kFewestMoves), "-");
  win.SelectRow(5);
  EXPECT_TRUE(win.GetChart()->GetShown().empty());
}

TEST_F(StatsDetailsTest, TheChartShowsTheLast50InTheirColours) {
  for (int i = 0; i < 60; ++i) Add("Pyramid", i % 3 != 0, uint64_t(1000 * (i + 1)), 10);
  TStatsWin win(nullptr, 4);
  win.show();
  TResultsChart* chart = win.GetChart();
  ASSERT_EQ(chart->GetShown().size(), size_t(TResultsChart::kMaxBars));
  EXPECT_EQ(chart->GetShown().front().ms, 11'000u) << "the oldest ten are left out";
  const QImage image = chart->grab().toImage();
  // The last deal took longest: its bar is the highest; a won bar is green.
  const QRect last = chart->BarRect(TResultsChart::kMaxBars - 1);
  const QRect first = chart->BarRect(0);
  EXPECT_GT(last.height(), first.height());
  EXPECT_EQ(image.pixel(last.center()) & 0xFFFFFF, TResultsChart::kWonColour);  // deal 60: won
  // Deal 58 (i = 57) was lost: red shows in its bar.
  const QRect lost = chart->BarRect(TResultsChart::kMaxBars - 3);
  bool red = false;
  for (int y = lost.top(); y <= lost.bottom(); ++y)
    for (int x = lost.left(); x <= lost.right(); ++x)
      red = red || (image.pixel(x, y) & 0xFFFFFF) == TResultsChart::kLostColour;
  EXPECT_TRUE(red);
}

TEST_F(StatsDetailsTest, ResetAsksAndClearsOnlyThatGame) {
  WriteSetting("Games/Klondike/Played", 5);
  WriteSetting("Games/Klondike/Won", 2);
  WriteSetting("Games/Pyramid/Played", 4);
  Add("Klondike", true, 1000, 5);
  Add("Pyramid", true, 1000, 5);
  TStatsWin win(nullptr, 0);
  win.show();
  {
    MessageRecorder no(QMessageBox::No);
    win.GetResetButton()->click();
    ASSERT_EQ(no.Messages().size(), 1u);
    EXPECT_EQ(no.Messages()[0].icon, QMessageBox::Question);
    EXPECT_TRUE(no.Messages()[0].text.startsWith("Reset the statistics of Klondike?"));
  }
  EXPECT_EQ(win.GetCellText(0, TStatsWin::kPlayedColumn), "5");
  EXPECT_EQ(DealHistory::Read("Klondike").size(), 1u);
  {
    MessageRecorder yes(QMessageBox::Yes);
    win.GetResetButton()->click();
  }
  EXPECT_EQ(win.GetCellText(0, TStatsWin::kPlayedColumn), "0");
  EXPECT_EQ(win.GetCellText(0, TStatsWin::kWonColumn), "0");
  EXPECT_EQ(win.GetDetailText(TStatsWin::kFewestMoves), "-");
  EXPECT_TRUE(DealHistory::Read("Klondike").empty());
  EXPECT_EQ(win.GetCellText(4, TStatsWin::kPlayedColumn), "4") << "other games keep theirs";
  EXPECT_EQ(DealHistory::Read("Pyramid").size(), 1u);
}

}  // namespace
