#pragma once

#include <array>
#include <vector>
#include <cstdint>
#include <memory>

#include "ZelUpdate.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

class CardGame;
class Deck;
class FormStorage;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class PlayHelper;
class RecentFiles;
class TAboutWin;
class TMsgWin;
class TRulesWin;
class TableWidget;

// The game program's main window and controller. It owns the deck, the table (its central
// widget), the current game and the wait window; keeps the player's settings (game type, card
// size, deck path) in the settings store; builds the menus and the two-panel status bar;
// switches games and card sizes; loads decks; opens the statistics, rules and About windows
// and the maker's web pages; and drives the update check.
//
// Construction makes `dataFolder` the working directory (the deck and rules paths are relative
// to it), reads the settings, loads and scales the deck with the wait window shown, creates
// the table and starts the automatic update check. The first show creates and deals the game
// (a game that asks its level first does so once the window is on the screen, so that the
// question appears over it); 100 ms after the deal the About window opens if this is the
// first start. Closing writes the settings.
//
// With the environment variable ZEL_TRACE_STARTUP set, the window writes
// "ZEL_FIRST_DEAL_PAINTED <seconds since the epoch>" to stderr once the first dealt table has
// been painted (for measuring the start-up time).
class TMainWin : public QMainWindow {
  Q_OBJECT

 public:
  struct CardSize {
    int width;
    int height;
    const char* caption;
  };
  // Index = menu tag = stored "CardSize".
  static constexpr std::array<CardSize, 8> kCardSizes = {{{88, 130, "88 x 130"},
                                                          {101, 150, "101 x 150"},
                                                          {114, 169, "114 x 169"},
                                                          {128, 189, "128 x 189"},
                                                          {141, 208, "141 x 208"},
                                                          {154, 228, "154 x 228"},
                                                          {176, 260, "176 x 260"},
                                                          {68, 100, "70 x 103"}}};
  // The order of the items in "Cards size": "70 x 103" first.
  static constexpr std::array<int, 8> kCardSizeMenuOrder = {7, 0, 1, 2, 3, 4, 5, 6};
  static constexpr int kDefaultCardSize = 0;
  static constexpr int kDefaultGameType = 0;
  static constexpr char kDefaultDeckPath[] = "Decks/Fernhollow.deck";
  // The table's area before the first deal sizes it (the designed client area less the
  // status bar).
  static constexpr int kDesignTableWidth = 673;
  static constexpr int kDesignTableHeight = 448 - 19;
  static constexpr int kStartTimerMs = 100;
  // A game that asks its level before the deal waits for the window to be on the screen, in
  // steps of this many milliseconds, and asks anyway after kExposeWaitSteps steps.
  static constexpr int kExposeWaitStepMs = 20;
  static constexpr int kExposeWaitSteps = 100;
  // How long the cards keep a size before the default deck is drawn at it.
  static constexpr int kSharpenDelayMs = 150;

  // `dataFolder` becomes the working directory. The About and Rules windows are created by
  // the program's entry afterwards and handed over with SetAboutWin / SetRulesWin.
  explicit TMainWin(const QString& dataFolder, QWidget* parent = nullptr);
  ~TMainWin() override;

  void SetAboutWin(TAboutWin* aboutWin) { aboutWin_ = aboutWin; }
  void SetRulesWin(TRulesWin* rulesWin) { rulesWin_ = rulesWin; }

  // Sets the text of the second status panel.
  void ShowStatus(const QString& text);

  // Loads a deck for "Open deck..." and the recent list. On success the deck's pictures are
  // scaled to the card size and `path` becomes the deck path. A deck that cannot be loaded
  // leaves the previous deck and deck path as they were, and shows nothing. Either way the
  // wait window is hidden afterwards, the table is shown again and `path` goes to the front
  // of the recent list. Returns whether the deck was loaded.
  bool LoadDeck(const QString& path);

  // ---- State, for the program's own checks and for tests ----
  CardGame* GetGame() const { return game_.get(); }
  Deck& GetDeck() const { return *deck_; }
  TableWidget* GetTableWidget() const { return table_; }
  int GetCardWidth() const { return cardWidth_; }
  int GetCardHeight() const { return cardHeight_; }
  int GetGameType() const { return gameType_; }
  const QString& GetDeckPath() const { return deckPath_; }
  QString GetStatusGame() const;
  QString GetStatusText() const;
  RecentFiles* GetRecentDecks() const { return recentDecks_; }
  TMsgWin* GetMsgWin() const { return msgWin_.get(); }
  // The menu items by tag.
  QAction* GetCardSizeAction(int tag) const { return cardSizeActions_.at(size_t(tag)); }
  QAction* GetGameTypeAction(int tag) const { return gameTypeActions_.at(size_t(tag)); }
  QAction* GetAutoUpdateAction() const { return autoUpdateAction_; }
  QAction* GetUndoAction() const { return undoAction_; }
  QAction* GetRedoAction() const { return redoAction_; }
  QAction* GetResumeAction() const { return resumeAction_; }
  // Options > Animations: checkable, on by default, kept in the settings as "Animations".
  QAction* GetAnimationsAction() const { return animationsAction_; }
  // The third status panel: the deal's time and moves (DealStatus::Text).
  QString GetStatusClock() const;
  // The fourth: the solver's verdict on the position ("Winnable"), hidden while unknown.
  QString GetStatusVerdict() const;
  QAction* GetHintAction() const { return hintAction_; }
  QAction* GetWinnableOnlyAction() const { return winnableOnlyAction_; }
  PlayHelper* GetPlayHelper() const { return playHelper_; }
  const UpdateInfo& GetUpdateInfo() const { return updateInfo_; }

