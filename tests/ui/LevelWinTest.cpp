// The level dialogs of Spider and Diplomat.

#include <gtest/gtest.h>

#include <memory>

#include "GameRegistry.h"
#include "TLevelWin.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The captions and object names the dialogs must show.
struct Layout {
  // Title the dialog must show.
  const char* title;
  std::vector<const char*> names;
  std::vector<const char*> captions;
  // minWidth and minHeight are lower bounds, checked with EXPECT_GE, not exact sizes.
  int minWidth;
  int minHeight;
  // Whether the window flags must include the close button hint.
  bool closeBox;
};

// Spider's dialog has three levels and no close box.
const Layout kSpider{"Spider - Zel Solitaire",
                     {"Easy", "Medium", "Hard"},
                     {"Thinking is tiring (1 suit)", "Got plenty of time to waste (2 suits)",
                      "Mission Impossible (4 suits)"},
                     243,
                     127,
                     false};
// Diplomat's dialog has two levels and does have a close box.
const Layout kDiplomat{"Diplomat - Zel Solitaire",
                       {"Normal", "Hard"},
                       {"Normal (any card can move to an empty cell)",
                        "Hard (only kings can move to an empty cell)"},
                       266,
                       113,
                       true};

// Both registry entries are looked up once, when the test program starts.
const model::GameInfo& kSpiderGame = *model::GameNamed("Spider");
const model::GameInfo& kDiplomatGame = *model::GameNamed("Diplomat");

// Restores the modal loop after each test (the test program's main sets a runner).
class LevelWinTest : public ::testing::Test {
 protected:
  // An empty runner lets Ask run the real modal loop, and TearDown leaves a runner that rejects
  // every dialog.
  void SetUp() override { TLevelWin::SetRunner({}); }
  void TearDown() override { TLevelWin::SetRunner([](TLevelWin& dialog) { dialog.reject(); }); }
};

// Gives the index of the last checked radio button, or -1 when none is checked.
int CheckedLevel(const TLevelWin& dialog) {
  int checked = -1;
  for (int i = 0; i < dialog.GetChoiceCount(); ++i)
    if (dialog.GetRadio(i)->isChecked()) checked = i;
  return checked;
}

void ExpectLayout(TLevelWin& dialog, const Layout& layout) {
  EXPECT_EQ(dialog.windowTitle().toStdString(), layout.title);
  EXPECT_EQ(dialog.GetGroup()->title().toStdString(), "Difficulty level");
  ASSERT_EQ(dialog.GetChoiceCount(), int(layout.names.size()));
  for (int i = 0; i < dialog.GetChoiceCount(); ++i) {
    EXPECT_EQ(dialog.GetRadio(i)->objectName().toStdString(), layout.names[size_t(i)]);
    EXPECT_EQ(dialog.GetRadio(i)->text().toStdString(), layout.captions[size_t(i)]);
  }
  EXPECT_EQ(dialog.GetOkButton()->text().toStdString(), "OK");
  EXPECT_TRUE(dialog.GetOkButton()->isDefault());
  EXPECT_EQ(CheckedLevel(dialog), 0) << "the first level is checked when the form is created";
  EXPECT_GE(dialog.width(), layout.minWidth);
  EXPECT_GE(dialog.height(), layout.minHeight);
  // Equal minimum and maximum sizes mean the user cannot resize the dialog.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
  EXPECT_EQ(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint), layout.closeBox);
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(LevelWinTest, CaptionsButtonsAndSize) {
  TLevelWin spider(kSpiderGame);
  ExpectLayout(spider, kSpider);
  TLevelWin diplomat(kDiplomatGame);
  ExpectLayout(diplomat, kDiplomat);
}

