// The "Choose a deck" window: the installed card themes of each kind found, previews, a deck
// made on first use and loaded by the main window, refusals.

#include <gtest/gtest.h>

#include "Deck.h"
#include "Fixtures.h"
#include "RecentFiles.h"
#include "TChooseDeckWin.h"
#include "TMainWin.h"
#include "ThemeFixtures.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using themefixtures::CardColour;

void WriteText(const fs::path& path, const std::string& text) {
  fixtures::WriteBytes(path.string(), std::vector<uint8_t>(text.begin(), text.end()));
}

// One theme of each kind, and entries that are none.
class ChooseDeckWinTest : public ::testing::Test {
 protected:
  // Builds one usable theme of each kind under the temporary folder, plus entries that the listing
  // test expects to be left out: a KDE folder with no index.desktop, a second KDE folder holding a
  // copy of the first one's files, and a text file among the GNOME themes.
  void SetUp() override {
    const fs::path root = dir_.path().toStdString();
    // Roots are given in the order KDE, GNOME, PySolFC, while the listing test expects the
    // captions in the order GNOME, KDE, PySolFC.
    roots_ = {{(root / "carddecks").string()}, {(root / "aisleriot").string()}, {(root / "cardsets").string()}};
    const fs::path kde = root / "carddecks" / "svg-test";
    fs::create_directories(kde);
    fs::create_directories(root / "carddecks" / "svg-empty");  // no index.desktop
    fs::create_directories(root / "carddecks" / "other");
    WriteText(kde / "index.desktop", "[KDE Backdeck]\nName=Test cards\nSVG=cards.svgz\n");
    fixtures::WriteBytes((kde / "cards.svgz").string(), themefixtures::Gzip(themefixtures::MakeSvg(themefixtures::SvgNaming::Kde)));
    // Without recursive options, fs::copy copies the files directly inside svg-test into other, so
    // other holds an index.desktop with the same Name; only kde-svg-test is expected in the list.
    fs::copy(kde, root / "carddecks" / "other");
    fs::create_directories(root / "aisleriot");
    fixtures::WriteBytes((root / "aisleriot" / "green_felt.svgz").string(),
                         themefixtures::Gzip(themefixtures::MakeSvg(themefixtures::SvgNaming::Gnome)));
    WriteText(root / "aisleriot" / "readme.txt", "not a theme");
    themefixtures::WriteCardset(root / "cardsets" / "cardset-test", themefixtures::Cardset{});
  }
  // The folder the window writes made decks into. Nothing here creates it, and the refusal test
  // puts a plain file at this path to block it.
  QString Decks() const { return dir_.path() + "/decks"; }
  // The colour in the middle of card `slot` of the preview.
  QRgb PreviewColour(const TChooseDeckWin& win, int slot) const {
    // Takes the preview as one image and reads a pixel at half the card height.
    const QImage row = win.GetPreview()->pixmap().toImage();
    // Slots are laid left to right, each a card width plus a gap from the last, and the pixel is
    // taken at half a card width into the slot; slot 2, for example, is read at 2 * (kPreviewWidth
    // + kPreviewGap) + kPreviewWidth / 2.
    const int x = slot * (TChooseDeckWin::kPreviewWidth + TChooseDeckWin::kPreviewGap) + TChooseDeckWin::kPreviewWidth / 2;
    // Masking with 0xFFFFFF drops the alpha byte, so only red, green and blue are compared.
    return row.pixel(x, TChooseDeckWin::kPreviewHeight / 2) & 0xFFFFFF;
  }

  // Each test gets its own temporary folder, so the theme roots and the decks folder start empty.
  QTemporaryDir dir_;
  // The three search roots that SetUp fills, one list per kind of theme.
  ThemeCatalog::Roots roots_;
};

