/*
 * Fills a read-only two-column table from a fixed list of key and action texts, each translated as
 * its row is made, and closes through a Close button. The getters read the table's items back, so
 * they return the translated texts.
 */
#include "TKeysWin.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 280;

// Each entry is marked with QT_TRANSLATE_NOOP in the "TKeysWin" context so the extraction tool
// finds it. tr() in the constructor uses the same context and translates it when the row is
// filled.
struct KeyRow {
  const char* key;
  const char* action;
};

constexpr KeyRow kRows[] = {
    {QT_TRANSLATE_NOOP("TKeysWin", "Left, Right"), QT_TRANSLATE_NOOP("TKeysWin", "Previous or next pile")},
    {QT_TRANSLATE_NOOP("TKeysWin", "Up, Down"),
     QT_TRANSLATE_NOOP("TKeysWin", "Choose how many cards to pick up; then the pile above or below")},
    {QT_TRANSLATE_NOOP("TKeysWin", "Ctrl+Left, Ctrl+Right"),
     QT_TRANSLATE_NOOP("TKeysWin", "Previous or next pile of the same kind")},
    {QT_TRANSLATE_NOOP("TKeysWin", "Space, Return"),
     QT_TRANSLATE_NOOP("TKeysWin", "Pick up the cards, or put them down on the pile; in Monte Carlo and Pyramid, choose the card")},
    {QT_TRANSLATE_NOOP("TKeysWin", "Escape"), QT_TRANSLATE_NOOP("TKeysWin", "Put the cards back, drop the chosen card")},
    {QT_TRANSLATE_NOOP("TKeysWin", "Tab"), QT_TRANSLATE_NOOP("TKeysWin", "The stock: turn, deal or close up")},
    {QT_TRANSLATE_NOOP("TKeysWin", "P"), QT_TRANSLATE_NOOP("TKeysWin", "The card to a foundation")},
    {QT_TRANSLATE_NOOP("TKeysWin", "H"), QT_TRANSLATE_NOOP("TKeysWin", "A hint: the move is framed and said")},
    {QT_TRANSLATE_NOOP("TKeysWin", "Ctrl+Z, Ctrl+Y"), QT_TRANSLATE_NOOP("TKeysWin", "Undo, redo")},
    {QT_TRANSLATE_NOOP("TKeysWin", "F2"), QT_TRANSLATE_NOOP("TKeysWin", "New deal")},
    {QT_TRANSLATE_NOOP("TKeysWin", "F1"), QT_TRANSLATE_NOOP("TKeysWin", "The rules of this game")},
    {QT_TRANSLATE_NOOP("TKeysWin", "Alt"), QT_TRANSLATE_NOOP("TKeysWin", "The menus")},
};

}  // namespace

TKeysWin::TKeysWin(QWidget* parent) : QDialog(parent) {
  setObjectName("KeysWin");
  setWindowTitle(tr("Keyboard - Zel Solitaire"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("&Keys of the card table:"), this);
  layout->addWidget(label);
  // The row count comes from the array, so a new kRows entry needs no other change.
  keys_ = new QTableWidget(int(std::size(kRows)), 2, this);
  keys_->setObjectName("Keys");
  keys_->setAccessibleName(tr("Keys of the card table"));
  keys_->setHorizontalHeaderLabels({tr("Key"), tr("Does")});
  keys_->verticalHeader()->hide();
  // Nothing can be edited, and a selection takes whole rows, so a key and what it does are
  // selected together.
  keys_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  keys_->setSelectionBehavior(QAbstractItemView::SelectRows);
  keys_->setWordWrap(true);
  for (int row = 0; row < int(std::size(kRows)); ++row) {
    keys_->setItem(row, 0, new QTableWidgetItem(tr(kRows[row].key)));
    keys_->setItem(row, 1, new QTableWidgetItem(tr(kRows[row].action)));
  }
  // The key column is as wide as its longest text. The action column takes the remaining width,
  // and its texts wrap there.
  keys_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  keys_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Every row as high as its wrapped text at the width the window gives it.
  keys_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  keys_->setMinimumSize(kMinimumWidth, kMinimumHeight);
  // The buddy sends the label's Alt+K accelerator to the table.
  label->setBuddy(keys_);
  layout->addWidget(keys_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // A Close button box reports its button as rejected, so Close and Escape both end the dialog
  // through reject().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The focus starts in the table so the rows can be walked with the arrow keys at once.
  keys_->setFocus();
}

int TKeysWin::GetRowCount() const { return keys_->rowCount(); }
// item() returns null outside the table, so `row` must lie in 0 .. GetRowCount() - 1.
QString TKeysWin::GetKeyText(int row) const { return keys_->item(row, 0)->text(); }
QString TKeysWin::GetActionText(int row) const { return keys_->item(row, 1)->text(); }
