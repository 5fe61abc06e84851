/*
 * Runs the deck editor's main window around one DeckProject. A column of 57 toggle buttons picks
 * the record, and the preview shows that record's picture at its own size. A crop tool, driven by
 * the preview's mouse signals, edits the record's crop. Each edit updates project_, rebuilds the
 * affected thumbnail and clears saved_, which ConfirmDiscard checks before New, Open, Reopen,
 * theme import and closing. Long tasks are bracketed by EnterBusy and LeaveBusy, which nest
 * through a counter.
 */
#include "TMainWin.h"

#include "BitmapImage.h"
#include "Card.h"
#include "CardListButton.h"
#include "DeckMaker.h"
#include "EditorSettings.h"
#include "FileDialogs.h"
#include "Links.h"
#include "PreviewWidget.h"
#include "RecentFiles.h"
#include "TAboutWin.h"
#include "ThemePictures.h"
#include "ToolIcons.h"
#include "ModelTexts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Settings key of the saved window geometry under the main window's group; the constructor reads
// it and closeEvent writes it.
constexpr char kPlacementKey[] = "Placement";
// How many unreadable pictures a warning names before it sums up the rest.
constexpr int kListedPictures = 12;
// How many cards without a picture Make's refusal names before it sums up the rest.
constexpr int kListedMissingCards = 10;

// The model keeps paths as local 8-bit file names; these two helpers convert between that form and
// the Qt strings used by dialogs and messages.
std::string ToStored(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString FromStored(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The first `shown` lines, then "and N more" for the rest, one a line.
QString ListedLines(const QStringList& lines, int shown) {
  // With 15 lines and shown 12, the result is the first 12 lines followed by "and 3 more".
  QStringList listed = lines.mid(0, shown);
  if (lines.size() > shown) listed << TMainWin::tr("and %1 more").arg(lines.size() - shown);
  return listed.join("\n");
}

}  // namespace

TMainWin::TMainWin(QWidget* parent) : QMainWindow(parent), dialogs_(std::make_unique<FileDialogs>()) {
  // The recent projects' list reads the settings as the menus are made.
  EditorSettings::CheckFiles();
  setWindowTitle(tr("Zel Solitaire - Deck Editor"));
  // ResetCardList further down uses the crop actions, card buttons, preview and status labels made
  // by these four calls, so they must come first.
  CreateMenus();
  CreateToolBar();
  CreateCentralArea();
  CreateStatusBar();
  about_ = new TAboutWin(this);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &TMainWin::EscapePressed);

  resize(kInitialWidth, kInitialHeight);
  const QByteArray placement =
      EditorSettings::Open().value(QString(EditorSettings::kMainWinGroup) + "/" + kPlacementKey).toByteArray();
  // When the stored geometry is missing or unreadable, the window keeps its initial size and is
  // centred on the screen.
  if (placement.isEmpty() || !restoreGeometry(placement)) CentreOnScreen();

  ResetCardList();
  UpdateStatusBar();
}

TMainWin::~TMainWin() = default;

void TMainWin::CentreOnScreen() {
  const QScreen* shown = screen();
  if (!shown) return;
  const QRect area = shown->availableGeometry();
  // For a window 1000 tall on an area 800 tall starting at 0, the centred top is -100, and the max
  // below moves it to 0.
  const QRect place = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), area);
  // A window larger than the screen keeps its top-left corner, and so its title, on it.
  move(std::max(place.left(), area.left()), std::max(place.top(), area.top()));
}

// Takes ownership of the replacement and destroys the previous dialogs object.
void TMainWin::SetFileDialogs(std::unique_ptr<FileDialogs> dialogs) { dialogs_ = std::move(dialogs); }

