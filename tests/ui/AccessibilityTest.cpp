// The card table as a screen reader gets it: the accessible tree of piles and cards, the focus
// events and the announcements that keys cause, seen only through Qt's accessibility.

#include <gtest/gtest.h>

#include "CardGame.h"
#include "Deck.h"
#include "GameTable.h"
#include "Klondike.h"
#include "TKeysWin.h"
#include "TableWidget.h"
#include "UiTestSupport.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QTest>

#include <string>
#include <vector>

namespace {

// What a screen reader heard: the event, and the name of what it is about.
struct Heard {
  QAccessible::Event type;
  QString name;
  QAccessible::Role role;
};
std::vector<Heard>* heard = nullptr;

void Listen(QAccessibleEvent* event) {
  if (!heard) return;
  QAccessibleInterface* item = event->accessibleInterface();
  if (!item) return;
  heard->push_back({event->type(), item->text(QAccessible::Name), item->role()});
}

class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestDataFolder::WriteDeck(data_.FilePath("test.deck"), 0x2040A0));
    ASSERT_TRUE(deck_.Load(data_.FilePath("test.deck").toStdString()));
    widget_ = std::make_unique<TableWidget>(deck_);
    GameTable& table = widget_->GetTable();
    table.ResizeCards(68, 100);
    game_ = std::make_unique<Klondike>(deck_, table, 68, 100);
    table.SetGame(game_.get());
    table.SetNextDealNumber(1);
    game_->NewGame();
    // The same cards laid anew: column 1 the King of Spades, column 2 the Queen of Hearts,
    // column 3 the King of Hearts, the rest in the stock.
    model::Position laid = game_->GetRules()->EmptyPosition();
    const model::CardId kingOfSpades(13, 3, 0, true);
    const model::CardId queenOfHearts(12, 2, 0, true);
    const model::CardId kingOfHearts(13, 2, 0, true);
    laid.Push(0, kingOfSpades);
    laid.Push(1, queenOfHearts);
    laid.Push(2, kingOfHearts);
    const model::Position& dealt = game_->GetPosition();
    for (int p = 0; p < dealt.PileCount(); ++p) {
      for (model::CardId card : dealt.Pile(p)) {
        const model::CardId up(card.Value(), card.Suit(), 0, true);
        if (up == kingOfSpades || up == queenOfHearts || up == kingOfHearts) continue;
        laid.Push(Klondike::kStock, model::CardId(card.Value(), card.Suit(), 0, false));
      }
    }
    game_->SetPosition(laid);
    widget_->show();
    widget_->activateWindow();
    widget_->setFocus();
    heard = &events_;
    // Qt's own handler hears the events only while a screen reader has switched the bridge on;
    // the table's listener hears the same events in the offscreen tests.
    previous_ = QAccessible::installUpdateHandler(&Listen);
    TableWidget::SetAccessibleListener(&Listen);
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(previous_);
    TableWidget::SetAccessibleListener(nullptr);
    heard = nullptr;
    widget_->GetTable().SetGame(nullptr);
  }
  QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(widget_.get()); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget_.get(), key, modifiers);
  }
  // The names of the announcements and of the focus events since the last call.
  std::vector<std::string> Take(QAccessible::Event type) {
    std::vector<std::string> names;
    for (const Heard& h : events_)
      if (h.type == type && (type != QAccessible::NameChanged || h.role == QAccessible::Notification))
        names.push_back(h.name.toStdString());
    return names;
  }

  TestDataFolder data_;
  Deck deck_;
  std::unique_ptr<TableWidget> widget_;
  std::unique_ptr<Klondike> game_;
  std::vector<Heard> events_;
  QAccessible::UpdateHandler previous_ = nullptr;
};

