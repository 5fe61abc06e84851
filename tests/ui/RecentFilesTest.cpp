// The recent-files list behind its submenu, as the game keeps its recent decks.

#include <gtest/gtest.h>

#include "RecentFiles.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

namespace {

constexpr char kKey[] = "Forms/MainWin/RecentDecks";

QStringList Captions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* action : menu.actions()) captions.append(action->text());
  return captions;
}

class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSettings(); }
};

TEST_F(RecentFilesTest, EmptyListDisablesTheSubmenu) {
  QMenu menu;
  RecentFiles recent(&menu, kKey);
  EXPECT_TRUE(recent.GetPaths().isEmpty());
  EXPECT_FALSE(menu.isEnabled());
  recent.Add("");
  EXPECT_FALSE(menu.isEnabled());
  recent.Add("/decks/a.deck");
  EXPECT_TRUE(menu.isEnabled());
  EXPECT_TRUE(menu.menuAction()->isEnabled());
}

TEST_F(RecentFilesTest, MostRecentFirstNoDuplicatesCapacityEight) {
  QMenu menu;
  RecentFiles recent(&menu, kKey);
  for (int i = 1; i <= 9; ++i) recent.Add(QString("/decks/%1.deck").arg(i));
  QStringList expected;
  for (int i = 9; i >= 2; --i) expected.append(QString("/decks/%1.deck").arg(i));
  EXPECT_EQ(recent.GetPaths(), expected);

  recent.Add("/decks/5.deck");  // moves to the front, not listed twice
  expected.removeAll("/decks/5.deck");
  expected.prepend("/decks/5.deck");
  EXPECT_EQ(recent.GetPaths(), expected);
  EXPECT_EQ(Captions(menu), expected);
}

TEST_F(RecentFilesTest, KeptInTheSettingsAndRead) {
  {
    QMenu menu;
    RecentFiles recent(&menu, kKey);
    recent.Add("Decks/Fernhollow.deck");
    recent.Add("/home/me/R&B.deck");
  }
  QMenu menu;
  RecentFiles recent(&menu, kKey);
  EXPECT_EQ(recent.GetPaths(), QStringList({"/home/me/R&B.deck", "Decks/Fernhollow.deck"}));
  // A '&' in a path is shown, not taken as an accelerator.
  EXPECT_EQ(menu.actions().at(0)->text(), "/home/me/R&&B.deck");

  // A single stored entry reads back too.
  ClearSettings();
  WriteSetting(kKey, "/only.deck");
  QMenu menu2;
  RecentFiles one(&menu2, kKey);
  EXPECT_EQ(one.GetPaths(), QStringList({"/only.deck"}));
}

TEST_F(RecentFilesTest, ChoosingAnEntryReportsItsPath) {
  QMenu menu;
  RecentFiles recent(&menu, kKey);
  recent.Add("/decks/a.deck");
  recent.Add("/decks/b.deck");
  QSignalSpy spy(&recent, &RecentFiles::EntryChosen);
  menu.actions().at(1)->trigger();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "/decks/a.deck");
}

}  // namespace
