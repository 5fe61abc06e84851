// The game's German translation: built by lrelease beside the program, followed by the menus,
// the level texts of the game registry and the rules window; English where none is installed.

#include <gtest/gtest.h>

#include "GameRegistry.h"
#include "TLevelWin.h"
#include "TMainWin.h"
#include "TRulesWin.h"
#include "Translations.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

namespace {

// Collects the texts of the menu bar's top-level actions in order, mnemonic ampersands included,
// so that a whole bar can be compared against one list.
QStringList MenuTitles(const TMainWin& win) {
  QStringList titles;
  for (QAction* action : win.menuBar()->actions()) titles << action->text();
  return titles;
}

class TranslationTest : public ::testing::Test {
 protected:
  // Each test starts from an empty settings store, and TearDown restores the working directory
  // recorded here, so a directory that a test leaves behind does not reach the next test.
  void SetUp() override {
    ClearSettings();
    oldDir_ = QDir::currentPath();
  }
  void TearDown() override {
    // Runs even when a test fails partway through its loop, so later tests still see English.
    Translations::Remove();
    QDir::setCurrent(oldDir_);
  }
  QString oldDir_;
};

TEST_F(TranslationTest, BuiltBesideTheProgramAndFoundThere) {
  EXPECT_TRUE(QFileInfo(ZEL_TRANSLATIONS_DIR "/zelsolitaire_de.qm").isFile());
  EXPECT_TRUE(QFileInfo(ZEL_TRANSLATIONS_DIR "/deckeditor_de.qm").isFile());
  // For a program in /opt/zel/bin, Folders lists the translations folder beside it first, then a
  // folder under the parent's share directory.
  const QStringList folders = Translations::Folders("/opt/zel/bin");
  EXPECT_EQ(folders, (QStringList{"/opt/zel/bin/translations", "/opt/zel/share/zelsolitaire/translations"}));
}

TEST_F(TranslationTest, GermanDesktopGetsGermanMenusLevelsAndRules) {
  const struct {
    const char* locale;
    bool german;
  } cases[] = {{"de_DE", true}, {"de_AT", true}, {"en_GB", false}, {"fr_FR", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Translations::Install("zelsolitaire", {ZEL_TRANSLATIONS_DIR}, QLocale(c.locale)), c.german) << c.locale;
    EXPECT_EQ(Translations::Language(), c.german ? "de" : "") << c.locale;
    TestDataFolder data({"Klondike", "Spider"});
    // Only Klondike gets a German rules file, so the two RulesPath checks cover one game that has
    // German rules and one that does not.
    QDir(data.Path()).mkpath("Rules/de");
    data.WriteFile("Rules/de/Klondike.txt", "Ziel des Spiels\n");
    TMainWin win(data.Path());
    const QStringList english{"&Game", "&Options", "&Help"};
    const QStringList german{"&Spiel", "&Optionen", "&Hilfe"};
    EXPECT_EQ(MenuTitles(win), c.german ? german : english) << c.locale;
    // Index 1 is the Options menu. The first entry of its first submenu is a game name, which
    // stays the same in every locale.
    const QList<QAction*> options = win.menuBar()->actions()[1]->menu()->actions();
    EXPECT_EQ(options[0]->menu()->actions()[0]->text(), "&Klondike");

    TLevelWin level(*model::GameNamed("Spider"));
    EXPECT_EQ(level.GetRadio(0)->text(), c.german ? "Denken ermüdet (1 Farbe)" : "Thinking is tiring (1 suit)");

    // German rules where the data folder has them, English otherwise.
    EXPECT_EQ(TRulesWin::RulesPath("Klondike"), c.german ? "Rules/de/Klondike.txt" : "Rules/Klondike.txt");
    EXPECT_EQ(TRulesWin::RulesPath("Spider"), "Rules/Spider.txt");
    win.close();
    Translations::Remove();
  }
  // Removed, the texts are English again.
  TestDataFolder data;
  TMainWin win(data.Path());
  EXPECT_EQ(MenuTitles(win), (QStringList{"&Game", "&Options", "&Help"}));
}

}  // namespace
