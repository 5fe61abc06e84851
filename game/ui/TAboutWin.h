#pragma once

#include <QDialog>

class QLabel;

// The About window: program name and version, the invitation to support the author, and the
// credits of the default deck, with two links opened by the desktop. Created once at start,
// hidden by OK and shown again on request.
class TAboutWin : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMajorVersion = 1;
  static constexpr int kMinorVersion = 3;
  static constexpr int kClientWidth = 363;
  static constexpr int kClientHeight = 229;

  explicit TAboutWin(QWidget* parent = nullptr);

  // The first line of the version label after the window was shown: "Zel Solitaire v1.3".
  QString GetInfoText() const;

  // Replaces the first two "%d" of `text` by the major and minor version; a text without
  // placeholders comes back unchanged.
  static QString FormatVersion(const QString& text);

 public slots:
  void OkClick();
  void WishListClick();
  void FernhollowClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* info_;
};
