/*
 * Builds the statistics dialog around a one-row-per-game table, a grid of details, a results chart
 * and two buttons, placed by hand from top to bottom so that each block starts below the height
 * the previous one actually took. showEvent calls FillList, which reads each game's counters
 * through SettingsStore into fresh table items and then reselects selectedGame_. Selecting a row,
 * by click or through SelectRow, reloads that game's DealHistory into the detail labels and the
 * chart. ResetButtonClick clears the counters through StatsStore and the history through
 * DealHistory, then refills everything.
 */
#include "TStatsWin.h"

#include "DealHistory.h"
#include "DealStatus.h"
#include "FormStorage.h"
#include "GameRegistry.h"
#include "MessageHook.h"
#include "SettingsStore.h"
#include "StatsStore.h"
#include "TResultsChart.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// The base client size; the constructor adds whatever the list, the details and the chart need
// beyond it.
constexpr int kClientWidth = 316;
constexpr int kClientHeight = 180;
constexpr int kGameColumnWidth = 120;
constexpr int kSuccessColumnWidth = 65;
constexpr int kListTop = 4;
constexpr int kListWidth = 313;
constexpr int kListHeight = 141;
// Below the list: the details of the selected game in two columns, the chart, the buttons.
constexpr int kSideMargin = 8;
constexpr int kGap = 6;
constexpr int kChartHeight = 96;
constexpr int kDetailsGap = 14;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr const char* kNoValue = "-";

}  // namespace