void TMainWin::CreateMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("&New"), this, &TMainWin::NewClick);
  file->addAction(tr("&Open..."), this, &TMainWin::OpenClick);
  reopenMenu_ = file->addMenu(tr("&Reopen"));
  recent_ = new RecentFiles(reopenMenu_, QString(EditorSettings::kMainWinGroup) + "/RecentProjects", this);
  connect(recent_, &RecentFiles::EntryChosen, this, &TMainWin::ReopenClick);
  // The bool that SaveClick returns is dropped here; ConfirmDiscard is what uses it.
  file->addAction(tr("&Save"), this, [this] { SaveClick(); });
  file->addAction(tr("Save as..."), this, [this] { SaveAsClick(); });
  file->addSeparator();
  file->addAction(tr("&Import card theme..."), this, &TMainWin::ImportThemeClick);
  file->addSeparator();
  file->addAction(tr("E&xit"), this, &QWidget::close);

  QMenu* card = menuBar()->addMenu(tr("&Card"));
  card->addAction(tr("&Load image..."), this, &TMainWin::LoadImageClick);
  card->addAction(tr("Cl&ear image"), this, &TMainWin::ClearImageClick);
  // Kept so that UpdateCropEnabled can switch it together with the toolbar's crop button.
  cropAction_ = card->addAction(tr("&Crop"), this, &TMainWin::CropClick);

  QMenu* deck = menuBar()->addMenu(tr("&Deck"));
  deck->addAction(tr("&Make..."), this, &TMainWin::MakeClick);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(tr("&About..."), this, &TMainWin::AboutClick);
  help->addAction(tr("&Homepage..."), this, &TMainWin::HomepageClick);
}

void TMainWin::CreateToolBar() {
  QToolBar* bar = addToolBar("Tools");
  bar->setObjectName("Tools");
  bar->setMovable(false);
  bar->setIconSize(QSize(24, 24));
  const auto button = [bar](const QIcon& icon, const QString& hint) {
    QAction* action = bar->addAction(icon, hint);
    action->setToolTip(hint);
    action->setStatusTip(QString());
    return action;
  };
  connect(button(ToolIcons::New(), tr("New")), &QAction::triggered, this, &TMainWin::NewClick);
  connect(button(ToolIcons::Open(), tr("Open")), &QAction::triggered, this, &TMainWin::OpenClick);
  connect(button(ToolIcons::Save(), tr("Save")), &QAction::triggered, this, [this] { SaveClick(); });
  bar->addSeparator();
  connect(button(ToolIcons::ImportImage(), tr("Import image")), &QAction::triggered, this, &TMainWin::LoadImageClick);
  cropButton_ = button(ToolIcons::CropImage(), tr("Crop image"));
  connect(cropButton_, &QAction::triggered, this, &TMainWin::CropClick);
}

void TMainWin::CreateCentralArea() {
  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The card list: a grey column of toggle buttons, one per record.
  list_ = new QScrollArea(central);
  list_->setFixedWidth(kListWidth);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setFrameShape(QFrame::NoFrame);
  // A click on a card takes the focus here, so that the keys then move the selection.
  list_->setFocusPolicy(Qt::StrongFocus);
  // The filter turns the arrow, page, Home and End keys pressed on the list into record changes;
  // see eventFilter.
  list_->installEventFilter(this);
  QPalette grey = list_->palette();
  grey.setColor(QPalette::Window, QColor(128, 128, 128));
  auto* column = new QWidget;
  column->setAutoFillBackground(true);
  column->setPalette(grey);
  list_->viewport()->setAutoFillBackground(true);
  list_->viewport()->setPalette(grey);
  auto* buttons = new QVBoxLayout(column);
  buttons->setContentsMargins(0, kListSpacing, 0, kListSpacing);
  buttons->setSpacing(kListSpacing);
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  for (int i = 0; i < DeckProject::kRecordCount; ++i) {
    // Captions are the model's English names passed through tr, so RecordCaption later returns the
    // translated text.
    auto* entry = new CardListButton(i, tr(DeckProject::Caption(i).c_str()), column);
    buttons->addWidget(entry, 0, Qt::AlignHCenter);
    // The button's id is its record index, so idClicked hands SelectRecord the index directly; the
    // exclusive group keeps exactly one button checked.
    group_->addButton(entry, i);
    buttons_[size_t(i)] = entry;
  }
  connect(group_, &QButtonGroup::idClicked, this, &TMainWin::SelectRecord);
  list_->setWidgetResizable(true);  // the column takes the viewport's width, buttons centred
  list_->setWidget(column);
  layout->addWidget(list_);

  // The preview at the picture's own size, top-left in a scrolling area.
  previewArea_ = new QScrollArea(central);
  previewArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  previewArea_->setFocusPolicy(Qt::StrongFocus);
  previewWidget_ = new PreviewWidget;
  previewArea_->setWidget(previewWidget_);
  connect(previewWidget_, &PreviewWidget::MouseDown, this, &TMainWin::PreviewMouseDown);
  connect(previewWidget_, &PreviewWidget::MouseMove, this, &TMainWin::PreviewMouseMove);
  // The release coordinates are not passed on; the crop tool only learns that the button was let
  // go.
  connect(previewWidget_, &PreviewWidget::MouseUp, this, [this](int, int) { PreviewMouseUp(); });
  layout->addWidget(previewArea_, 1);

  setCentralWidget(central);
}