// Preset, choice, and how the dialog ends, for both dialogs.
TEST_F(LevelWinTest, OkStoresTheCheckedLevelAndClosingKeepsThePreset) {
  // checkedOnShow is the radio shown for the preset, and expected is what GetLevel gives after the
  // dialog ends. They differ for an unknown preset: 7 shows Easy, yet Escape still gives back 7.
  struct Case {
    const char* name;
    bool spider;
    int preset;
    int checkedOnShow;
    int click;      // radio to click, -1 none
    bool ok;        // OK, else closed with Escape
    int expected;
  };
  const Case cases[] = {
      {"spider preset shown, OK", true, 1, 1, -1, true, 1},
      {"spider other level, OK", true, 1, 1, 2, true, 2},
      {"spider other level, Escape", true, 1, 1, 0, false, 1},
      {"spider unknown preset shows Easy", true, 7, 0, -1, true, 0},
      {"spider unknown preset kept on Escape", true, 7, 0, 2, false, 7},
      {"diplomat hard shown, OK", false, 1, 1, -1, true, 1},
      {"diplomat normal chosen, OK", false, 1, 1, 0, true, 0},
      {"diplomat hard chosen, Escape", false, 0, 0, 1, false, 0},
      {"diplomat unknown preset shows Normal", false, 5, 0, -1, true, 0},
  };
  // Each case uses a new dialog, so no choice carries over from the case before.
  for (const Case& c : cases) {
    std::unique_ptr<TLevelWin> dialog;
    if (c.spider)
      dialog = std::make_unique<TLevelWin>(kSpiderGame);
    else
      dialog = std::make_unique<TLevelWin>(kDiplomatGame);
    dialog->SetLevel(c.preset);
    dialog->show();
    // Waits until the window is exposed so that clicks and keys reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << c.name;
    EXPECT_EQ(CheckedLevel(*dialog), c.checkedOnShow) << c.name;
    if (c.click >= 0) QTest::mouseClick(dialog->GetRadio(c.click), Qt::LeftButton);
    if (c.ok)
      QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    else
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // The dialog is hidden after both OK and Escape.
    EXPECT_FALSE(dialog->isVisible()) << c.name;
    EXPECT_EQ(dialog->result(), c.ok ? QDialog::Accepted : QDialog::Rejected) << c.name;
    EXPECT_EQ(dialog->GetLevel(), c.expected) << c.name;
  }
}

TEST_F(LevelWinTest, EnterPressesOk) {
  TLevelWin dialog(kSpiderGame);
  dialog.SetLevel(0);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(dialog.GetRadio(2), Qt::LeftButton);
  // Return presses OK because OK is the default button, so the clicked third level is stored.
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetLevel(), 2);
}

// The modal run that the table widget uses: the dialog is answered while its loop runs.
TEST_F(LevelWinTest, AskRunsModallyAndReturnsTheAnswer) {
  struct Case {
    const char* name;
    bool spider;
    int preset;
    int click;
    bool ok;
    int expected;
  };
  const Case cases[] = {
      {"spider OK", true, 0, 1, true, 1},
      {"spider closed", true, 2, 0, false, 2},
      {"diplomat OK", false, 0, 1, true, 1},
      {"diplomat closed by its close box", false, 1, 0, false, 1},
  };
  for (const Case& c : cases) {
    bool answered = false;
    // Ask blocks in the modal loop, and a zero-delay timer fires inside that loop, where the
    // dialog is the active modal widget. An ASSERT failure here leaves only the lambda.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TLevelWin*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << c.name;
      EXPECT_TRUE(dialog->isModal());
      answered = true;
      QTest::mouseClick(dialog->GetRadio(c.click), Qt::LeftButton);
      if (c.ok)
        QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
      else
        dialog->close();
    });
    // Ask gives the checked level on OK and the preset when the dialog is closed.
    const int level = TLevelWin::Ask(nullptr, c.spider ? kSpiderGame : kDiplomatGame, c.preset);
    EXPECT_TRUE(answered) << c.name;
    EXPECT_EQ(level, c.expected) << c.name;
  }
}

TEST_F(LevelWinTest, ARunnerAnswersInsteadOfTheModalLoop) {
  int seenPreset = -1;
  // The runner is called with the dialog already shown and preset, so GetLevel still gives the
  // preset. It checks the third radio and calls OkClick directly, without any mouse input.
  TLevelWin::SetRunner([&](TLevelWin& dialog) {
    seenPreset = dialog.GetLevel();
    EXPECT_TRUE(dialog.isVisible());
    dialog.GetRadio(2)->setChecked(true);
    dialog.OkClick();
  });
  EXPECT_EQ(TLevelWin::Ask(nullptr, kSpiderGame, 1), 2);
  EXPECT_EQ(seenPreset, 1);
}

}  // namespace