TStatsWin::TStatsWin(QWidget* parent, int selectedGame)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      selectedGame_(model::GameOfType(selectedGame) ? selectedGame : 0) {
  setObjectName("StatsWin");
  setWindowTitle(tr("Statistics - Zel Solitaire"));

  // The row count comes from the registry; FillList, SelectRow and ShowDetails index
  // model::Games() by row.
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
  stats_->setFocusPolicy(Qt::StrongFocus);
  stats_->setColumnWidth(kGameColumn, kGameColumnWidth);
  // "Success %" at least as wide as its caption in the desktop's font; "Played" and "Won"
  // share what is left of the list's width.
  const int captionWidth =
      stats_->horizontalHeader()->fontMetrics().horizontalAdvance(tr("Success %")) +
      2 * stats_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
  // A caption measuring more than kSuccessColumnWidth with its margins widens the column; a small
  // font leaves it at 65.
  const int successWidth = std::max(kSuccessColumnWidth, captionWidth);
  stats_->setColumnWidth(kSuccessColumn, successWidth);
  const int frame = 2 * stats_->frameWidth();
  // With a 1-pixel frame on each side and a 65-pixel Success column, this is (313 - 2 - 120 - 65)
  // / 2 = 63 for each count column. Integer division drops an odd pixel.
  const int countWidth = (kListWidth - frame - kGameColumnWidth - successWidth) / 2;
  stats_->setColumnWidth(kPlayedColumn, countWidth);
  stats_->setColumnWidth(kWonColumn, countWidth);
  // The last column takes whatever pixels the fixed widths leave over.
  stats_->horizontalHeader()->setStretchLastSection(true);
  // Rows are 4 pixels taller than a text line, whatever the font.
  stats_->verticalHeader()->setDefaultSectionSize(stats_->fontMetrics().height() + 4);
  stats_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  stats_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list shows all six rows whatever the font: it (and the window) grow when needed.
  const int listHeight =
      std::max(kListHeight, stats_->horizontalHeader()->sizeHint().height() +
                                int(model::Games().size()) * stats_->verticalHeader()->defaultSectionSize() +
                                frame);
  // With a 20-pixel header, six 20-pixel rows and a 2-pixel frame, the sum is 142, so the list
  // grows to 142 pixels instead of 141.
  stats_->setGeometry(0, kListTop, kListWidth, listHeight);

  // The details of the selected game: captions and values in two columns.
  auto* detailsBox = new QWidget(this);
  auto* grid = new QGridLayout(detailsBox);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(kGap);
  grid->setVerticalSpacing(2);
  const QString captions[kDetailCount] = {tr("Current streak:"), tr("Longest streak:"),
                                          tr("Best time:"), tr("Average time:"),
                                          tr("Fewest moves:")};
  for (int d = 0; d < kDetailCount; ++d) {
    auto* caption = new QLabel(captions[d], detailsBox);
    details_[size_t(d)] = new QLabel(kNoValue, detailsBox);
    details_[size_t(d)]->setObjectName(QStringLiteral("Detail%1").arg(d));
    details_[size_t(d)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reachable with Tab, and read by a screen reader together with its caption.
    details_[size_t(d)]->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    details_[size_t(d)]->setFocusPolicy(Qt::TabFocus);
    detailCaptions_[size_t(d)] = captions[d];
    // Streaks on the left, times and moves on the right.
    const int column = d < kBestTime ? 0 : 3;
    const int row = d < kBestTime ? d : d - kBestTime;
    grid->addWidget(caption, row, column);
    grid->addWidget(details_[size_t(d)], row, column + 1);
  }
  // An empty column keeps the streaks' values apart from the times' captions.
  grid->setColumnMinimumWidth(2, kDetailsGap);
  // Only the value columns stretch, so the captions keep their natural width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  const int detailsTop = kListTop + listHeight + kGap;
  // Measured after every label is in the grid; the chart's top depends on it.
  const int detailsHeight = detailsBox->sizeHint().height();
  detailsBox->setGeometry(kSideMargin, detailsTop, kListWidth - 2 * kSideMargin, detailsHeight);

  chart_ = new TResultsChart(this);
  const int chartTop = detailsTop + detailsHeight + kGap;
  chart_->setGeometry(kSideMargin, chartTop, kListWidth - 2 * kSideMargin,
                      std::max(kChartHeight, 4 * fontMetrics().height()));
  const int buttonsTop = chart_->geometry().bottom() + 1 + kGap;
  // extra is how far the content reaches below the base height. With buttonsTop 309, it is 309 +
  // 25 + 3 - 180 = 157, making the window 316 by 337.
  const int extra = buttonsTop + kButtonHeight + 3 - kClientHeight;
  setFixedSize(kClientWidth, kClientHeight + extra);
  connect(stats_, &QTableWidget::currentCellChanged, this,
          [this](int row) { if (row >= 0) SelectRow(row); });
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  // The header items exist because setHorizontalHeaderLabels created them.
  stats_->horizontalHeaderItem(kPlayedColumn)->setTextAlignment(right);
  stats_->horizontalHeaderItem(kWonColumn)->setTextAlignment(right);
  stats_->horizontalHeaderItem(kSuccessColumn)->setTextAlignment(right);

  auto* closeButton = new QPushButton(tr("Close"), this);
  closeButton->setObjectName("CloseButton");
  closeButton->setGeometry(kListWidth - kSideMargin - kButtonWidth, buttonsTop, kButtonWidth,
                           kButtonHeight);
  // Close is the default button and Reset is not an auto-default, so Enter closes the dialog and
  // never starts a reset.
  closeButton->setDefault(true);
  connect(closeButton, &QPushButton::clicked, this, &TStatsWin::CloseButtonClick);
  resetButton_ = new QPushButton(tr("&Reset..."), this);
  resetButton_->setObjectName("ResetButton");
  resetButton_->setGeometry(kSideMargin, buttonsTop, kButtonWidth, kButtonHeight);
  resetButton_->setAutoDefault(false);
  connect(resetButton_, &QPushButton::clicked, this, &TStatsWin::ResetButtonClick);

  new FormStorage(this, "Forms/StatsWin");
}

// For 3 played and 2 won, the rate is 66.666… and shows as "66.67%", or "66,67%" in a locale with
// a decimal comma.
QString TStatsWin::FormatRate(int64_t played, int64_t won, const QLocale& locale) {
  float rate = 0;
  // A played count of 0 keeps the rate at 0 and avoids dividing by zero.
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
    // When the game's key cannot be opened, both counts stay 0 and the row shows "0", "0",
    // "0.00%".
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
      // Without ItemIsEditable, cells can be selected but never edited.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (column != kGameColumn) item->setTextAlignment(right);
      stats_->setItem(row, column, item);
    }
  }
  // SelectRow always runs ShowDetails, so the details and the chart are refreshed even when the
  // row is unchanged.
  SelectRow(selectedGame_);
}

