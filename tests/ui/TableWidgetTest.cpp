// The Qt face of the table: painting the table's bitmap, mouse forwarding, the double-click,
// the posted new deal, status texts.

#include <gtest/gtest.h>

#include "CardGame.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TableWidget.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr int kTableWidth = 400;
constexpr int kTableHeight = 300;
constexpr int kCellLeft = 10;
constexpr int kCellTop = 10;
// The lifted card's shadow lies within this many pixels around it (88 x 130 cards).
constexpr int kShadowMargin = 12;

// Two cells, two face-up cards stacked in the first; logs every call of the table.
class RecordingGame : public CardGame {
 public:
  RecordingGame(Deck& deck, GameTable& table)
      : CardGame("Test", deck, table, table.GetCardWidth(), table.GetCardHeight()) {}

  void CreateCells() override {
    table_.AddCell().SetPosition(kCellLeft, kCellTop);
    table_.AddCell().SetPosition(kCellLeft + 200, kCellTop);
  }
  void Deal() override {
    for (int i = 0; i < 2; ++i) {
      CardWrapper& wrapper = table_.WrapCard(deck_.Pick());
      wrapper.SetFrontUp(true);
      table_.GetCell(0).AddCard(&wrapper);
    }
  }
  void Layout() override { table_.Resize(kTableWidth, kTableHeight); }
  void NewGame() override {
    ++newGames;
    CardGame::NewGame();
  }
  void CardClick(CardWrapper* wrapper, int cell, int index) override {
    log.push_back("click " + std::to_string(cell) + " " + std::to_string(index));
  }
  void CardDblClick(CardWrapper* wrapper, int cell, int index) override {
    log.push_back("dbl " + std::to_string(cell) + " " + std::to_string(index));
  }
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override {
    log.push_back("down " + std::to_string(cell) + " " + std::to_string(index) + " " +
                  std::to_string(x) + " " + std::to_string(y));
    if (liftOnPress) wrapper->SetMoving(true);
  }
  void CardMouseUp(int x, int y) override {
    log.push_back("up " + std::to_string(x) + " " + std::to_string(y));
    if (moveOnRelease) table_.GetCell(1).AddCard(table_.GetCell(0).GetWrapper(-1));
    CardGame::CardMouseUp(x, y);
    if (winOnRelease) EndGame(true);
  }

  std::vector<std::string> log;
  bool liftOnPress = false;
  bool winOnRelease = false;
  bool moveOnRelease = false;  // the top card of the first cell goes to the second
  int newGames = 0;
};

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton
      : type == QEvent::MouseMove        ? Qt::MouseButtons(Qt::LeftButton)
                                         : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// Remembers the region of every paint of the widget.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget& widget) { widget.installEventFilter(this); }
  std::vector<QRegion> regions;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
};

class TableWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestDataFolder::WriteDeck(data_.FilePath("test.deck"), 0x2040A0));
    ASSERT_TRUE(deck_.Load(QFile::encodeName(data_.FilePath("test.deck")).toStdString()));
    deck_.Resize(88, 130);
    deck_.Seed(7);
    widget_ = std::make_unique<TableWidget>(deck_);
    GameTable& table = widget_->GetTable();
    table.ResizeCards(88, 130);
    game_ = std::make_unique<RecordingGame>(deck_, table);
    table.SetGame(game_.get());
    game_->NewGame();
    widget_->show();
  }
  void TearDown() override {
    widget_->GetTable().SetGame(nullptr);
    widget_.reset();
  }

  CardWrapper& TopCard() { return *widget_->GetTable().GetCell(0).GetWrapper(-1); }
  // Animations on, their time read from `now`.
  void AnimateBy(const int64_t& now) {
    widget_->SetAnimationClock([&now] { return now; });
    widget_->SetAnimationsEnabled(true);
  }

  TestDataFolder data_;
  Deck deck_;
  std::unique_ptr<TableWidget> widget_;
  std::unique_ptr<RecordingGame> game_;
};

TEST_F(TableWidgetTest, TheLayoutSizesTheWidget) {
  EXPECT_EQ(widget_->size(), QSize(kTableWidth, kTableHeight));
  EXPECT_EQ(widget_->GetTable().GetWidth(), kTableWidth);
  EXPECT_EQ(widget_->GetTable().GetHeight(), kTableHeight);
}