 public slots:
  void RestartClick();
  // "Select deal..." asks for a deal number and deals it; "Replay this deal" deals the
  // current number again from its start. Both count as played like any deal.
  void SelectDealClick();
  void ReplayDealClick();
  // Game > Hint (H): the first move of a winning line, else a good move (PlayHelper).
  void HintClick();
  // Take the last move back, or make the last move taken back again (GameTable::Undo/Redo).
  void UndoClick();
  void RedoClick();
  void Statistics1Click();
  void ExitClick();
  void GameTypeMenuClick(int tag);
  void ResizeClick(int tag);
  void Opendeck1Click();
  // Options > Choose a deck...: a theme of the desktop, made into a deck on first use
  // (TChooseDeckWin), loaded as Open deck loads a file.
  void ChooseDeckClick();
  void RecentDecksClick(const QString& path);
  void Rules1Click();
  // Help > Keyboard: the keys of the table (TKeysWin).
  void KeyboardClick();
  void About1Click();
  void Homepage1Click();
  void Feedback1Click();
  void Sendagifttotheauthor1Click();
  void AutoUpdateMenuClick();
  // Options > Animations: switches the table's animations and keeps the choice.
  void AnimationsToggled(bool on);
  void Checkforupdates1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Holds the deal's clock while the window is minimised.
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BuildStatusBar();
  // The first status panel: the game's name and, for a game dealt by number, " #" and it.
  void ShowGameName();
  void LoadSettings();
  // Replaces the game by one of the current game type; `deal` runs its first NewGame.
  void CreateGame(bool deal = true);
  // The window around the table's asked size (TableWidget::SetTableSize), unless maximised.
  void FitWindowToTable();
  // The window's size for the current game type: the size kept for it (settings key
  // "Windows/" + name: "Width", "Height", "Maximized"), else the game's table at the chosen
  // card size, as every game showed before windows could be resized.
  void SizeWindowForGame();
  // Keeps the window's size for the current game type: none when it is the size the chosen
  // card size gives.
  void RememberWindowSize();
  // A card size chosen from the menu drops the sizes kept for every game type.
  void ForgetWindowSizes();
  // The default deck at a card size outside the menu's is drawn at that size (DeckDrawer),
  // each card when it is next shown, once the size has stayed for kSharpenDelayMs; until
  // then its pictures are scaled.
  void SharpenDeckLater();
  void SharpenDeck();
  void FormShow();
  // The first deal of a game that asks its level, once the window is exposed (or after the
  // longest wait); then the start timer.
  void DealWhenOnScreen(int step);
  void FormClose();
  void StartTimerTimer();
  // The first deal of the game: its game in progress when there is one to resume, else a new
  // deal (through the level dialog of a game that has one).
  void FirstDeal();
  // Shows the clock panel anew.
  void ShowClock();
  // Enables "&Undo" and "&Redo" when the table has something to undo or redo.
  void UpdateUndoItems();
  // Deck::Load and, on success, Deck::Resize to the card size; a failure leaves the deck as it
  // was.
  bool LoadDeckFile(const QString& path);
  void StartUpdateCheck();
  static void UpdateResult(int mode, int status, const char* newVersion, const char* url,
                           const char* message, void* user);

  std::unique_ptr<Deck> deck_;
  std::unique_ptr<TMsgWin> msgWin_;
  std::unique_ptr<CardGame> game_;
  TableWidget* table_ = nullptr;
  TAboutWin* aboutWin_ = nullptr;
  TRulesWin* rulesWin_ = nullptr;
  int32_t cardWidth_ = kCardSizes[kDefaultCardSize].width;
  int32_t cardHeight_ = kCardSizes[kDefaultCardSize].height;
  int8_t gameType_ = kDefaultGameType;
  QString deckPath_;
  UpdateInfo updateInfo_;

  QLabel* statusGame_ = nullptr;
  QLabel* statusText_ = nullptr;
  QLabel* statusClock_ = nullptr;
  QLabel* statusVerdict_ = nullptr;
  PlayHelper* playHelper_ = nullptr;
  QAction* hintAction_ = nullptr;
  QAction* winnableOnlyAction_ = nullptr;
  QAction* resumeAction_ = nullptr;
  QAction* animationsAction_ = nullptr;
  QTimer clockTimer_;
  std::array<QAction*, kCardSizes.size()> cardSizeActions_{};
  std::vector<QAction*> gameTypeActions_;  // by game type
  QAction* autoUpdateAction_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  RecentFiles* recentDecks_ = nullptr;
  FormStorage* formStorage_ = nullptr;
  QTimer startTimer_;
  QTimer sharpenTimer_;
  bool tableShown_ = false;  // the first dealt table has been painted
  bool shown_ = false;
};
