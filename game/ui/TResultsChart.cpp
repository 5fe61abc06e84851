/*
 * Draws a bar chart of deal records. SetRecords keeps only the newest kMaxBars records and their
 * longest time, then schedules a repaint. paintEvent fills a framed plot area under a one-line
 * caption and asks BarRect for each bar, scaled against that longest time. PlotArea is shared by
 * both, so the bars and the frame agree at any widget size.
 */
#include "TResultsChart.h"

#include "DealStatus.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kMargin = 3;
constexpr int kBarGap = 1;
constexpr int kMinBarHeight = 3;
constexpr QRgb kPlotColour = 0xFFFFFF;
constexpr QRgb kAxisColour = 0x808080;
}  // namespace

TResultsChart::TResultsChart(QWidget* parent) : QWidget(parent) {
  setObjectName("ResultsChart");
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TResultsChart::SetRecords(const std::vector<DealHistory::Record>& records) {
  // With 70 records, first is 20 and records 20 to 69 are kept; with 30 records, first is 0 and
  // all are kept.
  const size_t first = records.size() > size_t(kMaxBars) ? records.size() - kMaxBars : 0;
  shown_.assign(records.begin() + std::ptrdiff_t(first), records.end());
  longestMs_ = 0;
  for (const DealHistory::Record& r : shown_) longestMs_ = std::max(longestMs_, r.ms);
  setToolTip(shown_.empty() ? QString()
                            : tr("The last %1 deals: green won, red lost; the height is the time.")
                                  .arg(shown_.size()));
  update();
}

QRect TResultsChart::PlotArea() const {
  const int top = fontMetrics().height() + kMargin;
  return QRect(kMargin, top, width() - 2 * kMargin, height() - top - kMargin);
}

QRect TResultsChart::BarRect(int index) const {
  // The slots share the plot's width (inside its frame) evenly.
  const QRect plot = PlotArea().adjusted(1, 1, -1, -1);
  // Each slot edge is computed from its index rather than from a fixed slot width, so rounding
  // leftovers spread across the row. With a 310-pixel plot, slots 0 to 3 are 6 pixels wide and
  // slot 4 runs from 24 to 31.
  const int left = plot.left() + index * plot.width() / kMaxBars;
  const int right = plot.left() + (index + 1) * plot.width() / kMaxBars;
  const uint64_t ms = shown_.at(size_t(index)).ms;
  const int full = plot.height() - 1;
  // The product is taken in 64 bits. With full 90, ms 30000 and longestMs_ 60000, the height is
  // 45; when every time is 0, each bar is full height.
  int height = longestMs_ ? int(uint64_t(full) * ms / longestMs_) : full;
  // Very short deals still get a visible stub of kMinBarHeight pixels.
  height = std::clamp(height, kMinBarHeight, full);
  return QRect(left + kBarGap, plot.bottom() - height + 1, std::max(1, right - left - kBarGap),
               height);
}

void TResultsChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect plot = PlotArea();
  painter.fillRect(plot, QColor(kPlotColour));
  painter.setPen(QColor(kAxisColour));
  painter.drawRect(plot.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::WindowText));
  const QRect caption(kMargin, 0, width() - 2 * kMargin, plot.top());
  // With no records, only the message is drawn: no caption and no bars.
  if (shown_.empty()) {
    painter.drawText(plot, Qt::AlignCenter, tr("No finished deals yet"));
    return;
  }
  painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, tr("Last %1 deals").arg(shown_.size()));
  painter.drawText(caption, Qt::AlignRight | Qt::AlignVCenter,
                   tr("longest %1").arg(QString::fromStdString(DealStatus::FormatClock(longestMs_))));
  for (int i = 0; i < int(shown_.size()); ++i) {
    const QRect bar = BarRect(i);
    const bool won = shown_[size_t(i)].won;
    painter.fillRect(bar, QColor(won ? kWonColour : kLostColour));
    // Lost deals carry a hatch too, so that the two differ without colour.
    if (!won) painter.fillRect(bar, QBrush(QColor(kPlotColour), Qt::BDiagPattern));
  }
}
