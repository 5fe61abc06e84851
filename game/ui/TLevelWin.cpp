#include "TLevelWin.h"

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

TLevelWin::TLevelWin(const QString& caption, const std::vector<Choice>& choices,
                     QSize clientSize, bool closeBox, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | (closeBox ? Qt::WindowCloseButtonHint : Qt::Widget)) {
  setWindowTitle(caption);
  setModal(true);

  group_ = new QGroupBox(tr("Difficulty level"), this);
  group_->setObjectName("Level");
  auto* radioLayout = new QVBoxLayout(group_);
  for (const Choice& choice : choices) {
    auto* radio = new QRadioButton(choice.caption, group_);
    radio->setObjectName(choice.name);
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

  const QSize hint = sizeHint();
  setFixedSize(std::max(clientSize.width(), hint.width()),
               std::max(clientSize.height(), hint.height()));
}

QRadioButton* TLevelWin::GetRadio(int level) const {
  if (level < 0 || level >= GetChoiceCount()) return nullptr;
  return radios_[size_t(level)];
}

void TLevelWin::SetRunner(Runner runner) { CurrentRunner() = std::move(runner); }

int TLevelWin::Run(int preset) {
  SetLevel(preset);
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
  if (QRadioButton* radio = GetRadio(level_)) radio->setChecked(true);
  ok_->setFocus();
}

void TLevelWin::OkClick() {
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
