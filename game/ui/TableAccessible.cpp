/*
 * Exposes the card table to assistive technology as a tree built on demand. The table's interface
 * has one child per pile plus a last, invisible notification item, and each pile lists its cards
 * as children. A TableItem holds only a pile and an index and reads its name, rectangle and state
 * from the live GameTable on every query. TableAccessible::Item caches one item per key and
 * registers it with QAccessible, so repeated queries get the same object; the destructor
 * unregisters them all. Factory supplies the table's interface for TableWidget objects.
 */
#include "TableAccessible.h"

#include "CardGame.h"
#include "CardWrapper.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TableText.h"
#include "TableWidget.h"

#include <QWidget>

namespace {

// Both are -1: a pile of -1 marks the announcement, and an index of -1 marks a pile itself rather
// than one of its cards.
constexpr int kAnnouncement = -1;
constexpr int kWholePile = -1;

// One pile, one card of a pile, or the announcement; everything is read from the table when
// asked.
class TableItem : public QAccessibleInterface {
 public:
  TableItem(const TableAccessible* table, int pile, int index)
      : table_(table), pile_(pile), index_(index) {}

  bool isValid() const override {
    if (pile_ == kAnnouncement) return true;
    // Cached items outlive game changes, so piles and cards beyond the current counts report
    // invalid instead of reading out of range.
    if (pile_ >= table_->PileCount()) return false;
    return index_ == kWholePile || index_ < Table().GetCell(pile_).GetCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return table_->window(); }
  QAccessibleInterface* focusChild() const override {
    QAccessibleInterface* focus = table_->FocusItem();
    // The focused item counts as this pile's focus child only when it is one of the pile's cards.
    return focus && focus->parent() == this ? focus : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The search runs from the last card down, so where cards overlap, the one with the highest
    // index is returned.
    for (int i = childCount() - 1; i >= 0; --i) {
      QAccessibleInterface* c = child(i);
      if (c->rect().contains(x, y)) return c;
    }
    return nullptr;
  }
  QAccessibleInterface* parent() const override {
    if (index_ == kWholePile) return const_cast<TableAccessible*>(table_);
    return table_->Item(pile_, kWholePile);
  }
  QAccessibleInterface* child(int index) const override {
    return index >= 0 && index < childCount() ? table_->Item(pile_, index) : nullptr;
  }
  int childCount() const override {
    // Cards have no children, and an invalid pile reports none.
    if (pile_ == kAnnouncement || index_ != kWholePile || !isValid()) return 0;
    return Table().GetCell(pile_).GetCount();
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i)
      if (table_->Item(pile_, i) == child) return i;
    return -1;
  }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    if (pile_ == kAnnouncement) return announcement_;
    const CardGame* game = Table().GetGame();
    if (!game || !game->GetRules() || !isValid()) return {};
    const model::Position& position = game->GetPosition();
    // The rules' pile count and the position's may differ, so the position is checked before
    // reading from it.
    if (pile_ >= position.PileCount()) return {};
    if (index_ == kWholePile)
      return QString::fromStdString(tabletext::DescribePile(*game->GetRules(), position, pile_));
    if (index_ >= position.Size(pile_)) return {};
    return QString::fromStdString(tabletext::CardText(position.At(pile_, index_)));
  }
  void setText(QAccessible::Text t, const QString& text) override {
    // Only the announcement's Name can be set; every other text is read from the game, and the
    // call is ignored.
    if (pile_ == kAnnouncement && t == QAccessible::Name) announcement_ = text;
  }
  QRect rect() const override {
    if (pile_ == kAnnouncement || !isValid()) return {};
    QRect r;
    if (index_ == kWholePile) {
      const TableCell& cell = Table().GetCell(pile_);
      r = QRect(cell.GetLeft(), cell.GetTop(), cell.GetWidth(), cell.GetHeight());
      // The pile's rectangle is its cell united with every shown card, so fanned cards that extend
      // past the cell stay inside it.
      for (const CardWrapper* w : cell.GetCards())
        if (w->IsShown()) r |= QRect(w->GetLeft(), w->GetTop(), w->GetWidth(), w->GetHeight());
    } else {
      const CardWrapper* w = Table().GetCell(pile_).GetWrapper(index_);
      r = QRect(w->GetLeft(), w->GetTop(), w->GetWidth(), w->GetHeight());
    }
    // The table counts device pixels; screen readers get the screen's own.
    const QRect shown = table_->Table()->ToWidget(r);
    // Only the top-left corner is mapped to global coordinates; the size comes from ToWidget
    // unchanged.
    return QRect(table_->Table()->mapToGlobal(shown.topLeft()), shown.size());
  }
  QAccessible::Role role() const override {
    if (pile_ == kAnnouncement) return QAccessible::Notification;
    return index_ == kWholePile ? QAccessible::List : QAccessible::ListItem;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (pile_ == kAnnouncement || !isValid()) {
      // Invalid items report an empty state; the announcement is only marked invisible.
      s.invisible = pile_ == kAnnouncement;
      return s;
    }
    const KeyboardPlay& keys = Table().GetKeyboard();
    s.focusable = true;
    s.focused = table_->FocusItem() == this;
    if (index_ != kWholePile) {
      const CardWrapper* w = Table().GetCell(pile_).GetWrapper(index_);
      // A card counts as invisible only when it is not shown and also carries wfHidden.
      s.invisible = !w->IsShown() && w->HasFlags(wfHidden);
      s.selectable = true;
      // Cards in a keyboard-held run are selected too: with held pile 3, index 5, cards 5 onward
      // in pile 3 are selected.
      s.selected = w->HasFlags(wfSelected) ||
                   (keys.GetHeld().pile == pile_ && index_ >= keys.GetHeld().index);
    }
    return s;
  }

 private:
  GameTable& Table() const { return table_->Table()->GetTable(); }

  const TableAccessible* table_;
  int pile_;
  int index_;
  QString announcement_;
};

}  // namespace