TEST_F(AccessibilityTest, TheTableIsAPaneOfPilesAndCards) {
  QAccessibleInterface* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Pane);
  EXPECT_EQ(table->text(QAccessible::Name), "Card table");
  EXPECT_EQ(table->text(QAccessible::Description), "Klondike");
  ASSERT_EQ(table->childCount(), Klondike::kCellCount + 1);
  QAccessibleInterface* first = table->child(0);
  EXPECT_EQ(first->role(), QAccessible::List);
  EXPECT_EQ(first->text(QAccessible::Name), "Column 1: King of Spades");
  EXPECT_EQ(first->parent(), table);
  ASSERT_EQ(first->childCount(), 1);
  EXPECT_EQ(first->child(0)->text(QAccessible::Name), "King of Spades");
  EXPECT_EQ(first->child(0)->role(), QAccessible::ListItem);
  EXPECT_EQ(first->child(0)->parent(), first);
  EXPECT_EQ(table->indexOfChild(first), 0);
  EXPECT_EQ(table->child(Klondike::kStock)->text(QAccessible::Name), "Stock: 49 cards face down");
  EXPECT_EQ(table->child(Klondike::kStock)->child(0)->text(QAccessible::Name), "Face-down card");
  EXPECT_EQ(table->child(Klondike::kFirstFoundation)->text(QAccessible::Name), "Foundation 1: empty");
  EXPECT_EQ(table->child(Klondike::kCellCount)->role(), QAccessible::Notification);
  // A card's place on the screen is where it is drawn.
  widget_->GetTable().Paint();
  const QRect card = first->child(0)->rect();
  EXPECT_EQ(table->childAt(card.center().x(), card.center().y()), first);
  EXPECT_EQ(first->childAt(card.center().x(), card.center().y()), first->child(0));
  // Every pile lies inside the widget on the screen, also at a device pixel ratio above 1
  // (ctest runs these tests again with QT_SCALE_FACTOR=2).
  const QRect screen(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
  for (int pile = 0; pile < Klondike::kCellCount; ++pile) {
    SCOPED_TRACE(pile);
    EXPECT_TRUE(screen.contains(table->child(pile)->rect()));
  }
}

TEST_F(AccessibilityTest, KeysMoveTheFocusAndEveryMoveIsAnnounced) {
  Press(Qt::Key_Right);
  EXPECT_EQ(Take(QAccessible::Focus), (std::vector<std::string>{"Queen of Hearts"}));
  QAccessibleInterface* queen = Table()->child(1)->child(0);
  EXPECT_TRUE(queen->state().focused);
  EXPECT_EQ(Table()->focusChild(), Table()->child(1));
  EXPECT_EQ(Table()->child(1)->focusChild(), queen);
  Press(Qt::Key_Space);
  EXPECT_TRUE(queen->state().selected);
  Press(Qt::Key_Left);
  Press(Qt::Key_Return);
  EXPECT_EQ(Take(QAccessible::NameChanged),
            (std::vector<std::string>{"Holding the Queen of Hearts", "Queen of Hearts to column 1"}));
  EXPECT_EQ(Table()->child(0)->text(QAccessible::Name), "Column 1: Queen of Hearts, King of Spades");
  EXPECT_EQ(Take(QAccessible::Focus).back(), "Queen of Hearts");

  // The King of Hearts cannot go on the Queen: the refusal is said, the king stays held.
  events_.clear();
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);
  Press(Qt::Key_Space);
  Press(Qt::Key_Left, Qt::ControlModifier);
  Press(Qt::Key_Left, Qt::ControlModifier);
  Press(Qt::Key_Space);
  EXPECT_EQ(Take(QAccessible::NameChanged),
            (std::vector<std::string>{"Holding the King of Hearts",
                                      "Can't put the King of Hearts on the Queen of Hearts"}));
  EXPECT_EQ(Take(QAccessible::Focus),
            (std::vector<std::string>{"Column 2: empty", "King of Hearts", "Column 2: empty",
                                      "Queen of Hearts"}));
  // Escape puts it back; Tab turns the stock and says what came up.
  events_.clear();
  Press(Qt::Key_Escape);
  Press(Qt::Key_Tab);
  const std::vector<std::string> said = Take(QAccessible::NameChanged);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "Put back");
  EXPECT_EQ(said[1].rfind("Stock turned: ", 0), 0u) << said[1];
  EXPECT_TRUE(widget_->GetTable().CanUndo());
}

TEST_F(AccessibilityTest, KeyTableAndKeysDialog) {
  EXPECT_EQ(TableWidget::KeyOf(Qt::Key_Left, Qt::NoModifier), TableKey::Left);
  EXPECT_EQ(TableWidget::KeyOf(Qt::Key_Right, Qt::ControlModifier), TableKey::NextOfKind);
  EXPECT_EQ(TableWidget::KeyOf(Qt::Key_Enter, Qt::KeypadModifier), TableKey::Activate);
  EXPECT_EQ(TableWidget::KeyOf(Qt::Key_Tab, Qt::NoModifier), TableKey::Stock);
  EXPECT_EQ(TableWidget::KeyOf(Qt::Key_P, Qt::NoModifier), TableKey::ToFoundation);
  EXPECT_EQ(TableWidget::KeyOf(Qt::Key_Up, Qt::ShiftModifier), std::nullopt);
  EXPECT_EQ(TableWidget::KeyOf(Qt::Key_Z, Qt::ControlModifier), std::nullopt);  // Undo's own

  TKeysWin keys;
  ASSERT_GT(keys.GetRowCount(), 5);
  EXPECT_EQ(keys.GetKeyText(0), "Left, Right");
  QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&keys);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->text(QAccessible::Name), "Keyboard - Zel Solitaire");
}

}  // namespace
