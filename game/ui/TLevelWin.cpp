/*
 * Builds a level dialog from a game's registry entry: one radio button per listed level, a centred
 * default OK button, and a fixed size no smaller than the registry's. Run stores the preset in
 * level_, and showEvent turns it into the checked button. Only OkClick reads the buttons back into
 * level_, so a dialog closed any other way returns the preset. One static runner, set by
 * SetRunner, replaces the modal loop for every level dialog.
 */
#include "TLevelWin.h"

#include "GameRegistry.h"

#include <algorithm>
#include <utility>

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

TLevelWin::Runner& CurrentRunner() {
  static TLevelWin::Runner runner;
  return runner;
}

}  // namespace

// Without levelCloseBox the flags get Qt::Widget, whose value is zero, so no close button hint is
// added.
TLevelWin::TLevelWin(const model::GameInfo& game, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint |
                          (game.levelCloseBox ? Qt::WindowCloseButtonHint : Qt::Widget)) {
  // With no levelTitle the game's name is the title. Both are translated in this class's context.
  setWindowTitle(tr(game.levelTitle ? game.levelTitle : game.name));
  // Spaces are dropped: a game named "Monte Carlo" gives "MonteCarloLevelWin".
  setObjectName(QString::fromUtf8(game.name).remove(' ') + "LevelWin");
  setModal(true);

  group_ = new QGroupBox(tr("Difficulty level"), this);
  group_->setObjectName("Level");
  auto* radioLayout = new QVBoxLayout(group_);
  for (const model::LevelChoice& choice : game.levels) {
    auto* radio = new QRadioButton(tr(choice.text), group_);
    radio->setObjectName(choice.objectName);
    radioLayout->addWidget(radio);
    radios_.push_back(radio);
  }
  if (!radios_.empty()) radios_.front()->setChecked(true);

  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName("Ok");
  ok_->setDefault(true);
  ok_->setAutoDefault(true);
  connect(ok_, &QPushButton::clicked, this, &TLevelWin::OkClick);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(ok_);
  buttonRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group_);
  layout->addLayout(buttonRow);

  // Each side takes the larger of the registry's size and the layout's hint. Example: a registry
  // size of 266 x 113 and a hint of 240 x 130 give 266 x 130.
  const QSize hint = sizeHint();
  setFixedSize(std::max(game.levelDialogWidth, hint.width()),
               std::max(game.levelDialogHeight, hint.height()));
}

int TLevelWin::Ask(QWidget* parent, const model::GameInfo& game, int preset) {
  TLevelWin dialog(game, parent);
  return dialog.Run(preset);
}

QRadioButton* TLevelWin::GetRadio(int level) const {
  if (level < 0 || level >= GetChoiceCount()) return nullptr;
  return radios_[size_t(level)];
}

void TLevelWin::SetRunner(Runner runner) { CurrentRunner() = std::move(runner); }

int TLevelWin::Run(int preset) {
  SetLevel(preset);
  // With a runner the dialog is shown, handed over and hidden again, whatever the runner did with
  // it.
  if (const Runner& runner = CurrentRunner()) {
    show();
    runner(*this);
    hide();
  } else {
    exec();
  }
  return GetLevel();
}

void TLevelWin::showEvent(QShowEvent* event) {
  FormShow();
  // Centred on the window that asks, or on the screen when that window is not shown.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (owner && owner->isVisible()) {
    move(owner->frameGeometry().center() - rect().center());
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

void TLevelWin::FormShow() {
  // A preset with no button changes nothing, so the first button checked at creation stays
  // checked.
  if (QRadioButton* radio = GetRadio(level_)) radio->setChecked(true);
  ok_->setFocus();
}

void TLevelWin::OkClick() {
  // Starts from the last level when no button is checked. With no buttons this is -1, which max()
  // turns into 0.
  int chosen = GetChoiceCount() - 1;
  for (int i = 0; i < GetChoiceCount(); ++i) {
    if (radios_[size_t(i)]->isChecked()) {
      chosen = i;
      break;
    }
  }
  level_ = std::max(chosen, 0);
  accept();
}
