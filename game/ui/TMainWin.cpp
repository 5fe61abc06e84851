/*
 * Main window. It builds the menus and the status bar, owns the deck, the table widget, the
 * current game and the helper windows, and keeps its choices in the settings store. The
 * constructor works in a needed order: it checks the settings files, builds the menus with their
 * defaults, creates the table, reads the settings over those defaults, and loads the deck, falling
 * back to the default deck. The first game is created and dealt only at the first real show.
 * Changing the game type saves the old game's files, statistics and window size before creating
 * the new game and sizing the window from what that type stored. Card sizes, deck loads and the
 * delayed redraw of the default deck's pictures all work on the one shared table and deck.
 */
#include "TMainWin.h"

#include "CardGame.h"
#include "Deck.h"
#include "DealStatus.h"
#include "DeckDrawer.h"
#include "FormStorage.h"
#include "GameFiles.h"
#include "GameFactory.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "LevelGame.h"
#include "Links.h"
#include "MessageHook.h"
#include "PlayHelper.h"
#include "RecentFiles.h"
#include "SettingsStore.h"
#include "TAboutWin.h"
#include "TChooseDeckWin.h"
#include "TKeysWin.h"
#include "TMsgWin.h"
#include "TRulesWin.h"
#include "TStatsWin.h"
#include "TableFit.h"
#include "TableWidget.h"

#include <QAction>
#include <QKeySequence>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr int kStatusGameWidth = 120;
constexpr int kClockTickMs = 250;
constexpr int kStatusClockMargin = 4;
constexpr char kResumeValue[] = "ResumeGame";
constexpr char kAnimationsValue[] = "Animations";
// Deal numbers a player can enter: every number a random deal takes.
constexpr uint32_t kMaxDealNumber = 999'999'999u;
constexpr char kSettingsKey[] = "";  // the top level of ZelSoftware/ZelSolitaire
constexpr char kUpdateSettingsKey[] = "Software\\ZelSoftware\\ZelSolitaire";
constexpr char kProductName[] = "Zel Solitaire";
// Major version in the high 16 bits, minor in the low: 1 and 3 give 0x00010003, that is 65539.
constexpr int32_t kVersion = (TAboutWin::kMajorVersion << 16) | TAboutWin::kMinorVersion;

// Card size tags are indexes into kCardSizes, so a stored value outside the array is rejected.
bool IsValidCardSize(int32_t index) { return index >= 0 && index < int32_t(TMainWin::kCardSizes.size()); }
bool IsValidGameType(int32_t index) { return model::GameOfType(index) != nullptr; }

// The window's size per game type: "Width" and "Height" (0: none kept) and "Maximized".
constexpr char kWindowKeyPrefix[] = "Windows/";
constexpr char kWindowWidthValue[] = "Width";
constexpr char kWindowHeightValue[] = "Height";
constexpr char kWindowMaximizedValue[] = "Maximized";

// Example: a game named "Spider" keeps its window under "Windows/Spider".
std::string WindowKey(const std::string& gameName) { return kWindowKeyPrefix + gameName; }

// Checked at compile time: every layout preset has a menu size of the same width and height, and
// both lists are equally long.
constexpr bool PresetsAgree() {
  for (size_t i = 0; i < TableFit::kPresets.size(); ++i) {
    bool found = false;
    for (const TMainWin::CardSize& size : TMainWin::kCardSizes)
      found |= size.width == TableFit::kPresets[i].width && size.height == TableFit::kPresets[i].height;
    if (!found) return false;
  }
  return TableFit::kPresets.size() == TMainWin::kCardSizes.size();
}
static_assert(PresetsAgree(), "the menu's card sizes are the layout's presets");

}  // namespace

