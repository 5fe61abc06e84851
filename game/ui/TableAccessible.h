#pragma once

#include <map>
#include <memory>
#include <utility>

#include <QAccessibleWidget>
#include <QString>

class TableWidget;

// The card table as a screen reader sees it (Qt accessibility): the table is a pane with one
// child per pile of the game, in the rules' order, named with its cards ("Column 3: 7 of
// Hearts, 4 cards face down"); each pile has one child per card ("7 of Hearts", "Face-down
// card"). The keyboard's focus is the focused state of its card (or of its empty pile), the
// held cards and a selected card are selected. A last child, a notification, carries the
// latest announcement as its name: Qt 6.4 has no announcement event, so every announcement is
// a NameChanged event of that child.
//
// The children are made when first asked for and live as long as the table's interface; they
// read the table anew at every call, so a new deal or a move needs no update.
class TableAccessible : public QAccessibleWidget {
 public:
  explicit TableAccessible(TableWidget* widget);
  ~TableAccessible() override;

  // The factory for QAccessible::installFactory: this interface for the table widget.
  static QAccessibleInterface* Factory(const QString& className, QObject* object);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* focusChild() const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text t) const override;

  TableWidget* Table() const;
  // The interface of a pile (`index` -1), of a card, or of the announcement (`pile` -1).
  QAccessibleInterface* Item(int pile, int index) const;
  // The interface the keyboard's focus is on: its card or its empty pile; nullptr when the
  // keyboard has not been used.
  QAccessibleInterface* FocusItem() const;
  int PileCount() const;

 private:
  mutable std::map<std::pair<int, int>, QAccessibleInterface*> items_;
};
