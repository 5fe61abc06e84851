// The statistics, rules, About and wait windows.

#include <gtest/gtest.h>

#include "TAboutWin.h"
#include "TMsgWin.h"
#include "TRulesWin.h"
#include "TStatsWin.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QUrl>

namespace {

// Restores the current directory and the default locale after a test.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    oldDir_ = QDir::currentPath();
  }
  void TearDown() override {
    QDir::setCurrent(oldDir_);
    QLocale::setDefault(QLocale::c());
  }

 private:
  QString oldDir_;
};

using StatsWinTest = WindowTest;
using RulesWinTest = WindowTest;
using AboutWinTest = WindowTest;

TEST(StatsRateTest, TwoDecimalsInTheLocaleThenPercent) {
  struct Case {
    int64_t played;
    int64_t won;
    QLocale locale;
    const char* expected;
  };
  const QLocale german(QLocale::German, QLocale::Germany);
  const Case cases[] = {
      {2, 1, QLocale::c(), "50.00%"},
      {3, 2, QLocale::c(), "66.67%"},
      {8, 1, QLocale::c(), "12.50%"},
      {5, 0, QLocale::c(), "0.00%"},
      {0, 0, QLocale::c(), "0.00%"},
      {0, 4, QLocale::c(), "0.00%"},  // never divides by zero
      {3, 1, german, "33,33%"},
      {1, 30, german, "3.000,00%"},  // thousands separator of the locale
      {3, 3, QLocale(QLocale::English, QLocale::UnitedStates), "100.00%"},
      {int64_t(1) << 33, int64_t(1) << 31, QLocale::c(), "25.00%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TStatsWin::FormatRate(c.played, c.won, c.locale).toStdString(), c.expected)
        << c.played << "/" << c.won << " in " << c.locale.name().toStdString();
  }
}

TEST_F(StatsWinTest, SixRowsInOrderFromTheStore) {
  WriteSetting("Games/Klondike/Played", 2);
  WriteSetting("Games/Klondike/Won", 1);
  WriteSetting("Games/Free Cell/Played", 3);
  WriteSetting("Games/Free Cell/Won", 2);
  WriteSetting("Games/Spider/Played", 5);  // no "Won"
  WriteSetting("Games/Spider/Level", 2);
  WriteSetting("Games/Monte Carlo/Played", "many");  // unreadable "Played", "Won" still read
  WriteSetting("Games/Monte Carlo/Won", 7);
  WriteSetting("Games/Pyramid/Played", 8);
  WriteSetting("Games/Pyramid/Won", 1);
  // No Diplomat key at all.

  TStatsWin win;
  win.show();
  const char* expected[6][4] = {
      {"Klondike", "2", "1", "50.00%"},   {"Free Cell", "3", "2", "66.67%"},
      {"Spider", "5", "0", "0.00%"},      {"Monte Carlo", "0", "7", "0.00%"},
      {"Pyramid", "8", "1", "12.50%"},    {"Diplomat", "0", "0", "0.00%"},
  };
  ASSERT_EQ(win.GetRowCount(), 6);
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(win.GetCellText(row, column).toStdString(), expected[row][column])
          << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(win.windowTitle(), "Statistics - Zel Solitaire");
  // The window only reads: nothing but its placement is written.
  win.close();
  EXPECT_FALSE(SettingExists("Games/Diplomat/Played"));
  EXPECT_EQ(ReadSetting("Games/Monte Carlo/Played").toString(), "many");
  EXPECT_TRUE(SettingExists("Forms/StatsWin/Placement"));
}

TEST_F(StatsWinTest, CountsBeyond32BitsAreShownWhole) {
  WriteSetting("Games/Klondike/Played", "4294967296");
  WriteSetting("Games/Klondike/Won", "2147483648");
  TStatsWin win;
  win.show();
  EXPECT_EQ(win.GetCellText(0, 1), "4294967296");
  EXPECT_EQ(win.GetCellText(0, 2), "2147483648");
  EXPECT_EQ(win.GetCellText(0, 3), "50.00%");
}

TEST_F(StatsWinTest, UsesTheUserLocale) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  WriteSetting("Games/Klondike/Played", 3);
  WriteSetting("Games/Klondike/Won", 2);
  TStatsWin win;
  win.show();
  EXPECT_EQ(win.GetCellText(0, TStatsWin::kSuccessColumn), "66,67%");
  EXPECT_EQ(win.GetCellText(1, TStatsWin::kSuccessColumn), "0,00%");
}