void TMainWin::CreateStatusBar() {
  modifiedPanel_ = new QLabel(this);
  modifiedPanel_->setFixedWidth(kModifiedPanelWidth);
  messagePanel_ = new QLabel(this);
  statusBar()->addWidget(modifiedPanel_);
  statusBar()->addWidget(messagePanel_, 1);
}

QString TMainWin::GetStatusText(int panel) const {
  return panel == 0 ? modifiedPanel_->text() : messagePanel_->text();
}

// Clears every record of project_ and rebuilds all 57 thumbnails from the empty records. It then
// selects record 0, which also refreshes the preview.
void TMainWin::ResetCardList() {
  for (int i = 0; i < DeckProject::kRecordCount; ++i) {
    project_.GetRecord(i).Clear();
    RebuildThumbnail(i);
  }
  SelectRecord(0);
}

void TMainWin::RebuildThumbnail(int index) {
  // The bitmap is local, so the button's copy in SetThumbnail is what keeps the picture after this
  // returns.
  const Bitmap thumbnail = DeckMaker::BuildThumbnail(project_.GetRecord(index), index, symbols_);
  buttons_[size_t(index)]->SetThumbnail(WrapBitmap(thumbnail));
}

void TMainWin::SelectRecord(int index) {
  // Indexes outside 0-56 are ignored.
  if (index < 0 || index >= DeckProject::kRecordCount) return;
  selected_ = index;
  // Checking a button in the exclusive group unchecks the previously selected one.
  buttons_[size_t(index)]->setChecked(true);
  // Before the first showing the viewport has no size yet and would scroll wrongly.
  if (list_->isVisible()) list_->ensureWidgetVisible(buttons_[size_t(index)], 0, kListSpacing);
  ShowPreview();
}

