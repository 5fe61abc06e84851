#include "TStatsWin.h"

#include "FormStorage.h"
#include "GameRegistry.h"
#include "SettingsStore.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kClientWidth = 316;
constexpr int kClientHeight = 180;
constexpr int kGameColumnWidth = 120;
constexpr int kSuccessColumnWidth = 65;
constexpr int kListTop = 4;
constexpr int kListWidth = 313;
constexpr int kListHeight = 141;

}  // namespace

TStatsWin::TStatsWin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("StatsWin");
  setWindowTitle(tr("Statistics - Zel Solitaire"));

  stats_ = new QTableWidget(int(model::Games().size()), kColumnCount, this);
  stats_->setObjectName("Stats");
  stats_->setHorizontalHeaderLabels({tr("Game"), tr("Played"), tr("Won"), tr("Success %")});
  stats_->verticalHeader()->hide();
  stats_->setShowGrid(true);
  stats_->setSelectionBehavior(QAbstractItemView::SelectRows);
  stats_->setSelectionMode(QAbstractItemView::SingleSelection);
  stats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  stats_->setSortingEnabled(false);
  stats_->horizontalHeader()->setSectionsClickable(false);
  stats_->horizontalHeader()->setHighlightSections(false);
  stats_->setFocusPolicy(Qt::NoFocus);
  stats_->setColumnWidth(kGameColumn, kGameColumnWidth);
  // "Success %" at least as wide as its caption in the desktop's font; "Played" and "Won"
  // share what is left of the list's width.
  const int captionWidth =
      stats_->horizontalHeader()->fontMetrics().horizontalAdvance(tr("Success %")) +
      2 * stats_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
  const int successWidth = std::max(kSuccessColumnWidth, captionWidth);
  stats_->setColumnWidth(kSuccessColumn, successWidth);
  const int frame = 2 * stats_->frameWidth();
  const int countWidth = (kListWidth - frame - kGameColumnWidth - successWidth) / 2;
  stats_->setColumnWidth(kPlayedColumn, countWidth);
  stats_->setColumnWidth(kWonColumn, countWidth);
  stats_->horizontalHeader()->setStretchLastSection(true);
  stats_->verticalHeader()->setDefaultSectionSize(stats_->fontMetrics().height() + 4);
  stats_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  stats_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list shows all six rows whatever the font: it (and the window) grow when needed.
  const int listHeight =
      std::max(kListHeight, stats_->horizontalHeader()->sizeHint().height() +
                                int(model::Games().size()) * stats_->verticalHeader()->defaultSectionSize() +
                                frame);
  stats_->setGeometry(0, kListTop, kListWidth, listHeight);
  const int extra = listHeight - kListHeight;
  setFixedSize(kClientWidth, kClientHeight + extra);
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  stats_->horizontalHeaderItem(kPlayedColumn)->setTextAlignment(right);
  stats_->horizontalHeaderItem(kWonColumn)->setTextAlignment(right);
  stats_->horizontalHeaderItem(kSuccessColumn)->setTextAlignment(right);

  auto* closeButton = new QPushButton(tr("Close"), this);
  closeButton->setObjectName("CloseButton");
  closeButton->setGeometry(124, 152 + extra, 75, 25);
  closeButton->setDefault(true);
  connect(closeButton, &QPushButton::clicked, this, &TStatsWin::CloseButtonClick);

  new FormStorage(this, "Forms/StatsWin");
}

QString TStatsWin::FormatRate(int64_t played, int64_t won, const QLocale& locale) {
  float rate = 0;
  if (played != 0) rate = float(double(won) * 100.0 / double(played));
  return locale.toString(double(rate), 'f', 2) + "%";
}

void TStatsWin::FillList() {
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  for (int row = 0; row < int(model::Games().size()); ++row) {
    int64_t played = 0;
    int64_t won = 0;
    SettingsStore store;
    const model::GameInfo& game = model::Games()[size_t(row)];
    if (store.OpenKey(game.StatsKey(), false)) {
      // Independent reads: a bad "Played" still lets "Won" be read.
      store.ReadInteger64("Played", played);
      store.ReadInteger64("Won", won);
      store.CloseKey();
    }
    const QString texts[kColumnCount] = {QString::fromUtf8(game.name),
                                         QString::number(played), QString::number(won),
                                         FormatRate(played, won, QLocale())};
    for (int column = 0; column < kColumnCount; ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (column != kGameColumn) item->setTextAlignment(right);
      stats_->setItem(row, column, item);
    }
  }
}

QString TStatsWin::GetCellText(int row, int column) const {
  const QTableWidgetItem* item = stats_->item(row, column);
  return item ? item->text() : QString();
}

int TStatsWin::GetRowCount() const { return stats_->rowCount(); }

void TStatsWin::showEvent(QShowEvent* event) {
  FillList();
  QDialog::showEvent(event);
}

void TStatsWin::CloseButtonClick() { accept(); }
