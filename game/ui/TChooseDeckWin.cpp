/*
 * Lists the installed card themes, shows a cached preview of the selected one, and on OK turns
 * that theme into a deck file in the decks folder unless the file already exists. Each change of
 * row runs ShowPreview. It imports the theme at preview size at most once per theme path and keeps
 * either the drawn row of cards or the import's error. OK is enabled only while the current row
 * has a drawn preview. Ask builds the dialog from the themes found under the user's data folder.
 * It then either runs the dialog modally or hands the shown dialog to an installed runner and
 * reads the dialog's result afterwards.
 */
#include "TChooseDeckWin.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "BitmapImage.h"
#include "Deck.h"
#include "MessageHook.h"
#include "ThemeImporter.h"

namespace {

// The table's green behind the preview.
const QColor kPreviewBackground(0, 128, 0);
constexpr int kListWidth = 260;
constexpr int kListHeight = 300;
constexpr char kDecksFolder[] = "decks";
constexpr char kDeckSuffix[] = ".deck";

// A function-local static shared by every dialog. It is empty until SetRunner installs one.
TChooseDeckWin::Runner& CurrentRunner() {
  static TChooseDeckWin::Runner runner;
  return runner;
}

// Paths cross between QString and the std::string fields of the catalog and the deck code through
// QFile's file name encoding, the same way in both directions.
QString FromStored(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }
std::string ToStored(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The list's caption "NAME (DESKTOP)". SelectTheme compares against exactly this text.
QString Caption(const ThemeCatalog::Theme& theme) {
  return QString::fromStdString(theme.name) + " (" + QString::fromStdString(theme.desktop) + ")";
}

// The preview's cards, as faces 0-51 in the deck's order, and -1 for the back.
constexpr int kShownCards[TChooseDeckWin::kPreviewCards] = {0, 25, 38, 51, -1};

}  // namespace

TChooseDeckWin::TChooseDeckWin(std::vector<ThemeCatalog::Theme> themes, QString decksFolder, QWidget* parent)
    : QDialog(parent), themes_(std::move(themes)), decksFolder_(std::move(decksFolder)) {
  setObjectName("ChooseDeckWin");
  setWindowTitle(tr("Choose a deck - Zel Solitaire"));
  list_ = new QListWidget(this);
  list_->setMinimumSize(kListWidth, kListHeight);
  for (const ThemeCatalog::Theme& theme : themes_) list_->addItem(Caption(theme));

  preview_ = new QLabel(this);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setWordWrap(true);
  preview_->setAutoFillBackground(true);
  QPalette green = preview_->palette();
  green.setColor(QPalette::Window, kPreviewBackground);
  green.setColor(QPalette::WindowText, Qt::white);
  preview_->setPalette(green);
  // Room for the five cards side by side, with a gap before, between and after them: 5 * 88 + 6 *
  // 8 = 488 wide and 130 + 2 * 8 = 146 high.
  preview_->setMinimumSize(kPreviewCards * kPreviewWidth + (kPreviewCards + 1) * kPreviewGap,
                           kPreviewHeight + 2 * kPreviewGap);
  // With no themes the list stays empty and no row ever becomes current, so OK stays disabled and
  // the label explains where themes are looked for.
  if (themes_.empty()) {
    preview_->setText(tr("No card themes were found. The desktops' themes come with the Debian packages "
                         "gnome-cards-data and kdegames-card-data-kf5; PySolFC cardsets are taken from %1.")
                          .arg(QDir::toNativeSeparators(GetUserDataFolder() + "/cardsets")));
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  // OK starts disabled. Only a successful preview in ShowPreview enables it.
  ok_->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &TChooseDeckWin::OkClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::currentRowChanged, this, &TChooseDeckWin::ShowPreview);
  // A double click passes the same check as the button, so a theme whose preview failed cannot be
  // taken this way.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (ok_->isEnabled()) OkClick();
  });

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(list_);
  row->addWidget(preview_, 1);
  layout->addLayout(row, 1);
  layout->addWidget(buttons);
  // Selecting row 0 after the connection above fires currentRowChanged, so the first preview is
  // drawn while the dialog is built.
  if (!themes_.empty()) list_->setCurrentRow(0);
}

QString TChooseDeckWin::GetUserDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TChooseDeckWin::Ask(QWidget* parent) {
  TChooseDeckWin window(ThemeCatalog::Find(ThemeCatalog::InstalledRoots(ToStored(GetUserDataFolder()))),
                        GetUserDataFolder() + "/" + kDecksFolder, parent);
  // The runner is handed the shown dialog instead of a modal loop. What it did (accept or reject)
  // is read back through result() once it returns.
  if (const Runner& runner = CurrentRunner()) {
    window.show();
    runner(window);
    return window.result() == QDialog::Accepted ? window.GetDeckPath() : QString();
  }
  return window.exec() == QDialog::Accepted ? window.GetDeckPath() : QString();
}