bool TMainWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key with any modifier besides the keypad flag, Shift+Down for example, is left to the
    // default handling.
    if (key->modifiers() & ~Qt::KeypadModifier) return QMainWindow::eventFilter(watched, event);
    const int target = RecordAfterKey(key->key());
    if (target >= 0) {
      // A handled key is consumed even when it does not move the selection, so the scroll area
      // does not also scroll on it.
      if (target != selected_) SelectRecord(target);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

int TMainWin::RecordAfterKey(int key) const {
  const int last = DeckProject::kRecordCount - 1;
  // The page is the number of whole buttons, with their spacing, that fit in the viewport; it is
  // at least 1 when the viewport is shorter than one button.
  const int page = std::max(1, list_->viewport()->height() / (CardListButton::kHeight + kListSpacing));
  switch (key) {
    case Qt::Key_Up:
      return std::max(0, selected_ - 1);
    case Qt::Key_Down:
      return std::min(last, selected_ + 1);
    case Qt::Key_PageUp:
      return std::max(0, selected_ - page);
    case Qt::Key_PageDown:
      return std::min(last, selected_ + page);
    case Qt::Key_Home:
      return 0;
    case Qt::Key_End:
      return last;
    default:
      // -1 tells eventFilter that the key is not one of the list's.
      return -1;
  }
}

void TMainWin::ShowPreview() {
  // The crop is removed and detached from the old picture before preview_ is replaced, then
  // attached to the new one.
  crop_.Remove();
  crop_.SetPreview(nullptr);
  preview_ = Bitmap();
  const CardInfo& record = project_.GetRecord(selected_);
  if (record.HasPicture()) {
    // The picture as the card library decodes a loaded picture; nothing when it cannot be
    // read (the thumbnail shows no picture either).
    Card card;
    // An unreadable file leaves preview_ empty, so the preview shows nothing.
    if (card.LoadImage(record.path)) preview_ = card.GetBitmap();
  }
  crop_.SetPreview(&preview_);
  const Rect crop = record.CropWithin(preview_.GetWidth(), preview_.GetHeight());
  // The stored crop is shown only when CropWithin, given the picture's size, yields a non-empty
  // rectangle.
  if (!crop.IsEmpty()) crop_.Show(crop.left, crop.top, crop.Width(), crop.Height());
  previewWidget_->SetBitmap(&preview_);
  UpdateCropEnabled();
}

void TMainWin::UpdateCropEnabled() {
  // Crop in the menu and on the toolbar is available only while a crop rectangle is on the
  // preview.
  cropAction_->setEnabled(crop_.IsShown());
  cropButton_->setEnabled(crop_.IsShown());
}

void TMainWin::MarkModified() { saved_ = false; }

void TMainWin::UpdateStatusBar() {
  modifiedPanel_->setText(saved_ ? QString() : tr("Modified"));
  messagePanel_->clear();
}

void TMainWin::ShowMessage(const QString& message) {
  messagePanel_->setText(message);
  // Long work runs on this thread: paint the message before it starts.
  messagePanel_->repaint();
}

void TMainWin::EnterBusy() {
  // The counter nests. Only the outermost EnterBusy disables the window and sets the wait cursor,
  // and only the matching last LeaveBusy undoes it.
  if (busyCount_++ == 0) {
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

void TMainWin::LeaveBusy() {
  // An unmatched LeaveBusy does nothing, so the counter never drops below 0.
  if (busyCount_ == 0) return;
  if (--busyCount_ == 0) {
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    previewArea_->setFocus();
  }
}

bool TMainWin::ConfirmDiscard() {
  if (saved_) return true;
  const QMessageBox::StandardButton answer = QMessageBox::question(
      this, tr("Warning - Deck Editor"), tr("The current changes will be lost!\n\nWould you like to save them?"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  // Yes proceeds only when the save succeeded, and a cancelled Save As dialog counts as a failure;
  // Cancel returns false.
  if (answer == QMessageBox::Yes) return SaveClick();
  return answer == QMessageBox::No;
}

void TMainWin::NewClick() {
  if (!ConfirmDiscard()) return;
  ResetCardList();
  // A fresh project counts as saved, so a New straight after New asks nothing.
  saved_ = true;
  ShowPreview();
  UpdateStatusBar();
}

void TMainWin::OpenClick() {
  if (!ConfirmDiscard()) return;
  const QString path = dialogs_->ChooseProjectToOpen(this, projectPath_);
  if (path.isEmpty()) return;
  OpenProject(path);
  UpdateStatusBar();
}

void TMainWin::ReopenClick(const QString& path) {
  if (!ConfirmDiscard()) return;
  OpenProject(path);
}

bool TMainWin::OpenProject(const QString& path) {
  EnterBusy();
  ShowMessage(tr("Loading %1...").arg(path));
  // Loaded into a separate project, so a failed load keeps project_, its path and its saved state.
  DeckProject read;
  const bool opened = read.Load(ToStored(path));
  if (opened) {
    project_ = std::move(read);
    for (int i = 0; i < DeckProject::kRecordCount; ++i) RebuildThumbnail(i);
    saved_ = true;
    projectPath_ = path;
    SelectRecord(0);
    UpdateStatusBar();
    // Only a project that opened successfully is added to the recent list.
    recent_->Add(path);
  }
  // Clears the loading message whether or not the load succeeded.
  messagePanel_->clear();
  LeaveBusy();
  return opened;
}

bool TMainWin::SaveClick() {
  // Without a path, Save behaves like Save as.
  if (projectPath_.isEmpty()) return SaveAsClick();
  return WriteProject();
}

bool TMainWin::SaveAsClick() {
  const QString path = dialogs_->ChooseProjectToSave(this);
  // Cancelling the dialog returns false, which makes ConfirmDiscard stop the pending action.
  if (path.isEmpty()) return false;
  projectPath_ = path;
  return WriteProject();
}

bool TMainWin::WriteProject() {
  if (!project_.Save(ToStored(projectPath_))) {
    QMessageBox::critical(this, tr("Error - Deck Editor"),
                          tr("The project could not be saved to\n%1\n\nThe previous file, if any, is unchanged.")
                              .arg(projectPath_));
    return false;
  }
  recent_->Add(projectPath_);
  saved_ = true;
  UpdateStatusBar();
  return true;
}

void TMainWin::LoadImageClick() {
  const QStringList files =
      dialogs_->ChoosePictures(this, FromStored(project_.GetRecord(selected_).path));
  if (files.isEmpty()) return;
  // Each file goes to its own record, the order kept even where a file cannot be read.
  const int taken = int(std::min<qsizetype>(files.size(), DeckProject::kRecordCount - selected_));
  QStringList unreadable;
  bool changed = false;
  EnterBusy();
  for (int i = 0; i < taken; ++i) {
    const int index = selected_ + i;
    // Works on a copy, so an unreadable file leaves the record untouched; the copy is committed
    // only after its thumbnail was built.
    CardInfo candidate = project_.GetRecord(index);  // keeps its crop
    candidate.path = ToStored(files[i]);
    Bitmap thumbnail;
    if (!DeckMaker::BuildReadThumbnail(candidate, index, symbols_, thumbnail)) {
      unreadable << RecordCaption(index) + ": " + files[i];
      continue;
    }
    project_.GetRecord(index) = candidate;
    buttons_[size_t(index)]->SetThumbnail(WrapBitmap(thumbnail));
    changed = true;
  }
  LeaveBusy();
  if (changed) {
    MarkModified();
    ShowPreview();
    UpdateStatusBar();
  }
  QStringList problems;
  if (!unreadable.isEmpty()) {
    problems << tr("These pictures could not be read; their cards were left as they were:\n\n") +
                    ListedLines(unreadable, kListedPictures);
  }
  // Files beyond the last record are reported by count, not by name.
  const qsizetype leftOut = files.size() - taken;
  if (leftOut > 0) {
    problems << tr("%1 of the %2 pictures %3 left out: the cards from %4 to %5 take only %6.")
                    .arg(leftOut)
                    .arg(files.size())
                    .arg(leftOut == 1 ? tr("was") : tr("were"))
                    .arg(RecordCaption(selected_), RecordCaption(DeckProject::kRecordCount - 1))
                    .arg(taken);
  }
  if (!problems.isEmpty()) QMessageBox::warning(this, tr("Warning - Deck Editor"), problems.join("\n\n"));
}

void TMainWin::ClearImageClick() {
  // Only the path is cleared; the rest of the record, its crop included, stays.
  project_.GetRecord(selected_).path.clear();
  RebuildThumbnail(selected_);
  MarkModified();
  ShowPreview();
  UpdateStatusBar();
}

void TMainWin::CropClick() {
  // Does nothing unless the crop tool reports a croppable rectangle. The preview is not reloaded,
  // since the picture has not changed.
  if (!crop_.CanCrop()) return;
  project_.GetRecord(selected_).SetCrop(crop_.GetLeft(), crop_.GetTop(), crop_.GetWidth(), crop_.GetHeight());
  RebuildThumbnail(selected_);
  MarkModified();
  UpdateStatusBar();
}

void TMainWin::MakeClick() {
  // The back and all 52 faces must have pictures before the user is even asked for a deck file.
  const std::vector<int> missing = project_.MissingPictures();
  if (!missing.empty()) {
    QStringList cards;
    for (const int record : missing) cards << RecordCaption(record);
    QMessageBox::critical(this, tr("Deck Editor - Zel Solitaire"),
                          "To create a deck you must at least select an image\n"
                          "for the back side and for all the cards!\n\n"
                          "These cards have no image yet:\n" +
                              ListedLines(cards, kListedMissingCards));
    return;
  }
  const QString path = dialogs_->ChooseDeckToSave(this);
  if (path.isEmpty()) return;
  EnterBusy();
  // Progress messages from Make are translated and painted into the message panel while the window
  // is busy.
  const DeckMaker::Result result = DeckMaker::Make(
      project_, deck_, symbols_, ToStored(path),
      [this](const std::string& message) { ShowMessage(tr(message.c_str())); });
  LeaveBusy();

  // A failed save and unreadable pictures are reported separately, so one run can show both boxes.
  if (result.status == DeckMaker::Result::Status::SaveFailed) {
    QMessageBox::critical(this, tr("Error - Deck Editor"),
                          tr("The deck file could not be written:\n%1\n\nThe previous file, if any, is unchanged.")
                              .arg(path));
  }
  if (!result.unreadable.empty()) {
    QStringList pictures;
    for (const int record : result.unreadable) {
      pictures << RecordCaption(record) + ": " + FromStored(project_.GetRecord(record).path);
    }
    QMessageBox::warning(this, tr("Warning - Deck Editor"),
                         tr("These pictures could not be read or hold no image; their cards were "
                            "left as they were:\n\n") + ListedLines(pictures, kListedPictures));
  }
}

QString TMainWin::GetThemePicturesFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/themes";
}

void TMainWin::ImportThemeClick() {
  // The user is asked first because a successful import replaces every record.
  if (!ConfirmDiscard()) return;
  const QString chosen = dialogs_->ChooseTheme(this);
  if (chosen.isEmpty()) return;
  // Turns the chosen file into the theme that ThemePictures writes from; the progress message
  // names this theme.
  const std::string theme = ThemePictures::ThemeOf(ToStored(chosen));
  EnterBusy();
  ShowMessage(tr("Importing %1...").arg(FromStored(theme)));
  std::vector<std::string> pictures;
  std::string error;
  const bool written = ThemePictures::Write(theme, ToStored(GetThemePicturesFolder()), Deck::kDefaultWidth,
                                            Deck::kDefaultHeight, pictures, error);
  if (written) {
    project_.Clear();
    for (int i = 0; i < DeckProject::kRecordCount; ++i) {
      // Each record gets the path at its own index in pictures.
      project_.GetRecord(i).path = pictures[size_t(i)];
      RebuildThumbnail(i);
    }
    // The imported project has no file yet, so the next Save asks for a name, and the project
    // counts as modified.
    projectPath_.clear();
    MarkModified();
    SelectRecord(0);
  }
  // Runs whether or not the import worked, which also clears the importing message.
  UpdateStatusBar();
  LeaveBusy();
  if (!written) {
    QMessageBox::warning(this, tr("Warning - Deck Editor"),
                         tr("The card theme could not be imported; the project is unchanged.\n\n") +
                             QString::fromLocal8Bit(error.c_str()));
  }
}

QString TMainWin::RecordCaption(int record) const { return buttons_[size_t(record)]->text(); }

void TMainWin::AboutClick() {
  // The window is not modal; clicking again raises the window that is already open.
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void TMainWin::HomepageClick() { QDesktopServices::openUrl(QUrl(Links::kHomePage)); }

void TMainWin::EscapePressed() {
  // Repaints only when a crop was actually removed; the crop actions are updated either way.
  if (crop_.Remove()) previewWidget_->update();
  UpdateCropEnabled();
}

void TMainWin::PreviewMouseDown(int x, int y) {
  crop_.MouseDown(x, y);
  previewWidget_->update();
}

void TMainWin::PreviewMouseMove(int x, int y) {
  // While dragging, moves go to the crop tool and the preview is redrawn, with no hover cursor or
  // hint.
  if (crop_.GetMode() != CropTool::Mode::Idle) {
    crop_.MouseMove(x, y);
    previewWidget_->update();
    return;
  }
  const CropTool::Hover hover = crop_.MouseMove(x, y);
  switch (hover) {
    case CropTool::Hover::ResizeRising:
      previewWidget_->setCursor(Qt::SizeBDiagCursor);
      break;
    case CropTool::Hover::ResizeFalling:
      previewWidget_->setCursor(Qt::SizeFDiagCursor);
      break;
    case CropTool::Hover::Move:
      previewWidget_->setCursor(Qt::PointingHandCursor);
      break;
    case CropTool::Hover::Nothing:
      previewWidget_->unsetCursor();
      break;
  }
  const QString hint = tr(std::string(CropTool::HoverHint(hover)).c_str());
  // The hint is set only when it changed, so moving within one zone does not rewrite the panel on
  // every move.
  if (messagePanel_->text() != hint) messagePanel_->setText(hint);
}

void TMainWin::PreviewMouseUp() {
  // Only a completed move is stored: the new left and top are written and the crop's stored size
  // is kept.
  if (crop_.MouseUp() == CropTool::Release::Moved) {
    CardInfo& record = project_.GetRecord(selected_);
    record.cropLeft = crop_.GetLeft();
    record.cropTop = crop_.GetTop();
    // The thumbnail follows a crop in force to its new place.
    if (record.HasCrop()) RebuildThumbnail(selected_);
    MarkModified();
    UpdateStatusBar();
  }
  UpdateCropEnabled();
  previewWidget_->update();
}

void TMainWin::closeEvent(QCloseEvent* event) {
  // A cancelled discard keeps the window open and leaves the placement unsaved.
  if (!ConfirmDiscard()) {
    event->ignore();
    return;
  }
  // The geometry is saved only when the window really closes.
  EditorSettings::Open().setValue(QString(EditorSettings::kMainWinGroup) + "/" + kPlacementKey, saveGeometry());
  // The About window is a separate dialog window, so it is hidden along with this one.
  about_->hide();
  event->accept();
}