TEST_F(ChooseDeckWinTest, ListsTheThemesOfEachKindWithAPreview) {
  TChooseDeckWin win(ThemeCatalog::Find(roots_), Decks());
  EXPECT_EQ(win.windowTitle(), "Choose a deck - Zel Solitaire");
  QStringList captions;
  for (int i = 0; i < win.GetList()->count(); ++i) captions << win.GetList()->item(i)->text();
  // Each caption is the theme's name followed by its kind in parentheses.
  EXPECT_EQ(captions.join(" | ").toStdString(), "Green felt (GNOME) | Test cards (KDE) | Test cardset (PySolFC)");
  std::vector<std::string> ids;
  for (const ThemeCatalog::Theme& theme : win.GetThemes()) ids.push_back(theme.id);
  // Ids are the kind's prefix and the folder or file stem, as in gnome-green_felt from
  // green_felt.svgz.
  EXPECT_EQ(ids, (std::vector<std::string>{"gnome-green_felt", "kde-svg-test", "pysol-cardset-test"}));

  // The first is selected and shown: ace of clubs, king of diamonds, king of hearts, king of
  // spades, the back.
  for (const QString& caption : captions) {
    ASSERT_TRUE(win.SelectTheme(caption));
    ASSERT_FALSE(win.GetPreview()->pixmap().isNull()) << caption.toStdString();
    EXPECT_TRUE(win.GetOkButton()->isEnabled());
    // Fixture card indices for the five slots in the order the comment above names them; 52 is the
    // back, the same index whose colour the main window test reads from the loaded back.
    const int shown[] = {0, 25, 38, 51, 52};
    for (int slot = 0; slot < TChooseDeckWin::kPreviewCards; ++slot) {
      // Every fixture card has its own colour, so a wrong card in any slot shows up as a mismatch.
      EXPECT_EQ(PreviewColour(win, slot), CardColour(shown[slot]) & 0xFFFFFF) << caption.toStdString() << " " << slot;
    }
  }
}

TEST_F(ChooseDeckWinTest, OkMakesTheDeckOnFirstUseOnly) {
  QString made;
  {
    TChooseDeckWin win(ThemeCatalog::Find(roots_), Decks());
    ASSERT_TRUE(win.SelectTheme("Test cards (KDE)"));
    win.OkClick();
    EXPECT_EQ(win.result(), QDialog::Accepted);
    // The deck path is the decks folder plus the theme id and ".deck".
    made = win.GetDeckPath();
    EXPECT_EQ(made.toStdString(), (Decks() + "/kde-svg-test.deck").toStdString());
  }
  Deck deck;
  ASSERT_TRUE(deck.Load(QFile::encodeName(made).toStdString()));
  // The made deck's back is as large as the largest card size Deck allows.
  EXPECT_EQ(deck.GetBack().GetBitmap().GetWidth(), Deck::kLargestCardWidth);
  EXPECT_EQ(deck.GetBack().GetBitmap().GetHeight(), Deck::kLargestCardHeight);
  const QByteArray first = [&] {
    QFile file(made);
    // An unreadable file yields empty bytes, so the comparison at the end fails rather than the
    // test stopping here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();

  // A second use takes the deck made before, even when the theme changed since.
  const fs::path kde = dir_.path().toStdString() + "/carddecks/svg-test";
  // Replaces the KDE theme's cards with GNOME-named ones. The second OK must reuse the existing
  // deck, and the byte-for-byte comparison below proves it was not rebuilt.
  fixtures::WriteBytes((kde / "cards.svgz").string(),
                       themefixtures::Gzip(themefixtures::MakeSvg(themefixtures::SvgNaming::Gnome)));
  TChooseDeckWin again(ThemeCatalog::Find(roots_), Decks());
  ASSERT_TRUE(again.SelectTheme("Test cards (KDE)"));
  again.OkClick();
  EXPECT_EQ(again.result(), QDialog::Accepted);
  EXPECT_EQ(again.GetDeckPath().toStdString(), made.toStdString());
  QFile file(made);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), first);
}

TEST_F(ChooseDeckWinTest, RefusedThemesAndUnwritableDecksAreNamed) {
  // A theme with a card missing: its reason in place of the preview, OK disabled.
  fixtures::WriteBytes(dir_.path().toStdString() + "/aisleriot/holes.svgz",
                       themefixtures::Gzip(themefixtures::MakeSvg(themefixtures::SvgNaming::Gnome, {12})));
  {
    TChooseDeckWin win(ThemeCatalog::Find(roots_), Decks());
    ASSERT_TRUE(win.SelectTheme("Holes (GNOME)"));
    EXPECT_TRUE(win.GetPreview()->pixmap().isNull());
    EXPECT_TRUE(win.GetPreview()->text().startsWith("This theme cannot be used:"));
    EXPECT_TRUE(win.GetPreview()->text().contains("king")) << win.GetPreview()->text().toStdString();
    EXPECT_FALSE(win.GetOkButton()->isEnabled());
    win.OkClick();
    EXPECT_NE(win.result(), QDialog::Accepted);
    // A refused theme writes no deck file.
    EXPECT_FALSE(QFileInfo::exists(Decks() + "/gnome-holes.deck"));
  }

  // A decks folder that cannot be made: a warning names the theme, the window stays open.
  QFile blocker(Decks());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TChooseDeckWin win(ThemeCatalog::Find(roots_), Decks());
  win.show();
  ASSERT_TRUE(win.SelectTheme("Green felt (GNOME)"));
  // Records each message box with its title and text instead of showing it, set to answer Ok.
  MessageRecorder messages(QMessageBox::Ok);
  win.OkClick();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Warning - Zel Solitaire");
  EXPECT_TRUE(messages.Messages()[0].text.startsWith("The deck of Green felt (GNOME) could not be made:"));
  EXPECT_TRUE(messages.Messages()[0].text.contains(Decks()));
  EXPECT_TRUE(win.isVisible());
  // A failed build leaves the deck path empty, so a caller gets no path.
  EXPECT_TRUE(win.GetDeckPath().isEmpty());
}