TMainWin::TMainWin(const QString& dataFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  // Before anything here reads the settings (the placement, the recent list).
  SettingsStore::CheckFiles();
  setObjectName("MainWin");
  setWindowTitle(tr("Zel Solitaire"));
  BuildMenus();
  BuildStatusBar();
  formStorage_ = new FormStorage(this, "Forms/MainWin");
  // The recent list lives under the main window's form section, so the FormStorage must exist
  // first.
  recentDecks_ = new RecentFiles(recentMenu_, formStorage_->GetSection() + "/RecentDecks", this);
  connect(recentDecks_, &RecentFiles::EntryChosen, this, &TMainWin::RecentDecksClick);
  // Single shot, started after the first deal. When it fires, StartTimerTimer opens About on a
  // first run.
  startTimer_.setSingleShot(true);
  startTimer_.setInterval(kStartTimerMs);
  connect(&startTimer_, &QTimer::timeout, this, &TMainWin::StartTimerTimer);
  clockTimer_.setInterval(kClockTickMs);
  connect(&clockTimer_, &QTimer::timeout, this, &TMainWin::ShowClock);
  // Four ticks a second. ShowClock rewrites the label only when its text has changed.
  clockTimer_.start();

  deckPath_.clear();
  deck_ = std::make_unique<Deck>();
  msgWin_ = std::make_unique<TMsgWin>();
  // Makes relative paths resolve in the data folder, such as the "Decks" folder that the open
  // dialog starts in.
  QDir::setCurrent(dataFolder);

  // The table exists before the settings are read, so that the first group can size it.
  table_ = new TableWidget(*deck_, this);
  table_->SetTableSize(kDesignTableWidth, kDesignTableHeight);
  setCentralWidget(table_);
  table_->setFocus();
  connect(table_, &TableWidget::StatusChanged, this, &TMainWin::ShowStatus);
  connect(table_, &TableWidget::TableResized, this, &TMainWin::FitWindowToTable);
  connect(table_, &TableWidget::UndoStateChanged, this, &TMainWin::UpdateUndoItems);
  connect(table_, &TableWidget::CardsResized, this, &TMainWin::SharpenDeckLater);
  // From the first painted deal on, SharpenDeckLater waits before redrawing instead of drawing at
  // once.
  connect(table_, &TableWidget::FirstDealPainted, this, [this] { tableShown_ = true; });
  sharpenTimer_.setSingleShot(true);
  sharpenTimer_.setInterval(kSharpenDelayMs);
  connect(&sharpenTimer_, &QTimer::timeout, this, &TMainWin::SharpenDeck);
  connect(table_, &TableWidget::DealChanged, this, &TMainWin::ShowGameName);
  // The helper writes its verdict into the status label, so BuildStatusBar has to run first.
  playHelper_ = new PlayHelper(*table_, *statusVerdict_, this);
  connect(table_, &TableWidget::HintKey, this, &TMainWin::HintClick);
  connect(playHelper_, &PlayHelper::DealChanged, this,
          [this] { winnableOnlyAction_->setChecked(playHelper_->IsWinnableOnlyNow()); });
  // With ZEL_TRACE_STARTUP set, the moment the first deal is painted goes to stderr as seconds and
  // milliseconds since the epoch.
  if (qEnvironmentVariableIsSet("ZEL_TRACE_STARTUP")) {
    connect(table_, &TableWidget::FirstDealPainted, this, [] {
      const qint64 now = QDateTime::currentMSecsSinceEpoch();
      fprintf(stderr, "ZEL_FIRST_DEAL_PAINTED %lld.%03lld\n", now / 1000, now % 1000);
      fflush(stderr);
    });
  }

  LoadSettings();
  // Set after LoadSettings, whose stored choice may have changed the menu's mark.
  table_->SetAnimationsEnabled(animationsAction_->isChecked());
  if (deckPath_.isEmpty()) deckPath_ = kDefaultDeckPath;

  // The message window stays up while the deck loads and the cards are resized.
  msgWin_->ShowNow();
  // A stored deck that cannot be loaded must never spoil a start: fall back to the default.
  if (!LoadDeckFile(deckPath_) && deckPath_ != kDefaultDeckPath) {
    deckPath_ = kDefaultDeckPath;
    LoadDeckFile(deckPath_);
  }
  // The table's cards and the deck both take the size from the settings, or the default size when
  // none was stored.
  table_->GetTable().ResizeCards(cardWidth_, cardHeight_);
  deck_->Resize(cardWidth_, cardHeight_);
  msgWin_->hide();

  StartUpdateCheck();
}

TMainWin::~TMainWin() {
  // FormDestroy.
  ZUPD_CleanUp(&updateInfo_);
  // The helper refers to the table and ends its background search.
  delete playHelper_;
  playHelper_ = nullptr;
  // Statistics are written and the table forgets the game before it is destroyed, so the table
  // holds no pointer to a deleted game.
  if (game_) {
    game_->WriteStats();
    table_->GetTable().SetGame(nullptr);
    game_.reset();
  }
  // The table refers to the deck: it goes first.
  delete table_;
  table_ = nullptr;
  deck_.reset();
  msgWin_.reset();
}