int TStatsWin::GetSelectedRow() const { return selectedGame_; }

void TStatsWin::SelectRow(int row) {
  // Out-of-range rows, including -1, leave the selection and the details as they were.
  if (row < 0 || row >= GetRowCount()) return;
  selectedGame_ = row;
  // Selecting the row fires currentCellChanged, which calls SelectRow again. The check lets that
  // inner call find the row already current and not select it a second time.
  if (stats_->currentRow() != row) stats_->selectRow(row);
  ShowDetails();
}

void TStatsWin::ShowDetails() {
  const model::GameInfo& game = model::Games()[size_t(selectedGame_)];
  // The same records feed both the summary and the chart.
  const std::vector<DealHistory::Record> records = DealHistory::Read(game.name);
  const DealHistory::Summary summary = DealHistory::Summarise(records);
  // A missing time shows as "-".
  const auto time = [](const std::optional<uint64_t>& ms) {
    return ms ? QString::fromStdString(DealStatus::FormatClock(*ms)) : QString(kNoValue);
  };
  details_[kCurrentStreak]->setText(QString::number(summary.currentStreak));
  details_[kLongestStreak]->setText(QString::number(summary.longestStreak));
  details_[kBestTime]->setText(time(summary.bestMs));
  details_[kAverageTime]->setText(time(summary.averageMs));
  details_[kFewestMoves]->setText(summary.fewestMoves ? QString::number(*summary.fewestMoves)
                                                      : QString(kNoValue));
  for (int d = 0; d < kDetailCount; ++d)
    details_[size_t(d)]->setAccessibleName(detailCaptions_[size_t(d)] + ' ' + details_[size_t(d)]->text());
  chart_->SetRecords(records);
  resetButton_->setToolTip(tr("Reset the statistics of %1").arg(QString::fromUtf8(game.name)));
}

QString TStatsWin::GetDetailText(Detail detail) const { return details_.at(size_t(detail))->text(); }

void TStatsWin::ResetButtonClick() {
  const model::GameInfo& game = model::Games()[size_t(selectedGame_)];
  const QString name = QString::fromUtf8(game.name);
  // Any answer but Yes, including closing the box, returns with nothing changed.
  if (MessageHook::ShowMessage(this, QMessageBox::Question, tr("Statistics - Zel Solitaire"),
                               tr("Reset the statistics of %1?\n\nIts deals played and won, "
                                  "its streaks, times and chart start again from nothing.")
                                   .arg(name),
                               QMessageBox::No | QMessageBox::Yes) != QMessageBox::Yes)
    return;
  StatsStore::ResetStats(game.StatsKey());
  DealHistory::Reset(game.name);
  // Rereads the zeroed counters and, through SelectRow, the now empty history for the details and
  // the chart.
  FillList();
}

QString TStatsWin::GetCellText(int row, int column) const {
  const QTableWidgetItem* item = stats_->item(row, column);
  // Before the first FillList the cells hold no items, and the result is an empty string.
  return item ? item->text() : QString();
}

int TStatsWin::GetRowCount() const { return stats_->rowCount(); }

void TStatsWin::showEvent(QShowEvent* event) {
  // Filling before the base handler makes the data current at each opening.
  FillList();
  QDialog::showEvent(event);
}

// Closes the dialog with the Accepted result.
void TStatsWin::CloseButtonClick() { accept(); }