TEST_F(ChooseDeckWinTest, NoThemesSaysWhereTheyComeFrom) {
  // The only roots are a decks folder that does not exist yet, an empty list and a path that does
  // not exist, so the catalog finds nothing.
  TChooseDeckWin win(ThemeCatalog::Find(ThemeCatalog::Roots{{Decks().toStdString()}, {}, {"/nonexistent"}}), Decks());
  EXPECT_EQ(win.GetList()->count(), 0);
  EXPECT_TRUE(win.GetPreview()->text().startsWith("No card themes were found."));
  EXPECT_FALSE(win.GetOkButton()->isEnabled());
}

// Options > Choose a deck... in the main window: the chosen theme's deck is loaded as Open deck
// loads one, and joins the recent decks.
TEST_F(ChooseDeckWinTest, MainWindowLoadsTheChosenDeck) {
  ClearSettings();
  // The current directory is restored at the end of the test.
  const QString oldDir = QDir::currentPath();
  TestDataFolder data({"Klondike"});
  // Writes into the real user data folder, which the test removes recursively at the end.
  const QString cardsets = TChooseDeckWin::GetUserDataFolder() + "/cardsets";
  themefixtures::WriteCardset(fs::path(cardsets.toStdString()) / "cardset-menu", themefixtures::Cardset{});
  {
    TMainWin win(data.Path());
    // Takes the second menu of the menu bar as Options.
    QMenu* options = win.menuBar()->actions()[1]->menu();
    QStringList captions;
    for (QAction* action : options->actions()) captions << action->text();
    const qsizetype open = captions.indexOf("Open &deck...");
    ASSERT_GE(open, 0);
    // Choose a deck must be the item directly after Open deck.
    ASSERT_EQ(captions.value(open + 1), "C&hoose a deck...");

    int asked = 0;
    // The runner takes the place of the chooser's modal loop: it picks the PySolFC cardset and
    // presses OK. It is reset to empty afterwards so it cannot answer later dialogs.
    TChooseDeckWin::SetRunner([&](TChooseDeckWin& chooser) {
      ++asked;
      ASSERT_TRUE(chooser.SelectTheme("Test cardset (PySolFC)"));
      chooser.OkClick();
    });
    options->actions()[int(open + 1)]->trigger();
    TChooseDeckWin::SetRunner({});
    // The menu item must open the chooser exactly once.
    EXPECT_EQ(asked, 1);
    const QString deck = TChooseDeckWin::GetUserDataFolder() + "/decks/pysol-cardset-menu.deck";
    EXPECT_EQ(win.GetDeckPath().toStdString(), deck.toStdString());
    EXPECT_EQ(win.GetRecentDecks()->GetPaths().value(0).toStdString(), deck.toStdString());
    // The back's colour, as a deck file's JPEG keeps it.
    const Bitmap& back = win.GetDeck().GetBack().GetScaledBitmap();
    ASSERT_FALSE(back.IsEmpty());
    const QColor shown = QColor::fromRgb(back.GetPixel(back.GetWidth() / 2, back.GetHeight() / 2));
    const QColor wanted = QColor::fromRgb(CardColour(52));
    // The summed difference over the three channels may be at most 4, since JPEG storage changes
    // colours slightly.
    constexpr int kJpegTolerance = 4;
    EXPECT_LE(std::abs(shown.red() - wanted.red()) + std::abs(shown.green() - wanted.green()) +
                  std::abs(shown.blue() - wanted.blue()),
              kJpegTolerance);

    // Cancelled: the deck stays.
    TChooseDeckWin::SetRunner([](TChooseDeckWin& chooser) { chooser.reject(); });
    // A rejected chooser leaves the loaded deck and its path unchanged.
    win.ChooseDeckClick();
    TChooseDeckWin::SetRunner({});
    EXPECT_EQ(win.GetDeckPath().toStdString(), deck.toStdString());
    win.close();
  }
  QDir(TChooseDeckWin::GetUserDataFolder()).removeRecursively();
  QDir::setCurrent(oldDir);
}

}  // namespace