void TChooseDeckWin::SetRunner(Runner runner) { CurrentRunner() = std::move(runner); }

// Example: a decks folder "D/decks" and a theme id "abc" give "D/decks/abc.deck".
QString TChooseDeckWin::DeckPathOf(const ThemeCatalog::Theme& theme) const {
  return decksFolder_ + "/" + FromStored(theme.id) + kDeckSuffix;
}

bool TChooseDeckWin::SelectTheme(const QString& caption) {
  // Only an item whose whole caption matches counts. Of several matching items, the first is
  // selected, which in turn draws its preview.
  const QList<QListWidgetItem*> found = list_->findItems(caption, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  list_->setCurrentItem(found.first());
  return true;
}

void TChooseDeckWin::ShowPreview() {
  const int row = list_->currentRow();
  // A row of -1 means no current item, and OK is disabled.
  if (row < 0 || row >= int(themes_.size())) {
    ok_->setEnabled(false);
    return;
  }
  const ThemeCatalog::Theme& theme = themes_[size_t(row)];
  const QString key = FromStored(theme.path);
  // Both outcomes are cached by theme path, so going back to a theme neither imports it again nor
  // retries a failed one.
  if (!previews_.contains(key) && !refusals_.contains(key)) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Deck deck;
    std::string error;
    if (ThemeImporter::Import(theme.path, kPreviewWidth, kPreviewHeight, deck, error)) {
      // The row has no outer gaps: 5 * 88 + 4 * 8 = 472 wide. The label centres it on its own
      // green background.
      QPixmap row(kPreviewCards * kPreviewWidth + (kPreviewCards - 1) * kPreviewGap, kPreviewHeight);
      row.fill(kPreviewBackground);
      QPainter painter(&row);
      for (int i = 0; i < kPreviewCards; ++i) {
        // A -1 entry takes the deck's back. Other entries are face indexes in the deck's order.
        const Card& card = kShownCards[i] < 0 ? deck.GetBack() : *deck.GetCard(kShownCards[i]);
        painter.drawImage(i * (kPreviewWidth + kPreviewGap), 0, ToImage(card.GetScaledBitmap()));
      }
      painter.end();
      previews_.insert(key, row);
    } else {
      // The importer's message is kept and shown in place of the preview.
      refusals_.insert(key, QString::fromLocal8Bit(error.c_str()));
    }
    QApplication::restoreOverrideCursor();
  }
  if (previews_.contains(key)) {
    preview_->setPixmap(previews_.value(key));
    ok_->setEnabled(true);
  } else {
    preview_->setText(tr("This theme cannot be used:\n\n%1").arg(refusals_.value(key)));
    ok_->setEnabled(false);
  }
}

void TChooseDeckWin::OkClick() {
  const int row = list_->currentRow();
  // The slot is public, so it checks again what the button's state otherwise ensures.
  if (row < 0 || row >= int(themes_.size()) || !ok_->isEnabled()) return;
  const ThemeCatalog::Theme& theme = themes_[size_t(row)];
  const QString path = DeckPathOf(theme);
  // An existing deck file is taken as it is, without importing the theme again.
  if (!QFileInfo(path).isFile()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Deck deck;
    std::string error;
    // Each failing step sets `made` to false with its own message, and the following steps are
    // skipped, so the first failure is the one reported.
    bool made = ThemeImporter::Import(theme.path, Deck::kLargestCardWidth, Deck::kLargestCardHeight, deck, error);
    if (made && !QDir().mkpath(decksFolder_)) {
      made = false;
      error = "cannot make the folder " + ToStored(decksFolder_);
    }
    if (made && !deck.Save(ToStored(path))) {
      made = false;
      error = "cannot write " + ToStored(path);
    }
    QApplication::restoreOverrideCursor();
    if (!made) {
      MessageHook::ShowMessage(this, QMessageBox::Warning, tr("Warning - Zel Solitaire"),
                               tr("The deck of %1 could not be made:\n\n%2")
                                   .arg(Caption(theme), QString::fromLocal8Bit(error.c_str())));
      // After a failure the dialog stays open so another theme can be chosen, and deckPath_ keeps
      // its earlier value.
      return;
    }
  }
  // deckPath_ is set before accept() so that Ask, or a runner, can read it once the dialog has
  // closed.
  deckPath_ = path;
  accept();
}