TEST_F(TableWidgetTest, ShowsExactlyTheTablesBitmap) {
  const QImage shown = widget_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const Bitmap& offscreen = widget_->GetTable().GetOffscreen();
  ASSERT_EQ(shown.width(), offscreen.GetWidth());
  ASSERT_EQ(shown.height(), offscreen.GetHeight());
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(shown.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      if ((row[x] & 0xFFFFFF) != (offscreen.GetPixel(x, y) & 0xFFFFFF)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0x000000u);  // the black border
  EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0x808080u);  // the table
  EXPECT_NE(shown.pixel(kCellLeft + 40, kCellTop + 60) & 0xFFFFFF, 0x808080u);  // a card
}

TEST_F(TableWidgetTest, PressRightAfterADealFindsTheCards) {
  // No paint has run since the deal: the press must still see the cards where they lie.
  game_->NewGame();
  SendMouse(*widget_, QEvent::MouseButtonPress, {kCellLeft + 5, kCellTop + 7}, Qt::LeftButton);
  ASSERT_FALSE(game_->log.empty());
  EXPECT_EQ(game_->log.back(), "down 0 1 5 7");
}

TEST_F(TableWidgetTest, DragMovesTheLiftedCardWithThePointer) {
  game_->liftOnPress = true;
  QCoreApplication::processEvents();
  PaintSpy paints(*widget_);
  SendMouse(*widget_, QEvent::MouseButtonPress, {kCellLeft + 5, kCellTop + 5}, Qt::LeftButton);
  const QRect before(TopCard().GetLeft(), TopCard().GetTop(), 88, 130);
  QCoreApplication::processEvents();
  paints.regions.clear();
  SendMouse(*widget_, QEvent::MouseMove, {kCellLeft + 45, kCellTop + 25}, Qt::LeftButton);
  EXPECT_EQ(TopCard().GetLeft(), kCellLeft + 40);
  EXPECT_EQ(TopCard().GetTop(), kCellTop + 20);
  const QRect after(TopCard().GetLeft(), TopCard().GetTop(), 88, 130);
  ASSERT_TRUE(WaitFor([&] { return !paints.regions.empty(); }));
  // Only the area the card left and entered is shown again, and all of it.
  QRegion painted;
  for (const QRegion& region : paints.regions) painted += region;
  EXPECT_TRUE(painted.contains(before));
  EXPECT_TRUE(painted.contains(after));
  EXPECT_FALSE(painted.contains(QRect(300, 200, 10, 10)));

  // More steps, small ones and a flick far away, then what is shown must be exactly what the
  // table composes itself.
  const QPoint steps[] = {{82, 36}, {119, 47}, {156, 58}, {300, 160}, {290, 150}};
  for (const QPoint& step : steps) {
    SendMouse(*widget_, QEvent::MouseMove, step, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // The same place reported again (as the window system does for one motion of a device it
  // also reports as the pointer's) shows nothing again.
  paints.regions.clear();
  SendMouse(*widget_, QEvent::MouseMove, steps[std::size(steps) - 1], Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(paints.regions.empty());
  // Beside the lifted card lies its soft shadow, which only the drag steps draw: a band below
  // and right of the card, darker than the table there, the darkest next to the card.
  const QImage shown = widget_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect card(TopCard().GetLeft(), TopCard().GetTop(), 88, 130);
  const QRect shadowBand =
      card.adjusted(-kShadowMargin, -kShadowMargin, kShadowMargin, kShadowMargin);
  widget_->GetTable().Paint();
  const Bitmap& composed = widget_->GetTable().GetOffscreen();
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shadowBand.contains(x, y)) continue;
      if ((shown.pixel(x, y) & 0xFFFFFF) != (composed.GetPixel(x, y) & 0xFFFFFF)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  const auto red = [](QRgb pixel) { return qRed(pixel); };
  const int nearX = card.right() + 2;
  const int farX = card.right() + 6;
  const int y = card.center().y();
  EXPECT_LT(red(shown.pixel(nearX, y)), red(composed.GetPixel(nearX, y))) << "a shadow";
  EXPECT_LE(red(shown.pixel(nearX, y)), red(shown.pixel(farX, y))) << "fading outwards";
  EXPECT_EQ(shown.pixel(card.left() - kShadowMargin - 1, y) & 0xFFFFFF,
            composed.GetPixel(card.left() - kShadowMargin - 1, y) & 0xFFFFFF);

  SendMouse(*widget_, QEvent::MouseButtonRelease, {-20, 500}, Qt::LeftButton);
  EXPECT_EQ(game_->log.back(), "up -20 500");
  // A move without a pressed button moves nothing.
  const int left = TopCard().GetLeft();
  SendMouse(*widget_, QEvent::MouseMove, {100, 100}, Qt::LeftButton);
  EXPECT_EQ(TopCard().GetLeft(), left);
}

TEST_F(TableWidgetTest, DoubleClickIsTheSpritesDoubleClickThenAPress) {
  const QPoint at(kCellLeft + 5, kCellTop + 5);
  SendMouse(*widget_, QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendMouse(*widget_, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  SendMouse(*widget_, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  SendMouse(*widget_, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  const std::vector<std::string> expected = {"down 0 1 5 5", "click 0 1", "dbl 0 1",
                                             "down 0 1 5 5", "click 0 1"};
  EXPECT_EQ(game_->log, expected);
}

TEST_F(TableWidgetTest, PlayAgainDealsAfterTheEventWasHandled) {
  MessageRecorder messages(QMessageBox::Yes);
  game_->liftOnPress = true;
  game_->winOnRelease = true;
  const int deals = game_->newGames;
  SendMouse(*widget_, QEvent::MouseButtonPress, {kCellLeft + 5, kCellTop + 5}, Qt::LeftButton);
  SendMouse(*widget_, QEvent::MouseButtonRelease, {kCellLeft + 300, kCellTop + 5}, Qt::LeftButton);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Question);
  EXPECT_EQ(messages.Messages()[0].title, "Congratulations - Zel Solitaire");
  EXPECT_EQ(messages.Messages()[0].text,
            "Congratulations! You made it!\n\nWould you like to play again?");
  EXPECT_EQ(game_->newGames, deals);  // not inside the release
  EXPECT_TRUE(WaitFor([&] { return game_->newGames == deals + 1; }));
}

TEST_F(TableWidgetTest, NoToPlayAgainAsksNoMoreInThisDeal) {
  MessageRecorder messages(QMessageBox::No);
  game_->liftOnPress = true;
  game_->winOnRelease = true;
  const int deals = game_->newGames;
  for (int i = 0; i < 2; ++i) {
    SendMouse(*widget_, QEvent::MouseButtonPress, {kCellLeft + 5, kCellTop + 5}, Qt::LeftButton);
    SendMouse(*widget_, QEvent::MouseButtonRelease, {kCellLeft + 5, kCellTop + 5},
              Qt::LeftButton);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(game_->newGames, deals);
}

TEST_F(TableWidgetTest, AWonDealCelebratesUntilAPressWhichDoesNothingElse) {
  MessageRecorder messages(QMessageBox::No);
  int64_t now = 0;
  AnimateBy(now);
  game_->liftOnPress = true;
  game_->winOnRelease = true;
  QCoreApplication::processEvents();
  bool celebrating = false;
  size_t logged = 0;
  size_t askedBefore = 0;
  QTimer::singleShot(50, widget_.get(), [&] {
    // The drop glides back first; then the cards cascade until a press.
    now = 1000;
    widget_->AnimationFrame();
    celebrating = widget_->GetAnimator().IsCelebrating();
    logged = game_->log.size();
    askedBefore = messages.Messages().size();
    SendMouse(*widget_, QEvent::MouseButtonRelease, {kCellLeft + 5, kCellTop + 5}, Qt::LeftButton);
    SendMouse(*widget_, QEvent::MouseButtonPress, {kCellLeft + 5, kCellTop + 5}, Qt::LeftButton);
  });
  SendMouse(*widget_, QEvent::MouseButtonPress, {kCellLeft + 5, kCellTop + 5}, Qt::LeftButton);
  SendMouse(*widget_, QEvent::MouseButtonRelease, {kCellLeft + 300, kCellTop + 5}, Qt::LeftButton);
  EXPECT_TRUE(celebrating);
  EXPECT_EQ(askedBefore, 0u) << "the question comes after the celebration";
  EXPECT_EQ(game_->log.size(), logged) << "input during the celebration reaches no game";
  EXPECT_FALSE(widget_->IsAnimating());
  EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(TableWidgetTest, StatusTextsReachTheWindow) {
  QSignalSpy spy(widget_.get(), &TableWidget::StatusChanged);
  widget_->GetTable().StatusMsg("Cards to move: 3");
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "Cards to move: 3");
}

}  // namespace

// Animations on, with a clock the test holds: the posted deal glides, and input finishes it.
TEST_F(TableWidgetTest, AnyPressFinishesAGlideAtOnceAndFindsTheCardsAtTheirPlaces) {
  int64_t now = 0;
  AnimateBy(now);
  QCoreApplication::processEvents();
  // The top card moves to the second cell: it glides there.
  CardWrapper& top = TopCard();
  GameTable& table = widget_->GetTable();
  table.GetCell(1).AddCard(&top);
  table.RequestRepaint();
  ASSERT_TRUE(WaitFor([&] { return widget_->IsAnimating(); }));
  now = 20;
  widget_->AnimationFrame();
  ASSERT_TRUE(widget_->IsAnimating());
  const auto drawn = widget_->GetAnimator().DrawnAt(&top);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_GT(drawn->x, kCellLeft);
  EXPECT_LT(drawn->x, kCellLeft + 200);

  game_->log.clear();
  const QPoint second(kCellLeft + 200 + 5, kCellTop + 5);
  SendMouse(*widget_, QEvent::MouseButtonPress, second, Qt::LeftButton);
  EXPECT_FALSE(widget_->IsAnimating());
  ASSERT_FALSE(game_->log.empty());
  EXPECT_EQ(game_->log.back(), "down 1 0 5 5") << "the press finds the card at its new place";
  SendMouse(*widget_, QEvent::MouseButtonRelease, second, Qt::LeftButton);

  // Switched off, a change is shown at once.
  widget_->SetAnimationsEnabled(false);
  table.GetCell(0).AddCard(&top);
  table.RequestRepaint();
  QCoreApplication::processEvents();
  EXPECT_FALSE(widget_->IsAnimating());
}

// A drag's release composes only what it changed: after the glide, the table's bitmap and the
// window are what a full compose shows, whether the drop was refused or taken.
TEST_F(TableWidgetTest, ADragsReleaseEndsOnWhatAFullComposeShows) {
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "taken" : "refused");
    int64_t now = 0;
    AnimateBy(now);
    game_->liftOnPress = true;
    game_->moveOnRelease = taken;
    QCoreApplication::processEvents();
    SendMouse(*widget_, QEvent::MouseButtonPress, {kCellLeft + 5, kCellTop + 5}, Qt::LeftButton);
    for (const QPoint step : {QPoint(60, 90), QPoint(120, 150), QPoint(250, 160)}) {
      SendMouse(*widget_, QEvent::MouseMove, step, Qt::LeftButton);
      QCoreApplication::processEvents();
    }
    SendMouse(*widget_, QEvent::MouseButtonRelease, {250, 160}, Qt::LeftButton);
    ASSERT_TRUE(widget_->IsAnimating());
    for (now = 0; widget_->IsAnimating(); now += 20) widget_->AnimationFrame();
    QCoreApplication::processEvents();
    GameTable& table = widget_->GetTable();
    const Bitmap left = table.GetOffscreen();
    const QImage shown = widget_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    table.Paint();
    const Bitmap& composed = table.GetOffscreen();
    int differing = 0;
    int differingShown = 0;
    for (int y = 0; y < composed.GetHeight(); ++y) {
      for (int x = 0; x < composed.GetWidth(); ++x) {
        const uint32_t want = composed.GetPixel(x, y) & 0xFFFFFF;
        if ((left.GetPixel(x, y) & 0xFFFFFF) != want) ++differing;
        if ((shown.pixel(x, y) & 0xFFFFFF) != want) ++differingShown;
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(differingShown, 0);
    // Back to the first cell for the next case.
    if (taken) table.GetCell(0).AddCard(table.GetCell(1).GetWrapper(-1));
    table.RequestRepaint();
    widget_->SetAnimationsEnabled(false);
    QCoreApplication::processEvents();
  }
}
