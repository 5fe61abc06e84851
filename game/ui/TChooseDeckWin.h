#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QString>

#include "ThemeCatalog.h"

class QLabel;
class QListWidget;
class QPushButton;

// "Choose a deck - Zel Solitaire": the card themes installed on the machine (ThemeCatalog),
// one a line as "NAME (KDE)", with a preview of a few cards of the selected one. OK makes the
// chosen theme's deck on its first use, DECKS/ID.deck (drawn at the largest card size a deck
// file holds, so every table size scales it down), and closes the window; GetDeckPath then
// names the deck for the main window to load. A deck made before is taken as it is.
//
// A theme that cannot be drawn shows what is wrong in place of the preview, and OK stays
// disabled; a deck that cannot be written is named in a warning ("Warning - Zel Solitaire")
// and the window stays open.
class TChooseDeckWin : public QDialog {
  Q_OBJECT

 public:
  // The preview's cards, each drawn at kPreviewWidth x kPreviewHeight, kPreviewGap apart.
  static constexpr int kPreviewWidth = 88;
  static constexpr int kPreviewHeight = 130;
  static constexpr int kPreviewGap = 8;
  static constexpr int kPreviewCards = 5;

  // `themes` as ThemeCatalog::Find gives them; decks are made in `decksFolder`.
  TChooseDeckWin(std::vector<ThemeCatalog::Theme> themes, QString decksFolder, QWidget* parent = nullptr);

  // The installed themes (ThemeCatalog::InstalledRoots of the user's data folder) and the
  // data folder's "decks" folder: ~/.local/share/ZelSoftware/ZelSolitaire/{cardsets,decks}.
  static QString GetUserDataFolder();
  // Asks modally over `parent` with the installed themes: the deck's path, or empty when the
  // user cancelled. While a runner is set (tests), the runner gets the shown window in place
  // of a modal loop.
  static QString Ask(QWidget* parent);
  using Runner = std::function<void(TChooseDeckWin& window)>;
  // Installs `runner`; an empty runner restores the modal loop.
  static void SetRunner(Runner runner);

  QListWidget* GetList() const { return list_; }
  QLabel* GetPreview() const { return preview_; }
  QPushButton* GetOkButton() const { return ok_; }
  const std::vector<ThemeCatalog::Theme>& GetThemes() const { return themes_; }
  // The deck of the last OK; empty before.
  const QString& GetDeckPath() const { return deckPath_; }
  // Where the deck of `theme` is kept.
  QString DeckPathOf(const ThemeCatalog::Theme& theme) const;

  // Selects the theme named `name` (as the list shows it, "NAME (KDE)"); false if none is.
  bool SelectTheme(const QString& caption);

 public slots:
  void OkClick();

 private:
  void ShowPreview();

  std::vector<ThemeCatalog::Theme> themes_;
  QString decksFolder_;
  QString deckPath_;
  QListWidget* list_;
  QLabel* preview_;
  QPushButton* ok_;
  // The previews drawn so far, by theme path, and the refusals met.
  QHash<QString, QPixmap> previews_;
  QHash<QString, QString> refusals_;
};