void TMainWin::BuildMenus() {
  QMenu* gameMenu = menuBar()->addMenu(tr("&Game"));
  // F2 deals anew, because RestartClick calls NewGame.
  gameMenu->addAction(tr("&Restart"), this, &TMainWin::RestartClick)
      ->setShortcut(QKeySequence(Qt::Key_F2));
  undoAction_ = gameMenu->addAction(tr("&Undo"), this, &TMainWin::UndoClick);
  undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  undoAction_->setEnabled(false);
  redoAction_ = gameMenu->addAction(tr("&Redo"), this, &TMainWin::RedoClick);
  // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
  redoAction_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  redoAction_->setEnabled(false);
  gameMenu->addAction(tr("Select &deal..."), this, &TMainWin::SelectDealClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  gameMenu->addAction(tr("Re&play this deal"), this, &TMainWin::ReplayDealClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  hintAction_ = gameMenu->addAction(tr("&Hint"), this, &TMainWin::HintClick);
  hintAction_->setShortcut(QKeySequence(Qt::Key_H));
  gameMenu->addSeparator();
  gameMenu->addAction(tr("&Statistics..."), this, &TMainWin::Statistics1Click);
  gameMenu->addSeparator();
  gameMenu->addAction(tr("E&xit"), this, &TMainWin::ExitClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* optionsMenu = menuBar()->addMenu(tr("&Options"));
  QMenu* gameTypeMenu = optionsMenu->addMenu(tr("Game &type"));
  auto* gameTypeGroup = new QActionGroup(this);
  // The vector has one slot per registered game and is indexed by each game's type, so every type
  // must lie below that count.
  gameTypeActions_.assign(model::Games().size(), nullptr);
  for (const model::GameInfo& game : model::Games()) {
    const int tag = game.type;
    QAction* action = gameTypeMenu->addAction(tr(game.caption));
    action->setCheckable(true);
    action->setData(tag);
    action->setActionGroup(gameTypeGroup);
    gameTypeActions_[size_t(tag)] = action;
  }
  // The default type starts checked. LoadSettings may move the mark to the stored type.
  gameTypeActions_[kDefaultGameType]->setChecked(true);
  // `triggered` comes after the group has moved the mark, so the handler decides on the
  // remembered game type rather than on the item's check state.
  connect(gameTypeGroup, &QActionGroup::triggered, this,
          [this](QAction* action) { GameTypeMenuClick(action->data().toInt()); });

  optionsMenu->addSeparator();
  QMenu* sizeMenu = optionsMenu->addMenu(tr("&Cards size"));
  auto* sizeGroup = new QActionGroup(this);
  // kCardSizeMenuOrder sets the order of the menu, but each action is kept at its size index, so
  // lookups by tag are independent of that order.
  for (int tag : kCardSizeMenuOrder) {
    // Each size takes its place in the menu as its accelerator: "&1  70 x 103".
    QAction* action = sizeMenu->addAction(
        QStringLiteral("&%1  %2").arg(sizeMenu->actions().size() + 1).arg(kCardSizes[size_t(tag)].caption));
    action->setCheckable(true);
    action->setData(tag);
    action->setActionGroup(sizeGroup);
    cardSizeActions_[size_t(tag)] = action;
  }
  cardSizeActions_[kDefaultCardSize]->setChecked(true);
  connect(sizeGroup, &QActionGroup::triggered, this,
          [this](QAction* action) { ResizeClick(action->data().toInt()); });

  optionsMenu->addSeparator();
  optionsMenu->addAction(tr("Open &deck..."), this, &TMainWin::Opendeck1Click);
  optionsMenu->addAction(tr("C&hoose a deck..."), this, &TMainWin::ChooseDeckClick);
  // Filled by the recent list created in the constructor.
  recentMenu_ = optionsMenu->addMenu(tr("&Recent decks"));
  optionsMenu->addSeparator();
  resumeAction_ = optionsMenu->addAction(tr("Resume the game in progress at &start"));
  resumeAction_->setCheckable(true);
  // Both options start checked. LoadSettings overrides them only with stored values.
  resumeAction_->setChecked(true);
  animationsAction_ = optionsMenu->addAction(tr("&Animations"));
  animationsAction_->setCheckable(true);
  animationsAction_->setChecked(true);
  connect(animationsAction_, &QAction::triggered, this, &TMainWin::AnimationsToggled);
  winnableOnlyAction_ = optionsMenu->addAction(tr("&Winnable deals only"));
  winnableOnlyAction_->setCheckable(true);
  // The choice goes to the helper only. The helper's DealChanged signal sets the mark back to what
  // the helper actually uses.
  connect(winnableOnlyAction_, &QAction::triggered, this,
          [this](bool on) { playHelper_->SetWinnableOnlyNow(on); });

  QMenu* helpMenu = menuBar()->addMenu(tr("&Help"));
  helpMenu->addAction(tr("&Rules..."), this, &TMainWin::Rules1Click)
      ->setShortcut(QKeySequence(Qt::Key_F1));
  helpMenu->addAction(tr("&Keyboard..."), this, &TMainWin::KeyboardClick);
  helpMenu->addSeparator();
  helpMenu->addAction(tr("&About..."), this, &TMainWin::About1Click);
  helpMenu->addSeparator();
  helpMenu->addAction(tr("&Homepage..."), this, &TMainWin::Homepage1Click);
  helpMenu->addAction(tr("&Feedback...."), this, &TMainWin::Feedback1Click);
  helpMenu->addSeparator();
  helpMenu->addAction(tr("Send a &gift to the author..."), this,
                      &TMainWin::Sendagifttotheauthor1Click);
  helpMenu->addSeparator();
  autoUpdateAction_ = helpMenu->addAction(tr("Automatic &updates check"));
  autoUpdateAction_->setCheckable(true);
  connect(autoUpdateAction_, &QAction::triggered, this, &TMainWin::AutoUpdateMenuClick);
  helpMenu->addAction(tr("&Check for updates..."), this, &TMainWin::Checkforupdates1Click);
}

void TMainWin::BuildStatusBar() {
  statusBar()->setSizeGripEnabled(false);
  statusGame_ = new QLabel(this);
  statusGame_->setObjectName("StatusGame");
  statusGame_->setMinimumWidth(kStatusGameWidth);
  statusText_ = new QLabel(this);
  statusText_->setObjectName("StatusText");
  statusBar()->addWidget(statusGame_);
  statusBar()->addWidget(statusText_, 1);
  statusClock_ = new QLabel(this);
  statusClock_->setObjectName("StatusClock");
  statusClock_->setContentsMargins(0, 0, kStatusClockMargin, 0);
  statusVerdict_ = new QLabel(this);
  statusVerdict_->setObjectName("StatusVerdict");
  // Permanent widgets sit at the right: the verdict, then the clock.
  statusBar()->addPermanentWidget(statusVerdict_);
  statusBar()->addPermanentWidget(statusClock_);
}

QString TMainWin::GetStatusVerdict() const { return statusVerdict_->text(); }

QString TMainWin::GetStatusClock() const { return statusClock_->text(); }

void TMainWin::ShowClock() {
  QString text;
  // No clock text without rules or while the deal number is 0.
  if (game_ && game_->GetRules() && game_->GetDealNumber() != 0) {
    const GameTable& table = table_->GetTable();
    text = QString::fromStdString(DealStatus::Text(*game_->GetRules(), game_->GetPosition(),
                                                   table.GetClock().ElapsedMs(),
                                                   table.GetMoveCount()));
  }
  // Comparing first avoids setting an unchanged text four times a second.
  if (statusClock_->text() != text) statusClock_->setText(text);
}

void TMainWin::changeEvent(QEvent* event) {
  // The game clock is held while the window is minimized and runs again when it is restored. The
  // table_ check covers events while the table does not exist.
  if (event->type() == QEvent::WindowStateChange && table_)
    table_->GetTable().GetClock().Hold(isMinimized());
  QMainWindow::changeEvent(event);
}

void TMainWin::LoadSettings() {
  // Defaults come first, so a missing settings key leaves the default card size.
  cardWidth_ = kCardSizes[kDefaultCardSize].width;
  cardHeight_ = kCardSizes[kDefaultCardSize].height;
  SettingsStore store;
  if (!store.OpenKey(kSettingsKey, false)) return;

  // First group: the first value that is missing, of the wrong type or out of range keeps
  // what was set before it and skips the rest of the group.
  [&] {
    std::string deck;
    // The deck path is taken before the card size is checked, so a bad size still keeps the stored
    // deck.
    if (store.ReadString("Deck", deck)) deckPath_ = QString::fromStdString(deck);
    int32_t index = 0;
    if (!store.ReadInteger("CardSize", index) || !IsValidCardSize(index)) return;
    const CardSize& size = kCardSizes[size_t(index)];
    // The window grows by the width factor before the first deal sets its exact size.
    const float factor = float(size.width) / float(cardWidth_);
    table_->SetTableSize(int(float(table_->width()) * factor),
                         int(float(table_->height()) * factor));
    cardWidth_ = size.width;
    cardHeight_ = size.height;
    // FormClose reads this mark back to store the size.
    cardSizeActions_[size_t(index)]->setChecked(true);
  }();

  [&] {
    int32_t type = 0;
    if (!store.ReadInteger("Game", type) || !IsValidGameType(type)) return;
    gameType_ = int8_t(type);
    gameTypeActions_[size_t(type)]->setChecked(true);
  }();
  bool resume = true;
  // A missing value leaves the menu's checked default.
  if (store.ReadBool(kResumeValue, resume)) resumeAction_->setChecked(resume);
  bool animations = true;
  if (store.ReadBool(kAnimationsValue, animations)) animationsAction_->setChecked(animations);
  store.CloseKey();
}

bool TMainWin::LoadDeckFile(const QString& path) {
  bool loaded = false;
  try {
    // The path goes through the file name encoding to the deck's std::string interface.
    loaded = deck_->Load(QFile::encodeName(path).toStdString());
    // The cards' size now: the window's table may have fitted them to another than the menu's.
    const GameTable& table = table_->GetTable();
    if (loaded) deck_->Resize(table.GetCardWidth(), table.GetCardHeight());
  } catch (const std::exception&) {
    // The card library reports failures by its result; anything else (memory) counts as one.
    loaded = false;
  }
  return loaded;
}

bool TMainWin::LoadDeck(const QString& path) {
  msgWin_->ShowNow();
  const bool loaded = LoadDeckFile(path);
  // deckPath_ changes and the sharpening is scheduled only when the file loaded. The repaint and
  // the recent list's entry happen either way.
  if (loaded) deckPath_ = path;
  if (loaded) SharpenDeckLater();
  msgWin_->hide();
  table_->RequestRepaint();
  recentDecks_->Add(path);
  return loaded;
}

void TMainWin::StartUpdateCheck() {
  // Cleared before each start. The library calls UpdateResult and passes `this` back through
  // `user`.
  updateInfo_ = UpdateInfo{};
  updateInfo_.productName = kProductName;
  updateInfo_.updateListUrl = Links::kUpdateList;
  updateInfo_.version = kVersion;
  updateInfo_.homePageUrl = Links::kHomePage;
  updateInfo_.settingsKey = kUpdateSettingsKey;
  updateInfo_.onResult = &TMainWin::UpdateResult;
  updateInfo_.user = this;
  ZUPD_CheckUpdate(&updateInfo_, ZUPD_MODE_AUTOMATIC);
  // The menu mark shows whether the library has automatic checks enabled.
  autoUpdateAction_->setChecked(ZUPD_IsEnabled(&updateInfo_));
}

void TMainWin::UpdateResult(int mode, int status, const char* newVersion, const char* url,
                            const char* message, void* user) {
  auto* self = static_cast<TMainWin*>(user);
  const QString title = tr("Check for updates - Zel Solitaire");
  const QString text = QString::fromUtf8(message);
  // For a newer version the user is asked, and Yes opens the given address. Any other status is
  // shown as information only.
  if (status == ZUPD_NEWER_VERSION) {
    const QString address = QString::fromUtf8(url);
    if (MessageHook::ShowMessage(self, QMessageBox::Question, title, text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
      QDesktopServices::openUrl(QUrl(address));
    }
  } else {
    MessageHook::ShowMessage(self, QMessageBox::Information, title, text);
  }
}

void TMainWin::showEvent(QShowEvent* event) {
  // Only the first non-spontaneous show creates and deals the game. Spontaneous shows come from
  // the window system, for example when the window is restored.
  if (!shown_ && !event->spontaneous()) {
    shown_ = true;
    FormShow();
  }
  QMainWindow::showEvent(event);
}

void TMainWin::FormShow() {
  CreateGame(false);
  FirstDeal();
}

void TMainWin::FirstDeal() {
  if (game_ && game_->GetRules()) {
    // With resume off the saved game is abandoned and a new deal follows. A resumed game only
    // starts the timer.
    if (!resumeAction_->isChecked()) {
      GameFiles::Abandon(game_->GetName());
    } else if (GameFiles::Resume(*game_) == GameFiles::LoadResult::Resumed) {
      startTimer_.start();
      return;
    }
  }
  // Level games deal through DealWhenOnScreen, which waits until the window is exposed.
  if (dynamic_cast<LevelGame*>(game_.get())) {
    DealWhenOnScreen(0);
    return;
  }
  if (game_) game_->NewGame();
  startTimer_.start();
}

void TMainWin::DealWhenOnScreen(int step) {
  const QWindow* window = windowHandle();
  // Polls every kExposeWaitStepMs for at most kExposeWaitSteps steps, then deals even if the
  // window is still not exposed.
  if ((!window || !window->isExposed()) && step < kExposeWaitSteps) {
    QTimer::singleShot(kExposeWaitStepMs, this, [this, step] { DealWhenOnScreen(step + 1); });
    return;
  }
  if (game_) game_->NewGame();
  startTimer_.start();
}

void TMainWin::StartTimerTimer() {
  startTimer_.stop();
  bool firstRun = true;
  SettingsStore store;
  if (store.OpenKey(kSettingsKey, true)) {
    store.ReadBool("FirstRun", firstRun);
    // Written as 0 after reading, so About opens at the first start only, as long as the key can
    // be opened.
    store.WriteInteger("FirstRun", 0);  // a boolean kept as the integer 0 or 1
    store.CloseKey();
  }
  if (firstRun) About1Click();
}

// `deal` is false at the first show, where FirstDeal does the dealing. A change of game type deals
// here, or resumes the game in progress.
void TMainWin::CreateGame(bool deal) {
  GameTable& table = table_->GetTable();
  if (game_) {
    // The old game's window size, saved game and statistics are written before the table lets go
    // of it.
    RememberWindowSize();
    GameFiles::Save(*game_);
    game_->WriteStats();
    table.SetGame(nullptr);
    game_.reset();
  }
  // The factory may return null for a type that has no game, which the else branch below handles.
  game_ = ::CreateGame(gameType_, table, *deck_);
  statusGame_->setText(QString::fromStdString(GetGameTypeName(gameType_)));
  ShowStatus(QString());
  table.SetGame(game_.get());
  SizeWindowForGame();
  if (game_) {
    ShowGameName();
    game_->ReadStats();
    // Coming back to a game type resumes the game in progress it was left with.
    if (deal && GameFiles::Resume(*game_) != GameFiles::LoadResult::Resumed) game_->NewGame();
  } else {
    // A game type that this build cannot deal yet: an empty table.
    table.Clear();
    table.RequestRepaint();
  }
}

void TMainWin::ShowStatus(const QString& text) { statusText_->setText(text); }

QString TMainWin::GetStatusGame() const { return statusGame_->text(); }
QString TMainWin::GetStatusText() const { return statusText_->text(); }

void TMainWin::RestartClick() {
  if (game_) game_->NewGame();
}

void TMainWin::ShowGameName() {
  if (!game_) return;
  QString text = QString::fromStdString(game_->GetName());
  // Example: "Spider #1234".
  if (game_->GetRules() && game_->GetDealNumber() != 0)
    text += QStringLiteral(" #%1").arg(game_->GetDealNumber());
  statusGame_->setText(text);
}

void TMainWin::SelectDealClick() {
  if (!game_ || !game_->GetRules()) return;
  bool ok = false;
  // The current deal, capped at the maximum, is offered first. The range 1 .. 999,999,999 fits in
  // an int.
  const int number =
      QInputDialog::getInt(this, tr("Select deal - Zel Solitaire"), tr("Deal number:"),
                           int(std::min<uint32_t>(game_->GetDealNumber(), kMaxDealNumber)), 1,
                           int(kMaxDealNumber), 1, &ok);
  if (!ok) return;
  // The table keeps the number for the next deal, which NewGame then uses.
  table_->GetTable().SetNextDealNumber(uint32_t(number));
  game_->NewGame();
}

void TMainWin::ReplayDealClick() {
  // A deal number of 0 means no numbered deal to replay.
  if (!game_ || !game_->GetRules() || game_->GetDealNumber() == 0) return;
  table_->GetTable().SetNextDealNumber(game_->GetDealNumber());
  game_->NewGame();
}

void TMainWin::HintClick() {
  if (playHelper_) playHelper_->ShowHint();
}

void TMainWin::UndoClick() {
  if (table_) table_->GetTable().Undo();
}

void TMainWin::RedoClick() {
  if (table_) table_->GetTable().Redo();
}

void TMainWin::UpdateUndoItems() {
  if (!table_) return;
  undoAction_->setEnabled(table_->GetTable().CanUndo());
  redoAction_->setEnabled(table_->GetTable().CanRedo());
}

void TMainWin::Statistics1Click() {
  // Statistics are written first so the window reads the current counts.
  if (game_) game_->WriteStats();
  TStatsWin statsWin(this, gameType_);
  statsWin.exec();
}

void TMainWin::ExitClick() { close(); }

void TMainWin::GameTypeMenuClick(int tag) {
  // Choosing the current type or an unknown one puts the mark back on the current type and changes
  // nothing else.
  if (!IsValidGameType(tag) || tag == gameType_) {
    gameTypeActions_[size_t(gameType_)]->setChecked(true);
    return;
  }
  gameType_ = int8_t(tag);
  gameTypeActions_[size_t(tag)]->setChecked(true);
  CreateGame();
}

void TMainWin::ResizeClick(int tag) {
  if (!IsValidCardSize(tag)) return;
  const CardSize& size = kCardSizes[size_t(tag)];
  const GameTable& table = table_->GetTable();
  // Nothing is done only when the cards already have this size and the window is not maximized and
  // the table has exactly its needed size. Otherwise even the same size is applied again, which
  // undoes a window resized by hand.
  const bool sameCards = size.width == table.GetCardWidth() && size.height == table.GetCardHeight();
  if (sameCards && !isMaximized() && table_->size() == table_->NeededSize(size.width, size.height)) {
    cardSizeActions_[size_t(tag)]->setChecked(true);
    return;
  }
  cardWidth_ = size.width;
  cardHeight_ = size.height;
  // Every game type shows at the chosen size again, as before any window was resized.
  ForgetWindowSizes();
  // Leaving maximized or full screen first lets the table take its needed size.
  if (isMaximized() || isFullScreen()) showNormal();
  msgWin_->ShowNow();
  table_->GetTable().ResizeCards(cardWidth_, cardHeight_);
  // Without a game the table scales only its sprites and cells; the deck follows here (this
  // returns at once when the game has scaled it already).
  deck_->Resize(cardWidth_, cardHeight_);
  const QSize needed = table_->NeededSize(cardWidth_, cardHeight_);
  table_->SetTableSize(needed.width(), needed.height());
  msgWin_->hide();
  cardSizeActions_[size_t(tag)]->setChecked(true);
}

// Resizes the window by the difference between the table's size hint and its size. Example: a 800
// x 600 table that wants 900 x 650 grows the window by 100 x 50. The layout is activated before
// measuring and again to apply the new size.
void TMainWin::FitWindowToTable() {
  if (isMaximized() || isFullScreen()) return;
  const QSize wanted = table_->sizeHint();
  layout()->activate();
  const QSize change = wanted - table_->size();
  if (change.isNull()) return;
  resize(size() + change);
  layout()->activate();
}

// A stored size counts only when both sides are above 0. A 0, written by RememberWindowSize or
// ForgetWindowSizes, means the size follows the chosen cards.
void TMainWin::SizeWindowForGame() {
  bool maximized = false;
  QSize kept;
  if (game_) {
    SettingsStore store;
    if (store.OpenKey(WindowKey(game_->GetName()), false)) {
      int32_t width = 0, height = 0;
      if (store.ReadInteger(kWindowWidthValue, width) && store.ReadInteger(kWindowHeightValue, height) &&
          width > 0 && height > 0) {
        kept = QSize(width, height);
        store.ReadBool(kWindowMaximizedValue, maximized);
      }
      store.CloseKey();
    }
  }
  // Leaves maximized or full screen unless the stored state is maximized.
  if (!maximized && (isMaximized() || isFullScreen())) {
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  }
  if (kept.isValid()) {
    resize(kept);
    layout()->activate();
    // Resizing first makes the stored size the normal size that maximizing later returns to.
    if (maximized) setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    // As a game has always shown: its table at the chosen card size.
    const QSize needed = table_->NeededSize(cardWidth_, cardHeight_);
    table_->SetTableSize(needed.width(), needed.height());
  }
  table_->FitCards();
}

void TMainWin::RememberWindowSize() {
  if (!game_ || !game_->GetRules()) return;
  SettingsStore store;
  if (!store.OpenKey(WindowKey(game_->GetName()), true)) return;
  const bool maximized = isMaximized();
  // A window at exactly the chosen cards' size stores 0 x 0, so it follows later card size
  // changes. A maximized window stores its normal size.
  const bool asChosen =
      !maximized && table_->size() == table_->NeededSize(cardWidth_, cardHeight_);
  const QSize normal = maximized ? normalGeometry().size() : size();
  store.WriteInteger(kWindowWidthValue, asChosen ? 0 : normal.width());
  store.WriteInteger(kWindowHeightValue, asChosen ? 0 : normal.height());
  store.WriteBool(kWindowMaximizedValue, maximized);
  store.CloseKey();
}

void TMainWin::SharpenDeckLater() {
  const GameTable& table = table_->GetTable();
  const TableFit::CardSize card{table.GetCardWidth(), table.GetCardHeight()};
  // Only the default deck is redrawn, and only at a size that is not a preset. A new call stops a
  // pending timer first.
  const bool preset = std::find(TableFit::kPresets.begin(), TableFit::kPresets.end(), card) !=
                      TableFit::kPresets.end();
  sharpenTimer_.stop();
  if (deckPath_ != kDefaultDeckPath || preset) return;
  // Before the first deal is shown no one watches the window take its size: drawn at once,
  // the pictures are never scaled first.
  if (tableShown_) sharpenTimer_.start();
  else SharpenDeck();
}

void TMainWin::SharpenDeck() {
  const GameTable& table = table_->GetTable();
  // Skipped when the deck changed, or when the cards changed size again after the redraw was
  // scheduled.
  if (deckPath_ != kDefaultDeckPath || deck_->GetWidth() != table.GetCardWidth() ||
      deck_->GetHeight() != table.GetCardHeight()) {
    return;
  }
  deck_->Repaint(table.GetCardWidth(), table.GetCardHeight(), DeckDrawer::PainterFor(*deck_));
  table_->RequestRepaint();
}

void TMainWin::ForgetWindowSizes() {
  for (const model::GameInfo& game : model::Games()) {
    const std::string key = WindowKey(game.name);
    // Only types that already stored a window are reset, so no key is made for a type never
    // played.
    if (!SettingsStore::KeyExists(key)) continue;
    SettingsStore store;
    if (!store.OpenKey(key, false)) continue;
    store.WriteInteger(kWindowWidthValue, 0);
    store.WriteInteger(kWindowHeightValue, 0);
    store.WriteBool(kWindowMaximizedValue, false);
    store.CloseKey();
  }
}

void TMainWin::Opendeck1Click() {
  QFileDialog dialog(this, tr("Choose a deck - ZelSolitaire"), "Decks");
  dialog.setNameFilters({tr("All supported formats (*.deck *.RKP)"), tr("Decks (*.deck)"),
                         tr("REKO Cardsets (*.RKP)")});
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList files = dialog.selectedFiles();
  if (!files.isEmpty()) LoadDeck(files.first());
}

void TMainWin::RecentDecksClick(const QString& path) { LoadDeck(path); }

void TMainWin::ChooseDeckClick() {
  const QString path = TChooseDeckWin::Ask(this);
  if (!path.isEmpty()) LoadDeck(path);
}

void TMainWin::Rules1Click() {
  // Does nothing while rulesWin_ is null, and About1Click does the same while aboutWin_ is null.
  if (!rulesWin_) return;
  const QString name = game_ ? QString::fromStdString(game_->GetName())
                             : QString::fromStdString(GetGameTypeName(gameType_));
  rulesWin_->ShowRules(name);
}

void TMainWin::KeyboardClick() {
  TKeysWin keys(this);
  keys.exec();
}

void TMainWin::About1Click() {
  if (!aboutWin_) return;
  aboutWin_->show();
  aboutWin_->raise();
  aboutWin_->activateWindow();
}

void TMainWin::Homepage1Click() { QDesktopServices::openUrl(QUrl(Links::kHomePage)); }

void TMainWin::Feedback1Click() { QDesktopServices::openUrl(QUrl(Links::kFeedback)); }

void TMainWin::Sendagifttotheauthor1Click() { QDesktopServices::openUrl(QUrl(Links::kGiftPage)); }

void TMainWin::AutoUpdateMenuClick() {
  // The item has flipped its own mark already.
  ZUPD_EnableUpdate(&updateInfo_, autoUpdateAction_->isChecked());
}

void TMainWin::Checkforupdates1Click() { ZUPD_CheckUpdate(&updateInfo_, ZUPD_MODE_ON_REQUEST); }

void TMainWin::AnimationsToggled(bool on) {
  table_->SetAnimationsEnabled(on);
  SettingsStore store;
  // Stored at once instead of when the window closes.
  if (store.OpenKey(kSettingsKey, true)) store.WriteBool(kAnimationsValue, on);
}

void TMainWin::closeEvent(QCloseEvent* event) {
  // FormClose saves everything before the helper windows are hidden.
  FormClose();
  // The About and Rules windows live as long as the program: hide them so that it ends.
  if (aboutWin_) aboutWin_->hide();
  if (rulesWin_) rulesWin_->hide();
  QMainWindow::closeEvent(event);
}

void TMainWin::FormClose() {
  RememberWindowSize();
  if (game_) GameFiles::Save(*game_);
  SettingsStore store;
  if (!store.OpenKey(kSettingsKey, true)) return;
  // Takes the first checked size in menu order, or the default when none is checked.
  int tag = kDefaultCardSize;
  for (int candidate : kCardSizeMenuOrder) {
    if (cardSizeActions_[size_t(candidate)]->isChecked()) {
      tag = candidate;
      break;
    }
  }
  // The deck path is written only after both integers were written.
  if (store.WriteInteger("CardSize", tag) && store.WriteInteger("Game", gameType_)) {
    store.WriteString("Deck", deckPath_.toStdString());
  }
  store.WriteBool(kResumeValue, resumeAction_->isChecked());
  store.CloseKey();
}
