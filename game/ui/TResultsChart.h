#pragma once

#include <vector>

#include <QWidget>

#include "DealHistory.h"

// The statistics window's chart of a game's last deals (at most kMaxBars, the oldest on the
// left): one bar per deal, as high as its time against the longest time shown, green for a
// won deal and red with a hatch for a lost one; the longest time is written at the top.
// Drawn with QPainter at any size.
class TResultsChart : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxBars = 50;
  static constexpr QRgb kWonColour = 0x2E9E44;
  static constexpr QRgb kLostColour = 0xC8372D;

  explicit TResultsChart(QWidget* parent = nullptr);

  // The game's records, the oldest first; the chart keeps the last kMaxBars.
  void SetRecords(const std::vector<DealHistory::Record>& records);
  const std::vector<DealHistory::Record>& GetShown() const { return shown_; }
  // The rectangle of bar `index` (0 the oldest shown), in widget pixels.
  QRect BarRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect PlotArea() const;

  std::vector<DealHistory::Record> shown_;
  uint64_t longestMs_ = 0;
};
