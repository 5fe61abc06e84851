#pragma once

#include <QAbstractButton>
#include <QImage>

// One entry of the card list: a toggle button showing a record's 88 x 130 thumbnail with
// the record's caption in white beneath it, on the list's grey ground. The caption is the
// button's text.
class CardListButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kWidth = 95;
  static constexpr int kThumbnailTop = 3;
  static constexpr int kCaptionHeight = 18;
  // Thumbnail, its margins and the caption line.
  static constexpr int kHeight = 136 + kCaptionHeight;

  CardListButton(int record, const QString& caption, QWidget* parent = nullptr);

  int GetRecord() const { return record_; }
  // The thumbnail is copied.
  void SetThumbnail(const QImage& thumbnail);
  const QImage& GetThumbnail() const { return thumbnail_; }

  QSize sizeHint() const override { return QSize(kWidth, kHeight); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int record_;
  QImage thumbnail_;
};
