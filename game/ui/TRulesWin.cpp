/*
 * Implements a non-modal rules dialog: a bold game-name label and a read-only text view in
 * fixed-position group boxes, plus a Dismiss button that only hides the dialog. ShowRules picks
 * the file through RulesPath, which prefers a translated copy, reads the whole file, decodes it
 * with DecodeText, then shows and activates the window. A FormStorage is created with the dialog
 * and the key "Forms/RulesWin".
 */
#include "TRulesWin.h"

#include "FormStorage.h"
#include "MessageHook.h"
#include "Translations.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace {

constexpr int kGameFontPixels = 13;

// The rules files are plain 8-bit text: UTF-8 when they are valid UTF-8, else Latin-1.
QString DecodeText(const QByteArray& bytes) {
  // Stateless means this decode call starts fresh. hasError then reports any invalid sequence
  // anywhere in the bytes, so one bad byte sends the whole file to Latin-1, where every byte maps
  // to one character and decoding cannot fail.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return text;
}

}  // namespace

TRulesWin::TRulesWin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("RulesWin");
  setWindowTitle(tr("Rules - ZelSolitaire"));
  setFixedSize(kClientWidth, kClientHeight);
  setModal(false);

  auto* gameBox = new QGroupBox(tr("Game"), this);
  gameBox->setGeometry(4, 4, 477, 45);
  game_ = new QLabel(tr("Game"), gameBox);
  game_->setObjectName("Game");
  QFont font = game_->font();
  font.setBold(true);
  font.setPixelSize(kGameFontPixels);
  game_->setFont(font);
  game_->setAlignment(Qt::AlignCenter);
  auto* gameLayout = new QVBoxLayout(gameBox);
  gameLayout->setContentsMargins(2, 0, 2, 2);
  gameLayout->addWidget(game_);

  auto* rulesBox = new QGroupBox(tr("Rules"), this);
  rulesBox->setGeometry(4, 52, 477, 265);
  rules_ = new QPlainTextEdit(rulesBox);
  rules_->setObjectName("Rules");
  // The group's title is no label a screen reader finds: the text carries it as its name.
  rules_->setAccessibleName(rulesBox->title());
  auto* rulesLayout = new QVBoxLayout(rulesBox);
  rulesLayout->setContentsMargins(8, 2, 8, 4);
  rulesLayout->addWidget(rules_);
  rules_->setReadOnly(true);
  rules_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* dismiss = new QPushButton(tr("Dismiss"), this);
  dismiss->setObjectName("Dismiss");
  dismiss->setGeometry(212, 324, 75, 25);
  connect(dismiss, &QPushButton::clicked, this, &TRulesWin::DismissClick);

  new FormStorage(this, "Forms/RulesWin");
}

QString TRulesWin::RulesPath(const QString& gameName) {
  const QString language = Translations::Language();
  // With no language set, the translated lookup is skipped entirely. A translated path is used
  // only when it names an existing regular file; otherwise the untranslated path is returned
  // unchecked.
  if (!language.isEmpty()) {
    const QString translated = "Rules/" + language + "/" + gameName + ".txt";
    if (QFileInfo(translated).isFile()) return translated;
  }
  return "Rules/" + gameName + ".txt";
}

bool TRulesWin::ShowRules(const QString& gameName) {
  // The label changes before the file is tried, so it already shows the new name when the open
  // fails.
  game_->setText(gameName);
  const QString path = RulesPath(gameName);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The box is owned by the dialog's parent; on a first request this dialog is still hidden.
    MessageHook::ShowMessage(parentWidget(), QMessageBox::Critical, tr("Error - Zel Solitaire"),
                             tr("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return false;
  }
  // The whole file is read into memory and replaces any earlier text.
  rules_->setPlainText(DecodeText(file.readAll()));
  show();
  raise();
  // raise alone brings an already open window forward; activateWindow also gives it keyboard
  // focus.
  activateWindow();
  return true;
}

QString TRulesWin::GetGameText() const { return game_->text(); }
QString TRulesWin::GetRulesText() const { return rules_->toPlainText(); }

void TRulesWin::DismissClick() { hide(); }
