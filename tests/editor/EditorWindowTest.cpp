/*
 * Drives the deck editor's main window through its public click handlers and getters to check
 * menus, the card list, picture import, cropping, saving and opening projects, making decks, theme
 * import, window placement and translation. No dialog reaches a user: FakeDialogs is handed to
 * each window in place of the file choosers and pops queued answers, and a BoxAnswerer, alive for
 * one step, clicks the message boxes that open meanwhile and records their titles and texts. The
 * EditorWindow fixture clears the editor settings and builds a fresh window for each fixture test.
 * Tests with several cases call SetUp again per case to start from a new, saved, empty project,
 * while the temporary picture folder stays shared across those cases.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>

#include "ByteReader.h"
#include "CardListButton.h"
#include "Deck.h"
#include "DeckMaker.h"
#include "EditorSettings.h"
#include "FileDialogs.h"
#include "PictureFiles.h"
#include "PreviewWidget.h"
#include "RecentFiles.h"
#include "TAboutWin.h"
#include "TMainWin.h"
#include "TempFolder.h"
#include "Fixtures.h"
#include "ThemeFixtures.h"
#include "ThemePictures.h"
#include "Translations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "SettingsStore.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace fs = std::filesystem;

namespace {

// Answers the file dialogs in place of the user and counts how often each was asked.
struct FakeDialogs : FileDialogs {
  std::deque<QString> projectsToOpen;
  std::deque<QString> projectsToSave;
  std::deque<QStringList> pictures;
  std::deque<QString> decksToSave;
  std::deque<QString> themes;
  // Counters for each Choose method; they let a test show that a dialog was never opened.
  int openAsked = 0, saveAsked = 0, picturesAsked = 0, deckAsked = 0, themeAsked = 0;

  template <typename T>
  static T Next(std::deque<T>& answers) {
    // An empty queue yields a default-constructed, empty value, which the window treats as a
    // cancelled dialog.
    if (answers.empty()) return T();  // cancelled
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The comma operator counts the call before the answer is taken, so a cancelled call is counted
  // too.
  QString ChooseProjectToOpen(QWidget*, const QString&) override { return ++openAsked, Next(projectsToOpen); }
  QString ChooseProjectToSave(QWidget*) override { return ++saveAsked, Next(projectsToSave); }
  QStringList ChoosePictures(QWidget*, const QString&) override { return ++picturesAsked, Next(pictures); }
  QString ChooseDeckToSave(QWidget*) override { return ++deckAsked, Next(decksToSave); }
  QString ChooseTheme(QWidget*) override { return ++themeAsked, Next(themes); }
};

// Answers the message boxes that come up, in order, with the given buttons, and records
// their titles and texts. A box beyond the answers is answered with Cancel (or its escape).
class BoxAnswerer {
 public:
  // The timer fires in whatever event loop is running, including the nested loop a modal
  // QMessageBox runs, so it sees boxes while the window's call is still blocked. It polls every 5
  // ms for as long as the answerer lives, so each answerer is scoped to the step whose boxes it
  // should answer.
  explicit BoxAnswerer(std::deque<QMessageBox::StandardButton> answers) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  // One entry per box answered, in the order the boxes came up.
  QStringList titles, texts;

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The answered property stops a box that is still open on the next poll, before its queued
    // click lands, from being recorded and answered twice.
    if (!box || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    titles << box->windowTitle();
    texts << box->text();
    // A box beyond the queued answers gets Cancel, so an unexpected question backs out rather than
    // agreeing.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    QAbstractButton* button = box->button(answer);
    // When the box lacks the requested button, e.g. Cancel on an Ok-only warning, its escape
    // button is clicked, or failing that its first button.
    if (!button) button = box->escapeButton() ? box->escapeButton() : box->buttons().first();
    // The click is queued instead of made here, so it runs after Poll returns, inside the box's
    // own event loop.
    QTimer::singleShot(0, button, &QAbstractButton::click);
  }
  std::deque<QMessageBox::StandardButton> answers_;
  QTimer timer_;
};

// A record without a picture shows an 88x130 all-white thumbnail. Both sides are compared in RGB32
// because QImage equality also compares formats.
bool IsBlank(const QImage& thumbnail) {
  QImage blank(88, 130, QImage::Format_RGB32);
  blank.fill(QColor(255, 255, 255));
  return thumbnail.convertToFormat(QImage::Format_RGB32) == blank;
}

class EditorWindow : public ::testing::Test {
 protected:
  // Settings are cleared first so that a placement or recent-project list stored by an earlier
  // test cannot shape the new window. The window takes ownership of the fake dialogs; dialogs is a
  // plain pointer valid only while win holds that window, and calling SetUp again replaces both.
  void SetUp() override {
    EditorSettings::Open().clear();
    win = std::make_unique<TMainWin>();
    auto fake = std::make_unique<FakeDialogs>();
    dialogs = fake.get();
    win->SetFileDialogs(std::move(fake));
  }

  // A picture file in the test's folder.
  QString Picture(const std::string& name, int width = 200, int height = 300) {
    const std::string path = folder.PathOf(name);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(WriteBmpFile(path, MakeQuadrants(width, height)));
    return QString::fromStdString(path);
  }
  void Import(int record, const QStringList& files) {
    // Import starts at the selected record, so the record is selected before LoadImageClick takes
    // the queued file list.
    win->SelectRecord(record);
    dialogs->pictures.push_back(files);
    win->LoadImageClick();
  }
  QString Path(const std::string& name) const { return QString::fromStdString(folder.PathOf(name)); }

  TempFolder folder;
  std::unique_ptr<TMainWin> win;
  FakeDialogs* dialogs = nullptr;
};

// Texts of the named entries only, so expectations need not list separators.
QStringList ActionTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* a : actions) {
    if (!a->isSeparator()) texts << a->text();
  }
  return texts;
}

}  // namespace

TEST_F(EditorWindow, StartsWithAnEmptyProjectAndTheCardList) {
  EXPECT_EQ(win->windowTitle(), "Zel Solitaire - Deck Editor");
  EXPECT_EQ(win->size(), QSize(514, 390));
  EXPECT_EQ(ActionTexts(win->menuBar()->actions()), (QStringList{"&File", "&Card", "&Deck", "&Help"}));
  const QList<QAction*> menus = win->menuBar()->actions();
  EXPECT_EQ(ActionTexts(menus[0]->menu()->actions()),
            (QStringList{"&New", "&Open...", "&Reopen", "&Save", "Save as...", "&Import card theme...", "E&xit"}));
  EXPECT_EQ(ActionTexts(menus[1]->menu()->actions()), (QStringList{"&Load image...", "Cl&ear image", "&Crop"}));
  EXPECT_EQ(ActionTexts(menus[2]->menu()->actions()), (QStringList{"&Make..."}));
  EXPECT_EQ(ActionTexts(menus[3]->menu()->actions()), (QStringList{"&About...", "&Homepage..."}));
  QStringList hints;
  for (QAction* a : win->findChild<QToolBar*>()->actions()) {
    if (!a->isSeparator()) hints << a->toolTip();
  }
  EXPECT_EQ(hints, (QStringList{"New", "Open", "Save", "Import image", "Crop image"}));
  EXPECT_FALSE(win->GetCropAction()->isEnabled());
  EXPECT_FALSE(win->GetCropButton()->isEnabled());
  EXPECT_FALSE(win->GetReopenMenu()->isEnabled());

  // Back at record 0, Placeholder 4 at record 4 and the faces from Ace of Clubs at 5 to King of
  // Spades at 56 fix the list's order of 57 records.
  const std::pair<int, QString> captions[] = {{0, "Back side"}, {4, "Placeholder 4"}, {5, "Ace of Clubs"}, {56, "King of Spades"}};
  for (const auto& [record, caption] : captions) EXPECT_EQ(win->GetListButton(record)->text(), caption);
  for (int i = 0; i < 57; ++i) {
    EXPECT_EQ(win->GetListButton(i)->isChecked(), i == 0) << i;
    EXPECT_TRUE(IsBlank(win->GetListButton(i)->GetThumbnail())) << i;
  }
  EXPECT_EQ(win->GetSelected(), 0);
  EXPECT_TRUE(win->IsSaved());
  // Panel 0 carries the modified state and panel 1 hints and progress, as the later tests show;
  // both start empty.
  EXPECT_EQ(win->GetStatusText(0), "");
  EXPECT_EQ(win->GetStatusText(1), "");
}

TEST_F(EditorWindow, ListButtonsSelectTheirRecordOneAtATime) {
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  // A real mouse click needs the window shown and exposed; SelectRecord is then shown to uncheck
  // the clicked button the same way.
  QTest::mouseClick(win->GetListButton(3), Qt::LeftButton);
  EXPECT_EQ(win->GetSelected(), 3);
  EXPECT_TRUE(win->GetListButton(3)->isChecked());
  EXPECT_FALSE(win->GetListButton(0)->isChecked());
  win->SelectRecord(40);
  EXPECT_TRUE(win->GetListButton(40)->isChecked());
  EXPECT_FALSE(win->GetListButton(3)->isChecked());
}

TEST_F(EditorWindow, KeysInTheCardListMoveTheSelectionAndScrollToIt) {
  // The taller window holds several cards per page, which the PageDown and PageUp cases need.
  win->resize(514, 590);
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  win->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
  QScrollArea* list = win->GetCardList();
  // True when the button's whole rectangle, mapped into the viewport, lies inside it, so the list
  // has scrolled far enough to show it uncut.
  const auto fullyShown = [&](int record) {
    const CardListButton* button = win->GetListButton(record);
    return list->viewport()->rect().contains(QRect(button->mapTo(list->viewport(), QPoint(0, 0)), button->size()));
  };
  // The cards one page holds.
  const int page = list->viewport()->height() / (CardListButton::kHeight + TMainWin::kListSpacing);
  // From 54, PageDown is expected to clamp at 56; that only tests clamping if 54 + page reaches
  // 56, which needs page of at least 2.
  ASSERT_GE(page, 2);

  // A click on a card gives the list the keys.
  QTest::mouseClick(win->GetListButton(1), Qt::LeftButton);
  // The rest of the test sends keys to the focus widget, so the click must leave focus on the
  // scroll area rather than on the button.
  ASSERT_EQ(QApplication::focusWidget(), list);

  // Each case selects from, presses key and expects to. The ends clamp: Up at 0 stays at 0 and
  // Down at 56 stays at 56; with a page of 4, PageUp from 56 would land on 52.
  const struct {
    int from;
    Qt::Key key;
    int to;
  } cases[] = {
      {1, Qt::Key_Down, 2},          {2, Qt::Key_Up, 1},         {0, Qt::Key_Up, 0},
      {56, Qt::Key_Down, 56},        {30, Qt::Key_Home, 0},      {30, Qt::Key_End, 56},
      {0, Qt::Key_PageDown, page},   {56, Qt::Key_PageUp, 56 - page}, {54, Qt::Key_PageDown, 56},
      {1, Qt::Key_PageUp, 0},
  };
  for (const auto& c : cases) {
    win->SelectRecord(c.from);
    // The key goes to the focused widget, so SelectRecord must leave focus on the list.
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(win->GetSelected(), c.to) << c.from << " key " << c.key;
    EXPECT_TRUE(win->GetListButton(c.to)->isChecked()) << c.from << " key " << c.key;
    EXPECT_TRUE(fullyShown(c.to)) << c.from << " key " << c.key;
  }

  // Held down, Down walks the whole list, and the import starts at the card reached.
  win->SelectRecord(0);
  // Twenty separate presses stand in for a held key; each moves one record, and record 20 must be
  // in view at the end.
  for (int i = 0; i < 20; ++i) QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(win->GetSelected(), 20);
  EXPECT_TRUE(fullyShown(20));
  dialogs->pictures.push_back({Picture("p.bmp")});
  win->LoadImageClick();
  EXPECT_TRUE(win->GetProject().GetRecord(20).HasPicture());
  EXPECT_FALSE(win->GetProject().GetRecord(0).HasPicture());
}

TEST_F(EditorWindow, ImportFillsRecordsFromTheSelectedOneAndStopsAtTheLast) {
  // b.bmp is 120x100 while the others are 200x300, so the preview's size tells which record's
  // picture is shown.
  const QStringList files{Picture("a.bmp"), Picture("b.bmp", 120, 100), Picture("c.bmp")};
  {
    // Three files from record 55: records 55 and 56 take the first two and the third is dropped,
    // which the single warning counts.
    BoxAnswerer boxes({QMessageBox::Ok});
    Import(55, files);
    ASSERT_EQ(boxes.titles, QStringList{"Warning - Deck Editor"});
    EXPECT_EQ(boxes.texts[0],
              "1 of the 3 pictures was left out: the cards from Queen of Spades to King of Spades take only 2.");
  }
  EXPECT_EQ(win->GetProject().GetRecord(55).path, files[0].toStdString());
  EXPECT_EQ(win->GetProject().GetRecord(56).path, files[1].toStdString());
  EXPECT_EQ(win->GetProject().GetRecord(54).path, "");
  EXPECT_FALSE(IsBlank(win->GetListButton(55)->GetThumbnail()));
  EXPECT_FALSE(IsBlank(win->GetListButton(56)->GetThumbnail()));
  EXPECT_FALSE(win->IsSaved());
  EXPECT_EQ(win->GetStatusText(0), "Modified");
  EXPECT_EQ(win->GetPreview()->size(), QSize(200, 300));  // the selected record's picture
  win->SelectRecord(56);
  EXPECT_EQ(win->GetPreview()->size(), QSize(120, 100));

  // Files that all find a card need no word.
  BoxAnswerer none({});
  // From record 0 the three files fill records 0 to 2, well inside the list, so no box comes up.
  Import(0, files);
  EXPECT_TRUE(none.titles.isEmpty());

  win->SelectRecord(56);
  // Clearing the picture brings back the blank thumbnail and empties the preview to 0x0.
  win->ClearImageClick();
  EXPECT_EQ(win->GetProject().GetRecord(56).path, "");
  EXPECT_TRUE(IsBlank(win->GetListButton(56)->GetThumbnail()));
  EXPECT_EQ(win->GetPreview()->size(), QSize(0, 0));
}

TEST_F(EditorWindow, ImportedPictureThatCannotBeReadIsNamedAndChangesNothing) {
  // Files that no decoder can read, whatever formats it knows: pictures cut short, text.
  ASSERT_TRUE(WriteJpegFile(folder.PathOf("cut.jpg"), MakeQuadrants(200, 300)));
  // Halving the JPEG keeps its start and cuts off the rest; the PNG is cut to 60 bytes in the same
  // way.
  fs::resize_file(folder.PathOf("cut.jpg"), fs::file_size(folder.PathOf("cut.jpg")) / 2);
  ASSERT_TRUE(QImage(200, 300, QImage::Format_RGB32).save(Path("cut.png"), "PNG"));
  fs::resize_file(folder.PathOf("cut.png"), 60);
  {
    QFile text(Path("notes.gif"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
  }
  // The same text under a picture extension and a plain one; gone.bmp is never written, so it
  // covers a file that does not exist.
  ASSERT_TRUE(QFile::copy(Path("notes.gif"), Path("notes.txt")));
  const char* unreadable[] = {"cut.jpg", "cut.png", "notes.gif", "notes.txt", "gone.bmp"};

  for (const char* name : unreadable) {
    // A fresh window for each name, so each run starts saved and empty.
    SetUp();
    // On an empty card: nothing changes, the project stays saved.
    {
      BoxAnswerer boxes({QMessageBox::Ok});
      Import(9, {Path(name)});
      ASSERT_EQ(boxes.titles.size(), 1) << name;
      EXPECT_TRUE(boxes.titles[0].endsWith(" - Deck Editor")) << name;
      // Faces begin with the Ace at record 5, so record 9 is Five of Clubs; the warning names the
      // card and the full path.
      EXPECT_TRUE(boxes.texts[0].contains("Five of Clubs: " + Path(name))) << name;
    }
    EXPECT_FALSE(win->GetProject().GetRecord(9).HasPicture()) << name;
    EXPECT_TRUE(win->IsSaved()) << name;
    EXPECT_EQ(win->GetStatusText(0), "") << name;

    // On a card with a picture: the picture, thumbnail and preview stay.
    Import(9, {Picture("kept.bmp")});
    // Copies taken before the failed import and compared after it.
    const CardInfo kept = win->GetProject().GetRecord(9);
    const QImage thumbnail = win->GetListButton(9)->GetThumbnail();
    const Bitmap preview = win->GetPreviewBitmap();
    BoxAnswerer boxes({QMessageBox::Ok});
    Import(9, {Path(name)});
    EXPECT_EQ(boxes.titles.size(), 1) << name;
    EXPECT_EQ(win->GetProject().GetRecord(9), kept) << name;
    EXPECT_EQ(win->GetListButton(9)->GetThumbnail(), thumbnail) << name;
    EXPECT_EQ(win->GetPreviewBitmap(), preview) << name;
  }

  // Several files: the readable ones fill their own cards, the others are named in one warning.
  SetUp();
  // Four files from record 5 land on records 5 to 8 in order, one per card; the unreadable ones
  // leave records 6 (Two of Clubs) and 8 (Four of Clubs) empty instead of shifting the later files
  // up.
  const QStringList files{Picture("a.bmp"), Path("cut.jpg"), Picture("b.bmp"), Path("gone.bmp")};
  BoxAnswerer boxes({QMessageBox::Ok});
  Import(5, files);
  ASSERT_EQ(boxes.titles, QStringList{"Warning - Deck Editor"});
  EXPECT_TRUE(boxes.texts[0].contains("Two of Clubs: " + files[1]));
  EXPECT_TRUE(boxes.texts[0].contains("Four of Clubs: " + files[3]));
  EXPECT_FALSE(boxes.texts[0].contains(files[0]));
  EXPECT_EQ(win->GetProject().GetRecord(5).path, files[0].toStdString());
  EXPECT_FALSE(win->GetProject().GetRecord(6).HasPicture());
  EXPECT_EQ(win->GetProject().GetRecord(7).path, files[2].toStdString());
  EXPECT_FALSE(win->GetProject().GetRecord(8).HasPicture());
  EXPECT_EQ(win->GetStatusText(0), "Modified");
}

TEST_F(EditorWindow, ConfirmDiscardAnswers) {
  // Each case imports a picture so the project is modified, then New asks whether to save.
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    QString saveAs;  // the Save as dialog's answer; empty: cancelled
    bool cleared;    // whether New went on
    // Whether the project file was written and can be loaded back.
    bool written;
  } cases[] = {
      {"No discards", QMessageBox::No, "", true, false},
      {"Cancel keeps everything", QMessageBox::Cancel, "", false, false},
      {"Yes without a path saves as first", QMessageBox::Yes, "saved.zdp", true, true},
      {"Yes, then Save as cancelled, stops", QMessageBox::Yes, "", false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Import(7, {Picture("p.bmp")});
    // A Save as answer is queued only where one is expected; an empty queue makes the dialog look
    // cancelled.
    if (!c.saveAs.isEmpty()) dialogs->projectsToSave.push_back(Path(c.saveAs.toStdString()));
    BoxAnswerer boxes({c.answer});
    win->NewClick();
    ASSERT_EQ(boxes.titles, QStringList{"Warning - Deck Editor"}) << c.name;
    EXPECT_EQ(boxes.texts[0], "The current changes will be lost!\n\nWould you like to save them?");
    EXPECT_EQ(win->GetProject().GetRecord(7).HasPicture(), !c.cleared) << c.name;
    EXPECT_EQ(win->IsSaved(), c.cleared) << c.name;
    EXPECT_EQ(win->GetStatusText(0), c.cleared ? "" : "Modified") << c.name;
    // Yes on a project without a path opens Save as exactly once; No and Cancel never open it.
    EXPECT_EQ(dialogs->saveAsked, c.answer == QMessageBox::Yes ? 1 : 0) << c.name;
    if (c.written) {
      DeckProject saved;
      ASSERT_TRUE(saved.Load(Path(c.saveAs.toStdString()).toStdString())) << c.name;
      EXPECT_TRUE(saved.GetRecord(7).HasPicture()) << c.name;
      EXPECT_EQ(win->GetProjectPath(), Path(c.saveAs.toStdString()));  // New keeps the path
    }
    if (c.cleared) {
      for (int i = 0; i < 57; ++i) EXPECT_TRUE(IsBlank(win->GetListButton(i)->GetThumbnail())) << c.name << i;
      EXPECT_EQ(win->GetSelected(), 0);
    }
  }
}

TEST_F(EditorWindow, SavedProjectAsksNothing) {
  // No answers queued, so any box that came up would be recorded; New on the untouched project
  // must ask nothing.
  BoxAnswerer boxes({});
  win->NewClick();
  EXPECT_TRUE(boxes.titles.isEmpty());
  EXPECT_TRUE(win->IsSaved());
}

TEST_F(EditorWindow, FailedSaveIsReportedAndTheProjectStaysModified) {
  Import(0, {Picture("p.bmp")});
  // A folder that does not exist makes the write fail after the path was chosen.
  dialogs->projectsToSave.push_back(Path("no such folder/x.zdp"));
  BoxAnswerer boxes({QMessageBox::Ok});
  EXPECT_FALSE(win->SaveClick());
  ASSERT_EQ(boxes.titles, QStringList{"Error - Deck Editor"});
  EXPECT_TRUE(boxes.texts[0].contains("no such folder/x.zdp"));
  EXPECT_FALSE(win->IsSaved());
  EXPECT_EQ(win->GetStatusText(0), "Modified");
  // Only projects that were actually written enter the recent list.
  EXPECT_TRUE(win->GetRecentProjects()->GetPaths().isEmpty());
}

TEST_F(EditorWindow, SaveOpenAndReopen) {
  Import(5, {Picture("ace.bmp")});
  dialogs->projectsToSave.push_back(Path("one.zdp"));
  ASSERT_TRUE(win->SaveClick());
  EXPECT_TRUE(win->IsSaved());
  EXPECT_EQ(win->GetStatusText(0), "");
  // A successful save puts the path in the recent list and enables Reopen.
  EXPECT_EQ(win->GetRecentProjects()->GetPaths(), QStringList{Path("one.zdp")});
  EXPECT_TRUE(win->GetReopenMenu()->isEnabled());
  const DeckProject first = win->GetProject();

  // A second project, written by the model, opened through the dialog.
  DeckProject other;
  other.GetRecord(9).path = Picture("nine.bmp").toStdString();
  // Written by DeckProject::Save rather than by the window, so opening is checked against a file
  // the window did not make.
  other.GetRecord(9).SetCrop(0, 0, 88, 130);
  ASSERT_TRUE(other.Save(folder.PathOf("two.zdp")));
  dialogs->projectsToOpen.push_back(Path("two.zdp"));
  // Selecting 20 first shows that opening resets the selection to record 0.
  win->SelectRecord(20);
  win->OpenClick();
  EXPECT_EQ(win->GetProject(), other);
  EXPECT_EQ(win->GetSelected(), 0);
  EXPECT_EQ(win->GetProjectPath(), Path("two.zdp"));
  EXPECT_FALSE(IsBlank(win->GetListButton(9)->GetThumbnail()));
  EXPECT_TRUE(IsBlank(win->GetListButton(5)->GetThumbnail()));
  // Most recent first: two.zdp was opened after one.zdp was saved.
  EXPECT_EQ(win->GetRecentProjects()->GetPaths(), (QStringList{Path("two.zdp"), Path("one.zdp")}));
  EXPECT_FALSE(win->IsBusy());
  EXPECT_TRUE(win->isEnabled());

  // A damaged file and a wrong magic change nothing and say nothing.
  std::vector<uint8_t> cut = first.SaveToBytes();
  // Dropping the last three bytes leaves a file that ends early.
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(WriteFileAtomically(folder.PathOf("cut.zdp"), cut));
  ASSERT_TRUE(WriteFileAtomically(folder.PathOf("deck.zdp"), Deck().SaveToBytes()));
  // No answers queued: these three failed opens must bring up no box at all.
  BoxAnswerer boxes({});
  EXPECT_FALSE(win->OpenProject(Path("cut.zdp")));
  EXPECT_FALSE(win->OpenProject(Path("deck.zdp")));
  EXPECT_FALSE(win->OpenProject(Path("missing.zdp")));
  EXPECT_EQ(win->GetProject(), other);
  EXPECT_EQ(win->GetProjectPath(), Path("two.zdp"));
  EXPECT_EQ(win->GetRecentProjects()->GetPaths().size(), 2);

  // Reopen the first from the menu.
  win->GetReopenMenu()->actions().last()->trigger();
  EXPECT_EQ(win->GetProject(), first);
  EXPECT_EQ(win->GetRecentProjects()->GetPaths().first(), Path("one.zdp"));
  EXPECT_TRUE(boxes.titles.isEmpty());
}

TEST(RecentProjectsList, MostRecentFirstNoDuplicatesAtMostEightAndKept) {
  // A plain test without the fixture, so it clears the settings itself.
  EditorSettings::Open().clear();
  QMenu menu;
  {
    // The key names the settings entry the list is stored under; the menu stays disabled while the
    // list is empty.
    RecentFiles recent(&menu, "DeckEditor/Forms/MainWin/RecentProjects");
    EXPECT_FALSE(menu.isEnabled());
    // Ten paths under a cap of eight drop 1 and 2; adding 7 again moves it to the front instead of
    // listing it twice, and the empty path is ignored, giving 7, 10, 9, 8, 6, 5, 4, 3.
    for (int i = 1; i <= 10; ++i) recent.Add(QString("/p/%1.zdp").arg(i));
    recent.Add("/p/7.zdp");
    recent.Add("");
    const QStringList expected{"/p/7.zdp", "/p/10.zdp", "/p/9.zdp", "/p/8.zdp",
                               "/p/6.zdp", "/p/5.zdp",  "/p/4.zdp", "/p/3.zdp"};
    EXPECT_EQ(recent.GetPaths(), expected);
    EXPECT_EQ(ActionTexts(menu.actions()), expected);
    EXPECT_TRUE(menu.isEnabled());
  }
  QMenu again;
  // A second list under the same key reads back from the settings the eight paths the first one
  // stored.
  RecentFiles reread(&again, "DeckEditor/Forms/MainWin/RecentProjects");
  EXPECT_EQ(reread.GetPaths().size(), 8);
  EXPECT_EQ(reread.GetPaths().first(), "/p/7.zdp");
  EXPECT_EQ(EditorSettings::Open().value("DeckEditor/Forms/MainWin/RecentProjects").toStringList().first(), "/p/7.zdp");
}

TEST_F(EditorWindow, CropToolInThePreview) {
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  // A 300x400 picture gives the crop rectangle room to be drawn and moved.
  Import(12, {Picture("big.bmp", 300, 400)});
  ASSERT_TRUE(win->GetProject().GetRecord(12).path.size() > 0);
  PreviewWidget* preview = win->GetPreview();
  // The preview without a rectangle, compared again once Escape removes it.
  const Bitmap clean = win->GetPreviewBitmap();

  // Dragging from (10,10) to (186,12) sets the width to 186 - 10 = 176; the height comes out at
  // 260, not the 2 pixels dragged, so the rectangle keeps a 176:260 shape.
  QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(preview, QPoint(186, 12));
  QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(186, 12));
  const CropTool& crop = win->GetCropTool();
  EXPECT_TRUE(crop.IsShown());
  EXPECT_EQ(crop.GetWidth(), 176);
  EXPECT_EQ(crop.GetHeight(), 260);
  EXPECT_TRUE(win->GetCropAction()->isEnabled());
  EXPECT_TRUE(win->GetCropButton()->isEnabled());
  EXPECT_FALSE(win->GetPreviewBitmap() == clean);  // the rectangle is drawn

  // Hovering a corner shows the resize hint and cursor.
  QTest::mouseMove(preview, QPoint(12, 13));
  EXPECT_EQ(win->GetStatusText(1), "Click to resize the crop rectangle...");
  EXPECT_EQ(preview->cursor().shape(), Qt::SizeFDiagCursor);
  QTest::mouseMove(preview, QPoint(100, 100));
  EXPECT_EQ(win->GetStatusText(1), "Click to move the crop rectangle...");
  QTest::mouseMove(preview, QPoint(200, 150));
  EXPECT_EQ(win->GetStatusText(1), "");

  // Crop copies the rectangle into the record and marks the project modified.
  win->CropClick();
  // A reference into the project, so the later checks see the record as it is at that moment.
  const CardInfo& record = win->GetProject().GetRecord(12);
  EXPECT_EQ(record.cropLeft, 10);
  EXPECT_EQ(record.cropTop, 10);
  EXPECT_EQ(record.cropWidth, 176);
  EXPECT_EQ(record.cropHeight, 260);
  EXPECT_EQ(win->GetStatusText(0), "Modified");

  // Moving the rectangle moves the record's crop at once.
  QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(preview, QPoint(130, 120));
  QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(130, 120));
  EXPECT_EQ(record.cropLeft, 40);
  EXPECT_EQ(record.cropTop, 30);

  // Another record's preview drops the rectangle; coming back shows the stored crop.
  win->SelectRecord(13);
  EXPECT_FALSE(crop.IsShown());
  EXPECT_FALSE(win->GetCropAction()->isEnabled());
  win->SelectRecord(12);
  EXPECT_TRUE(crop.IsShown());
  EXPECT_EQ(crop.GetLeft(), 40);
  EXPECT_EQ(crop.GetWidth(), 176);
  EXPECT_TRUE(win->GetCropAction()->isEnabled());

  // Escape removes it and its drawing.
  win->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
  QTest::keyClick(win.get(), Qt::Key_Escape);
  EXPECT_FALSE(crop.IsShown());
  EXPECT_FALSE(win->GetCropAction()->isEnabled());
  EXPECT_EQ(win->GetPreviewBitmap(), clean);
}

TEST_F(EditorWindow, MakeRefusalNamesTheCardsWithoutAPictureAndAsksForNoFile) {
  const QString refusal = "To create a deck you must at least select an image\nfor the back side and for all the cards!"
                          "\n\nThese cards have no image yet:\n";
  QStringList faces;
  for (int i = 0; i < 52; ++i) faces << Picture("f" + std::to_string(i) + ".bmp", 20, 30);
  const QString back = Picture("back.bmp", 20, 30);
  // The expected lists skip records 1 to 4, which need no picture: from face 14 the missing cards
  // are the back plus records 5 to 13, ten in all. With nothing imported, 53 cards lack a picture;
  // the list stops after ten names and counts the other 43.
  const struct {
    const char* name;
    QStringList backFiles;  // imported at the back
    int firstFace;          // the faces from this one on get pictures; 57: none
    QString missing;
  } cases[] = {
      {"the back", {}, 5, "Back side"},
      {"three faces", {back}, 8, "Ace of Clubs\nTwo of Clubs\nThree of Clubs"},
      {"ten cards", {}, 14, "Back side\nAce of Clubs\nTwo of Clubs\nThree of Clubs\nFour of Clubs\nFive of Clubs"
                            "\nSix of Clubs\nSeven of Clubs\nEight of Clubs\nNine of Clubs"},
      {"everything", {}, 57, "Back side\nAce of Clubs\nTwo of Clubs\nThree of Clubs\nFour of Clubs\nFive of Clubs"
                             "\nSix of Clubs\nSeven of Clubs\nEight of Clubs\nNine of Clubs\nand 43 more"},
  };
  for (const auto& c : cases) {
    SetUp();
    // faces.mid(0, 57 - firstFace) gives just enough files to fill records firstFace to 56, e.g.
    // 49 files from 8, and all 52 faces from 5.
    if (c.firstFace < 57) Import(c.firstFace, faces.mid(0, 57 - c.firstFace));
    if (!c.backFiles.isEmpty()) Import(0, c.backFiles);
    BoxAnswerer boxes({QMessageBox::Ok});
    win->MakeClick();
    ASSERT_EQ(boxes.titles, QStringList{"Deck Editor - Zel Solitaire"}) << c.name;
    EXPECT_EQ(boxes.texts[0], refusal + c.missing) << c.name;
    // The refusal comes before the deck file dialog, which is never opened.
    EXPECT_EQ(dialogs->deckAsked, 0) << c.name;
  }
}

TEST_F(EditorWindow, MakeWritesTheDeckAndNamesPicturesItCouldNotRead) {
  QStringList faces;
  for (int i = 0; i < 52; ++i) faces << Picture("f" + std::to_string(i) + ".bmp", 44, 65);
  // The 52 faces fill records 5 to 56, so f20.bmp belongs to record 25.
  Import(5, faces);
  Import(0, {Picture("back.bmp", 44, 65)});
  fs::remove(folder.PathOf("f20.bmp"));  // Eight of Diamonds has gone
  dialogs->decksToSave.push_back(Path("made.deck"));
  {
    BoxAnswerer boxes({QMessageBox::Ok});
    // The deck is still written; the missing picture only brings a warning naming its card.
    win->MakeClick();
    ASSERT_EQ(boxes.titles, QStringList{"Warning - Deck Editor"});
    EXPECT_TRUE(boxes.texts[0].contains("Eight of Diamonds: " + Path("f20.bmp")));
  }
  EXPECT_EQ(win->GetStatusText(1), "Done.");
  EXPECT_FALSE(win->IsBusy());
  Deck deck;
  ASSERT_TRUE(deck.Load(folder.PathOf("made.deck")));
  // The last card is a King, value 13, and its bitmap is scaled to 176 pixels wide from the
  // 44-pixel source.
  EXPECT_EQ(deck.GetCard(51)->GetValue(), 13);
  EXPECT_EQ(deck.GetCard(51)->GetScaledBitmap().GetWidth(), 176);

  // A deck file that cannot be written is reported and "Done." is not shown.
  dialogs->decksToSave.push_back(Path("no such folder/made.deck"));
  // Two Oks in case the failure brings up more than one box; only the first, the error, is
  // checked.
  BoxAnswerer failed({QMessageBox::Ok, QMessageBox::Ok});
  win->MakeClick();
  ASSERT_GE(failed.titles.size(), 1);
  EXPECT_EQ(failed.titles[0], "Error - Deck Editor");
  EXPECT_NE(win->GetStatusText(1), "Done.");
}

TEST_F(EditorWindow, AboutShowsTheVersion) {
  win->AboutClick();
  TAboutWin* about = win->GetAboutWin();
  EXPECT_TRUE(about->isVisible());
  // The about window is modeless, so AboutClick returns while it is still shown; the test hides it
  // at the end.
  EXPECT_FALSE(about->isModal());
  EXPECT_EQ(about->windowTitle(), "About - Zel Solitaire");
  EXPECT_EQ(about->GetVersionLine(), "Deck Editor v1.1");
  about->hide();
}

TEST_F(EditorWindow, CloseAsksAboutUnsavedChangesAndKeepsThePlacement) {
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  // The imported picture leaves unsaved changes, so closing asks.
  Import(1, {Picture("p.bmp")});
  {
    BoxAnswerer boxes({QMessageBox::Cancel});
    // Cancel refuses the close, so close() returns false and the window stays up.
    EXPECT_FALSE(win->close());
    EXPECT_TRUE(win->isVisible());
  }
  {
    BoxAnswerer boxes({QMessageBox::No});
    EXPECT_TRUE(win->close());
  }
  // Closing stores the placement in the settings, even after answering No.
  EXPECT_FALSE(EditorSettings::Open().value("DeckEditor/Forms/MainWin/Placement").toByteArray().isEmpty());
}

TEST_F(EditorWindow, FirstStartIsCentredAndLaterStartsKeepThePlacement) {
  // SetUp made the window without a stored placement. Its middle is the screen's, give or
  // take the window frame.
  constexpr int kFrameAllowance = 20;
  const QRect area = win->screen()->availableGeometry();
  EXPECT_LE((win->geometry().center() - area.center()).manhattanLength(), kFrameAllowance);
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  EXPECT_LE((win->frameGeometry().center() - area.center()).manhattanLength(), kFrameAllowance);
  EXPECT_EQ(win->size(), QSize(514, 390));

  // A position away from the centre and a size other than the default, so the next window can only
  // get them from the settings.
  const QRect moved(area.topLeft() + QPoint(30, 40), QSize(600, 420));
  win->setGeometry(moved);
  ASSERT_TRUE(win->close());
  // A window built after the close takes the stored geometry instead of centring itself.
  TMainWin again;
  EXPECT_EQ(again.geometry(), moved);
}

TEST_F(EditorWindow, PngPicturesAreOfferedAndImported) {
  const QStringList filters = FileDialogs::PictureFilters();
  // The first filter gathers every supported pattern at once and must include PNG.
  EXPECT_TRUE(filters.first().startsWith("All (") && filters.first().contains("*.png")) << filters.first().toStdString();
  EXPECT_TRUE(filters.contains("Portable Network Graphics (*.png)"));

  // An ARGB image, so a picture with an alpha channel goes through the import as well.
  QImage picture(120, 180, QImage::Format_ARGB32);
  picture.fill(QColor(200, 40, 40));
  ASSERT_TRUE(picture.save(Path("red.png"), "PNG"));
  Import(6, {Path("red.png")});
  EXPECT_EQ(win->GetProject().GetRecord(6).path, Path("red.png").toStdString());
  EXPECT_FALSE(IsBlank(win->GetListButton(6)->GetThumbnail()));
  EXPECT_EQ(win->GetPreview()->size(), QSize(120, 180));
}

// A FIFO without a writer blocks whoever opens it for reading. A settings file that is one
// must not stop the editor's start: the window is made in a child process, killed if it hangs,
// and the FIFO is neither read nor replaced when the window closes and stores its placement.
TEST_F(EditorWindow, FifoAsSettingsFileNeverHangsTheStart) {
  // The threadsafe style runs the death-test statement in a freshly started copy of the test
  // program, instead of a plain fork of this process with its running application.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The fixture's window is removed before the settings file is turned into a FIFO.
  win.reset();
  const QString settings = QFile::decodeName(SettingsStore::GetFilePath().c_str());
  // Whatever settings file earlier tests left is removed so mkfifo can create the FIFO at that
  // path.
  QFile::remove(settings);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
  ASSERT_EQ(mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
  // In the child, alarm(10) ends the process with SIGALRM if building, showing or closing the
  // window blocks, which fails the expected exit code 0. The stat afterwards checks that the path
  // is still a FIFO. _Exit skips destructors and stream cleanup, so stderr is flushed by hand for
  // the expected "started" text.
  EXPECT_EXIT(
      {
        alarm(10);
        auto started = std::make_unique<TMainWin>();
        started->show();
        const bool shown = QTest::qWaitForWindowExposed(started.get()) && started->close();
        struct stat info {};
        const bool kept = ::stat(QFile::encodeName(settings).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
        std::fprintf(stderr, shown && kept ? "started\n" : "started wrongly\n");
        std::fflush(stderr);
        std::_Exit(shown && kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "started");
  // Removing the FIFO keeps it from reaching later tests, which share the settings folder for the
  // whole run.
  QFile::remove(settings);
}

// The colour in the middle of a picture file.
QColor MiddleColour(const std::string& path) {
  const QImage image(QString::fromStdString(path));
  // A file that cannot be loaded gives an invalid QColor, which equals none of the expected theme
  // colours.
  return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST_F(EditorWindow, ImportedCardThemeBecomesANewProjectOfPngPictures) {
  using themefixtures::CardColour;
  // A GNOME theme file, and a KDE theme folder chosen through its index.desktop.
  const std::string gnome = folder.PathOf("green.svg");
  {
    const std::string svg = themefixtures::MakeSvg(themefixtures::SvgNaming::Gnome);
    fixtures::WriteBytes(gnome, std::vector<uint8_t>(svg.begin(), svg.end()));
  }
  // The folder's name, not that of its index file, names the pictures folder the expectations use.
  const fs::path kde = folder.Path() / "svg-test";
  fs::create_directory(kde);
  {
    const std::string index = "[KDE Backdeck]\nName=Test\nSVG=cards.svgz\n";
    fixtures::WriteBytes((kde / "index.desktop").string(), std::vector<uint8_t>(index.begin(), index.end()));
    fixtures::WriteBytes((kde / "cards.svgz").string(),
                         themefixtures::Gzip(themefixtures::MakeSvg(themefixtures::SvgNaming::Kde)));
  }
  // The pictures folder lies in the temporary data home, so it keeps what each case writes for the
  // cases after it.
  const QString themes = TMainWin::GetThemePicturesFolder();
  // The same file twice: the second import cannot reuse green and gets green 2, leaving the first
  // pictures in place, which the check on green/13s.png after the loop confirms.
  const struct {
    QString chosen;
    QString folder;  // where the pictures go
  } cases[] = {
      {QString::fromStdString(gnome), themes + "/green"},
      {QString::fromStdString(gnome), themes + "/green 2"},  // the first import's pictures stay
      {QString::fromStdString((kde / "index.desktop").string()), themes + "/svg-test"},
  };
  for (const auto& c : cases) {
    // A fresh window for each case, while the pictures folder keeps earlier cases' files.
    SetUp();
    dialogs->themes.push_back(c.chosen);
    BoxAnswerer none({});
    win->ImportThemeClick();
    EXPECT_TRUE(none.titles.isEmpty()) << c.chosen.toStdString();
    const DeckProject& project = win->GetProject();
    EXPECT_TRUE(project.MissingPictures().empty());
    // Each record's picture is expected in the case's folder under the name FileNames gives for
    // that record, in record order.
    const std::vector<std::string> names = ThemePictures::FileNames();
    for (int i = 0; i < DeckProject::kRecordCount; ++i) {
      EXPECT_EQ(project.GetRecord(i).path, (c.folder + "/" + QString::fromStdString(names[size_t(i)])).toStdString());
      EXPECT_FALSE(project.GetRecord(i).HasCrop());
      EXPECT_FALSE(IsBlank(win->GetListButton(i)->GetThumbnail())) << i;
    }
    // Ace of Clubs, King of Spades and the back in the theme's colours, at the deck's size.
    EXPECT_EQ(MiddleColour(project.GetRecord(DeckProject::FaceRecord(1, Clubs)).path), QColor::fromRgb(CardColour(0)));
    EXPECT_EQ(MiddleColour(project.GetRecord(DeckProject::FaceRecord(13, Spades)).path), QColor::fromRgb(CardColour(51)));
    EXPECT_EQ(MiddleColour(project.GetRecord(DeckProject::kBackRecord).path), QColor::fromRgb(CardColour(52)));
    EXPECT_EQ(QImage(QString::fromStdString(project.GetRecord(0).path)).size(), QSize(176, 260));
    // The imported project has no file yet, so it counts as unsaved.
    EXPECT_FALSE(win->IsSaved());
    EXPECT_TRUE(win->GetProjectPath().isEmpty());
    EXPECT_EQ(win->GetSelected(), 0);
  }
  EXPECT_TRUE(QFileInfo::exists(themes + "/green/13s.png"));

  // Make takes the pictures as they are.
  dialogs->decksToSave.push_back(Path("theme.deck"));
  // The theme's pictures are complete, so Make writes the deck without any warning.
  BoxAnswerer none({});
  win->MakeClick();
  EXPECT_TRUE(none.titles.isEmpty());
  Deck made;
  EXPECT_TRUE(made.Load(folder.PathOf("theme.deck")));
}

TEST_F(EditorWindow, RefusedCardThemeIsNamedAndChangesNothing) {
  // Cards missing from the document; a file of no theme's kind; a folder of none.
  const std::string holes = folder.PathOf("holes.svg");
  {
    const std::string svg = themefixtures::MakeSvg(themefixtures::SvgNaming::Gnome, {12});
    fixtures::WriteBytes(holes, std::vector<uint8_t>(svg.begin(), svg.end()));
  }
  fixtures::WriteBytes(folder.PathOf("notes.txt"), {'h', 'i'});
  // config.txt is never written in the folder; that case expects the warning to name the folder
  // itself.
  const struct {
    QString chosen;
    QString named;  // part of the warning
  } cases[] = {
      {QString::fromStdString(holes), "king"},
      {Path("notes.txt"), "notes.txt"},
      {Path("config.txt"), QString::fromStdString(folder.Path().string())},
  };
  for (const auto& c : cases) {
    SetUp();
    // Each case starts from a saved project with one picture and a path, so the checks can show
    // that the refused theme changed neither the project nor its saved state nor its path.
    Import(7, {Picture("p.bmp")});
    dialogs->projectsToSave.push_back(Path("kept.zdp"));
    ASSERT_TRUE(win->SaveAsClick());
    const DeckProject before = win->GetProject();
    dialogs->themes.push_back(c.chosen);
    BoxAnswerer boxes({QMessageBox::Ok});
    win->ImportThemeClick();
    ASSERT_EQ(boxes.titles, QStringList{"Warning - Deck Editor"}) << c.chosen.toStdString();
    EXPECT_TRUE(boxes.texts[0].startsWith("The card theme could not be imported; the project is unchanged."));
    EXPECT_TRUE(boxes.texts[0].contains(c.named)) << boxes.texts[0].toStdString();
    EXPECT_EQ(win->GetProject(), before);
    EXPECT_TRUE(win->IsSaved());
    EXPECT_FALSE(win->GetProjectPath().isEmpty());
  }
  // A refused theme leaves no pictures folder behind.
  EXPECT_FALSE(QFileInfo::exists(TMainWin::GetThemePicturesFolder() + "/holes"));

  // Unsaved changes and Cancel: no theme is asked for.
  SetUp();
  Import(7, {Picture("p.bmp")});
  // Cancel at the discard question stops before the theme dialog, so themeAsked stays 0 and the
  // picture stays.
  BoxAnswerer boxes({QMessageBox::Cancel});
  win->ImportThemeClick();
  EXPECT_EQ(dialogs->themeAsked, 0);
  EXPECT_TRUE(win->GetProject().GetRecord(7).HasPicture());
}

TEST_F(EditorWindow, GermanDesktopGetsTheGermanEditorAndEnglishStaysOtherwise) {
  // The German catalogue must exist in the macro's folder, or the German case could not pass.
  ASSERT_TRUE(QFileInfo(ZEL_TRANSLATIONS_DIR "/deckeditor_de.qm").isFile());
  const struct {
    const char* locale;
    QStringList menus;
    QString ace;
  } cases[] = {
      {"de_DE", {"&Datei", "&Karte", "&Deck", "&Hilfe"}, "Kreuz-Ass"},
      {"en_US", {"&File", "&Card", "&Deck", "&Help"}, "Ace of Clubs"},
  };
  for (const auto& c : cases) {
    // Install loads the catalogue for the given locale before the window is built, so its texts
    // come out translated; Remove undoes this before the next case.
    Translations::Install("deckeditor", {ZEL_TRANSLATIONS_DIR}, QLocale(c.locale));
    TMainWin translated;
    EXPECT_EQ(ActionTexts(translated.menuBar()->actions()), c.menus) << c.locale;
    EXPECT_EQ(translated.GetListButton(5)->text(), c.ace) << c.locale;
    Translations::Remove();
  }
  // After Remove a new window is English again, so no translation lingers for later tests.
  TMainWin english;
  EXPECT_EQ(english.windowTitle(), "Zel Solitaire - Deck Editor");
  EXPECT_EQ(english.GetListButton(5)->text(), "Ace of Clubs");
}