TEST_F(RulesWinTest, ShowsTheFileOfAGameWithABlankInItsName) {
  TestDataFolder data({"Free Cell", "Klondike"});
  QDir::setCurrent(data.Path());
  TRulesWin win;
  MessageRecorder messages;
  ASSERT_TRUE(win.ShowRules("Free Cell"));
  EXPECT_TRUE(win.isVisible());
  EXPECT_EQ(win.GetGameText(), "Free Cell");
  EXPECT_TRUE(win.findChild<QLabel*>("Game")->font().bold());
  EXPECT_EQ(win.GetRulesText(), "Rules of Free Cell\nSecond line\n");

  // A second request reloads into the same window.
  ASSERT_TRUE(win.ShowRules("Klondike"));
  EXPECT_TRUE(win.isVisible());
  EXPECT_EQ(win.GetRulesText(), "Rules of Klondike\nSecond line\n");
  EXPECT_TRUE(messages.Messages().empty());

  win.DismissClick();
  EXPECT_FALSE(win.isVisible());
}

TEST_F(RulesWinTest, MissingFileGivesAnErrorBoxAndNoWindow) {
  TestDataFolder data({"Klondike"});
  QDir::setCurrent(data.Path());
  TRulesWin win;
  MessageRecorder messages;
  EXPECT_FALSE(win.ShowRules("Spider"));
  EXPECT_FALSE(win.isVisible());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(messages.Messages()[0].text.contains("Rules/Spider.txt"));

  // An open window keeps its text under the new name when the next file is missing.
  ASSERT_TRUE(win.ShowRules("Klondike"));
  EXPECT_FALSE(win.ShowRules("Pyramid"));
  EXPECT_TRUE(win.isVisible());
  EXPECT_EQ(win.GetGameText(), "Pyramid");
  EXPECT_EQ(win.GetRulesText(), "Rules of Klondike\nSecond line\n");
}

TEST_F(RulesWinTest, ReadsLatin1TextThatIsNotUtf8) {
  TestDataFolder data;
  data.WriteFile("Rules/Pyramid.txt", QByteArray("Carr\xE9 de rois\n"));
  QDir::setCurrent(data.Path());
  TRulesWin win;
  ASSERT_TRUE(win.ShowRules("Pyramid"));
  EXPECT_EQ(win.GetRulesText(), QString::fromUtf8("Carr\u00E9 de rois\n"));
}

TEST(VersionFormatTest, FillsTwoPlaceholdersOnce) {
  EXPECT_EQ(TAboutWin::FormatVersion("Zel Solitaire v%d.%d\nnotice"), "Zel Solitaire v1.3\nnotice");
  EXPECT_EQ(TAboutWin::FormatVersion("Zel Solitaire v1.3\nnotice"), "Zel Solitaire v1.3\nnotice");
  EXPECT_EQ(TAboutWin::FormatVersion("only %d here"), "only 1 here");
}

TEST_F(AboutWinTest, VersionOnEveryShowAndLinksOpenThroughTheDesktop) {
  TAboutWin win;
  win.show();
  EXPECT_EQ(win.GetInfoText(), "Zel Solitaire v1.3");
  win.OkClick();
  EXPECT_FALSE(win.isVisible());
  win.show();
  EXPECT_EQ(win.GetInfoText(), "Zel Solitaire v1.3");
  EXPECT_EQ(win.windowTitle(), "About - Zel Solitaire");

  UrlRecorder recorder;
  QTest::mouseClick(win.findChild<QLabel*>("WishList"), Qt::LeftButton);
  QTest::mouseClick(win.findChild<QLabel*>("Fernhollow"), Qt::LeftButton);
  ASSERT_EQ(recorder.urls.size(), 2);
  EXPECT_TRUE(recorder.urls[0].toString().startsWith("https://zelsolitaire.example/"));
  EXPECT_TRUE(recorder.urls[1].toString().startsWith("https://zelsolitaire.example/"));
  EXPECT_NE(recorder.urls[0], recorder.urls[1]);
}

TEST(MsgWinTest, BorderlessNoticeWithItsFixedText) {
  TMsgWin win;
  win.ShowNow();
  EXPECT_TRUE(win.isVisible());
  EXPECT_TRUE(win.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(win.GetText(), "Resizing the cards, please wait...");
  EXPECT_EQ(win.size(), QSize(TMsgWin::kClientWidth, TMsgWin::kClientHeight));
}

}  // namespace

