/*
 * Builds the About dialog's labels and OK button once. Each time the dialog is shown, it fills in
 * the version line and centres the dialog. A click on the link opens the wish-list page in the
 * default browser.
 */
#include "TAboutWin.h"

#include "Links.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

TAboutWin::TAboutWin(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About - Zel Solitaire"));
  auto* layout = new QVBoxLayout(this);
  // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->setSpacing(10);

  version_ = new QLabel(this);
  QFont big = version_->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  version_->setFont(big);
  version_->setAlignment(Qt::AlignCenter);
  layout->addWidget(version_);

  auto* copyright = new QLabel(tr("Part of Zel Solitaire by ZelSoftware."), this);
  copyright->setAlignment(Qt::AlignCenter);
  layout->addWidget(copyright);

  auto* invitation = new QLabel(
      tr("Zel Solitaire and its Deck Editor are free.\n"
         "If you enjoy making decks with it, you can thank the maker\n"
         "with a present from the wish list:"),
      this);
  invitation->setAlignment(Qt::AlignCenter);
  layout->addWidget(invitation);

  auto* link = new QLabel(QString("<a href=\"%1\">%1</a>").arg(Links::kWishList), this);
  link->setObjectName("WishListLink");
  link->setAlignment(Qt::AlignCenter);
  link->setCursor(Qt::PointingHandCursor);
  // The label does not open links by itself; linkActivated is routed to WishListClick.
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(link, &QLabel::linkActivated, this, [this] { WishListClick(); });
  layout->addWidget(link);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

// Empty until the dialog has first been shown, since showEvent sets this text.
QString TAboutWin::GetVersionLine() const { return version_->text(); }

void TAboutWin::showEvent(QShowEvent* event) {
  version_->setText(tr("Deck Editor v%1.%2").arg(kMajorVersion).arg(kMinorVersion));
  // The size is settled before centring, so the centre uses the final width and height.
  adjustSize();
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Centred on the available area of the dialog's screen; without a screen the dialog stays
    // where it was.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

void TAboutWin::WishListClick() { QDesktopServices::openUrl(QUrl(Links::kWishList)); }
