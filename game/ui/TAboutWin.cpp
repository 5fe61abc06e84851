/*
 * Builds the About dialog in code: a raised panel with the bold version line and an invitation, a
 * Credits group, and an OK button. OK only hides the dialog, so the same instance can be shown
 * again. The two link captions are plain labels made clickable by an event filter that calls the
 * dialog's slots, and these open fixed addresses through the desktop. The version numbers go into
 * the translated text when the dialog is shown. The width is fixed, and the height grows with what
 * the layout needs.
 */
#include "TAboutWin.h"

#include "Links.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// A label that looks and acts like a link: blue, underlined, the hand cursor.
QLabel* MakeLinkLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet("QLabel { color: blue; text-decoration: underline; }");
  label->setCursor(Qt::PointingHandCursor);
  // Reached with Tab and opened with Space or Return, like a button.
  label->setFocusPolicy(Qt::StrongFocus);
  // The accessible name repeats the caption and the description says "Link", so assistive tools
  // get both the caption and the label's purpose.
  label->setAccessibleName(text);
  label->setAccessibleDescription(QObject::tr("Link"));
  return label;
}

// Calls `onClick` when the label is clicked with the left button, or Space or Return is
// pressed while it has the focus.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick)
      : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  // A mouse button release on the label counts as a click. Returning true consumes the event so
  // the label does not handle it further.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      onClick_();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Key_Return is the main keyboard's key and Key_Enter the keypad's, and both are accepted.
      // Other keys go on to the default handling, so Tab still moves the focus away.
      if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        onClick_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

TAboutWin::TAboutWin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("AboutWin");
  setWindowTitle(tr("About - Zel Solitaire"));

  // The window keeps its designed width; its height follows the fonts of the desktop.
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  // The two %d markers stay in the label until showEvent replaces them through FormatVersion. tr()
  // sees the text with its markers, so a translation must keep them.
  info_ = new QLabel(tr("Zel Solitaire v%d.%d\n"
                        "Copyright \u00A9 the Zel Solitaire developers"),
                     panel);
  info_->setObjectName("Info");
  QFont bold = info_->font();
  bold.setBold(true);
  info_->setFont(bold);
  auto* invitation = new QLabel(tr("If you like this game and want to show your support, you can "
                                   "order me something from my Zel Store Wishlist clicking here:"),
                                panel);
  invitation->setWordWrap(true);
  QLabel* wishList = MakeLinkLabel(tr("Zel' Wish-List"), panel);
  wishList->setObjectName("WishList");
  // The filter is parented to the label and deleted with it. The label belongs to the dialog, so
  // the captured `this` outlives every call of the lambda.
  wishList->installEventFilter(new ClickFilter(wishList, [this] { WishListClick(); }));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(10, 6, 10, 6);
  panelLayout->addWidget(info_);
  panelLayout->addWidget(invitation);
  panelLayout->addWidget(wishList, 0, Qt::AlignHCenter);

  auto* credits = new QGroupBox(tr("Credits"), this);
  credits->setObjectName("Credits");
  // Only the caption is bold: the children get their weight back.
  credits->setStyleSheet("QGroupBox#Credits { font-weight: bold; } "
                         "QGroupBox#Credits QLabel { font-weight: normal; }");
  // The default deck is drawn by this project's own tool (tools/).
  auto* creditText = new QLabel(tr("The Fernhollow deck contains pictures by the Zel Solitaire "
                                   "developers, used with the permission of the author.\n\n"
                                   "You can find his complete artwork at"),
                                credits);
  creditText->setWordWrap(true);
  QLabel* fernhollow = MakeLinkLabel(tr("Fernhollow Graphics"), credits);
  fernhollow->setObjectName("Fernhollow");
  fernhollow->installEventFilter(new ClickFilter(fernhollow, [this] { FernhollowClick(); }));
  auto* creditsLayout = new QVBoxLayout(credits);
  creditsLayout->setContentsMargins(8, 4, 8, 6);
  creditsLayout->addWidget(creditText);
  creditsLayout->addWidget(fernhollow, 0, Qt::AlignHCenter);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("Ok");
  ok->setFixedWidth(85);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TAboutWin::OkClick);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 8, 4, 4);
  layout->addWidget(panel);
  layout->addWidget(credits);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // heightForWidth gives the height the layout needs at the fixed width, with the wrapped labels.
  // If larger fonts need 260 pixels, the dialog is 260 high; otherwise it stays at 229. A -1
  // answer (no height-for-width) also leaves 229.
  setFixedWidth(kClientWidth);
  setFixedHeight(std::max(kClientHeight, layout->heightForWidth(kClientWidth)));
}

// Replaces markers left to right, and each search starts after the number just inserted. Example:
// "v%d.%d" finds a marker at 1 and becomes "v1.%d" with from = 2; the next marker is at 3, which
// gives "v1.3". The loop stops early when a marker is missing, and markers after the second stay
// as they are.
QString TAboutWin::FormatVersion(const QString& text) {
  QString result = text;
  const int versions[] = {kMajorVersion, kMinorVersion};
  int from = 0;
  for (int version : versions) {
    const int at = result.indexOf("%d", from);
    if (at < 0) break;
    const QString number = QString::number(version);
    result.replace(at, 2, number);
    from = at + number.size();
  }
  return result;
}

QString TAboutWin::GetInfoText() const { return info_->text().section('\n', 0, 0); }

void TAboutWin::showEvent(QShowEvent* event) {
  // Once the markers are replaced, later shows find none and leave the text unchanged.
  info_->setText(FormatVersion(info_->text()));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred in the primary screen's available area. Without a screen the dialog keeps its
    // position.
    move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

// Hiding rather than destroying keeps the dialog and its formatted text for the next request.
void TAboutWin::OkClick() { hide(); }

void TAboutWin::WishListClick() { QDesktopServices::openUrl(QUrl(Links::kWishList)); }

void TAboutWin::FernhollowClick() { QDesktopServices::openUrl(QUrl(Links::kDeckArtist)); }
