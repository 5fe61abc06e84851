// The recent-decks list behind its submenu.

#include <gtest/gtest.h>

#include "RecentDecks.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

namespace {

constexpr char kSection[] = "Forms/MainWin";

QStringList Captions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* action : menu.actions()) captions.append(action->text());
  return captions;
}

class RecentDecksTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSettings(); }
};

TEST_F(RecentDecksTest, EmptyListDisablesTheSubmenu) {
  QMenu menu;
  RecentDecks recent(&menu, kSection);
  EXPECT_TRUE(recent.GetPaths().isEmpty());
  EXPECT_FALSE(menu.isEnabled());
  recent.Add("");
  EXPECT_FALSE(menu.isEnabled());
  recent.Add("/decks/a.deck");
  EXPECT_TRUE(menu.isEnabled());
  EXPECT_TRUE(menu.menuAction()->isEnabled());
}

TEST_F(RecentDecksTest, MostRecentFirstNoDuplicatesCapacityEight) {
  QMenu menu;
  RecentDecks recent(&menu, kSection);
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

TEST_F(RecentDecksTest, KeptInTheSettingsAndRead) {
  {
    QMenu menu;
    RecentDecks recent(&menu, kSection);
    recent.Add("Decks/Fernhollow.deck");
    recent.Add("/home/me/R&B.deck");
  }
  QMenu menu;
  RecentDecks recent(&menu, kSection);
  EXPECT_EQ(recent.GetPaths(), QStringList({"/home/me/R&B.deck", "Decks/Fernhollow.deck"}));
  // A '&' in a path is shown, not taken as an accelerator.
  EXPECT_EQ(menu.actions().at(0)->text(), "/home/me/R&&B.deck");

  // A single stored entry reads back too.
  ClearSettings();
  WriteSetting(QString(kSection) + "/RecentDecks", "/only.deck");
  QMenu menu2;
  RecentDecks one(&menu2, kSection);
  EXPECT_EQ(one.GetPaths(), QStringList({"/only.deck"}));
}

TEST_F(RecentDecksTest, ChoosingAnEntryReportsItsPath) {
  QMenu menu;
  RecentDecks recent(&menu, kSection);
  recent.Add("/decks/a.deck");
  recent.Add("/decks/b.deck");
  QSignalSpy spy(&recent, &RecentDecks::EntryClicked);
  menu.actions().at(1)->trigger();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "/decks/a.deck");
}

}  // namespace