TableAccessible::TableAccessible(TableWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Pane, QStringLiteral("Card table")) {}

TableAccessible::~TableAccessible() {
  // Each cached item is unregistered through its unique id, which also deletes it.
  for (auto& [key, item] : items_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
}

QAccessibleInterface* TableAccessible::Factory(const QString& className, QObject* object) {
  // For any other class, nullptr lets other factories supply an interface.
  if (className == QLatin1String("TableWidget") && object && object->isWidgetType())
    return new TableAccessible(static_cast<TableWidget*>(object));
  return nullptr;
}

TableWidget* TableAccessible::Table() const { return static_cast<TableWidget*>(widget()); }

int TableAccessible::PileCount() const {
  const GameTable& table = Table()->GetTable();
  const CardGame* game = table.GetGame();
  if (!game || !game->GetRules()) return 0;
  // Pile indexes must be valid for both the cells and the rules: with 10 cells and 8 rule piles, 8
  // piles are exposed.
  return std::min(table.GetCellCount(), int(game->GetRules()->Piles().size()));
}

QAccessibleInterface* TableAccessible::Item(int pile, int index) const {
  // The announcement's index is forced to 0, so every request for it shares one item.
  const auto key = std::make_pair(pile, pile == kAnnouncement ? 0 : index);
  auto found = items_.find(key);
  if (found != items_.end()) return found->second;
  auto* item = new TableItem(this, key.first, key.second);
  // Registration gives the item a unique id; items_ keeps it until the destructor.
  QAccessible::registerAccessibleInterface(item);
  items_.emplace(key, item);
  return item;
}

QAccessibleInterface* TableAccessible::FocusItem() const {
  const KeyboardPlay& keys = Table()->GetTable().GetKeyboard();
  // A hidden keyboard cursor, or a focus pile that is out of range, means no item has focus.
  if (!keys.IsShown() || keys.GetFocus().pile < 0 || keys.GetFocus().pile >= PileCount())
    return nullptr;
  // A negative focus index means the pile itself has focus.
  return Item(keys.GetFocus().pile, keys.GetFocus().index < 0 ? kWholePile : keys.GetFocus().index);
}

// The extra child is the announcement, placed after the piles.
int TableAccessible::childCount() const { return PileCount() + 1; }

QAccessibleInterface* TableAccessible::child(int index) const {
  if (index >= 0 && index < PileCount()) return Item(index, kWholePile);
  if (index == PileCount()) return Item(kAnnouncement, 0);
  return nullptr;
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (int i = 0; i < childCount(); ++i)
    if (this->child(i) == child) return i;
  return -1;
}

QAccessibleInterface* TableAccessible::focusChild() const {
  QAccessibleInterface* focus = FocusItem();
  if (!focus) return nullptr;
  // The table's own child on the way to the focused card: its pile.
  return focus->parent() == this ? focus : focus->parent();
}

QAccessibleInterface* TableAccessible::childAt(int x, int y) const {
  // Only piles are hit-tested, from the last one down; the announcement's rectangle is always
  // empty.
  for (int i = PileCount() - 1; i >= 0; --i) {
    QAccessibleInterface* pile = child(i);
    if (pile->rect().contains(x, y)) return pile;
  }
  return nullptr;
}

QString TableAccessible::text(QAccessible::Text t) const {
  // The description carries the current game's name; every other text comes from the base class,
  // whose name is "Card table".
  if (t == QAccessible::Description) {
    const CardGame* game = Table()->GetTable().GetGame();
    return game ? QString::fromStdString(game->GetName()) : QString();
  }
  return QAccessibleWidget::text(t);
}
