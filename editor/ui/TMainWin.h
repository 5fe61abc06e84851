#pragma once

#include <array>
#include <memory>

#include "Bitmap.h"
#include "CornerSymbols.h"
#include "CropTool.h"
#include "Deck.h"
#include "DeckProject.h"

#include <QMainWindow>
#include <QString>

class CardListButton;
class FileDialogs;
class PreviewWidget;
class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QScrollArea;
class RecentFiles;
class TAboutWin;

// The deck editor's main window. It owns the project's 57 records, the deck that Make fills,
// the preview bitmap with the crop tool drawn on it, and the corner symbols. The user picks a
// record in the card list on the left, imports a picture for it, crops it in the preview on
// the right, keeps the work in a project file and makes a deck file from it.
//
// Questions, warnings and errors are modal message boxes; a project file that cannot be read
// is ignored without a message, a project or deck file that cannot be written is reported,
// and an imported picture that cannot be read is named and leaves its card as it was.
class TMainWin : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kInitialWidth = 514;
  static constexpr int kInitialHeight = 390;
  static constexpr int kListWidth = 125;
  static constexpr int kListSpacing = 6;
  static constexpr int kModifiedPanelWidth = 80;

  explicit TMainWin(QWidget* parent = nullptr);
  ~TMainWin() override;

  // Replaces the file dialogs (tests answer them in place of the user).
  void SetFileDialogs(std::unique_ptr<FileDialogs> dialogs);

  const DeckProject& GetProject() const { return project_; }
  const Deck& GetDeck() const { return deck_; }
  int GetSelected() const { return selected_; }
  bool IsSaved() const { return saved_; }
  const QString& GetProjectPath() const { return projectPath_; }
  bool IsBusy() const { return busyCount_ > 0; }
  // Panel 0 shows "Modified" while there are unsaved changes; panel 1 shows messages.
  QString GetStatusText(int panel) const;
  CardListButton* GetListButton(int record) const { return buttons_[size_t(record)]; }
  QScrollArea* GetCardList() const { return list_; }
  const CropTool& GetCropTool() const { return crop_; }
  const Bitmap& GetPreviewBitmap() const { return preview_; }
  PreviewWidget* GetPreview() const { return previewWidget_; }
  RecentFiles* GetRecentProjects() const { return recent_; }
  TAboutWin* GetAboutWin() const { return about_; }
  QAction* GetCropAction() const { return cropAction_; }
  QAction* GetCropButton() const { return cropButton_; }
  QMenu* GetReopenMenu() const { return reopenMenu_; }

  // The window's commands, named after the menu items and tool-bar buttons that start them.
  void NewClick();
  void OpenClick();
  void ReopenClick(const QString& path);
  // Save and Save as return whether the project was written.
  bool SaveClick();
  bool SaveAsClick();
  void LoadImageClick();
  void ClearImageClick();
  void CropClick();
  void MakeClick();
  // File > Import card theme...: after ConfirmDiscard, draws the chosen theme's 57 pictures
  // at the deck's size as PNG files into a new folder under GetThemePicturesFolder() and
  // starts a new, unsaved project of them, to be cropped and made as any other. A theme that
  // is refused is named in a warning and changes nothing.
  void ImportThemeClick();
  // The user's data folder's "themes" folder: ~/.local/share/ZelSoftware/ZelSolitaire/themes.
  static QString GetThemePicturesFolder();
  void AboutClick();
  void HomepageClick();
  void EscapePressed();

  // Shows record `index` (0-56) in the preview and checks its list button.
  void SelectRecord(int index);
  // Opens a project file: all or nothing, no message when it cannot be read. Returns
  // whether the project was replaced.
  bool OpenProject(const QString& path);
  // With unsaved changes, asks whether to save them (Yes/No/Cancel). True when the caller
  // may go on: No, or Yes and the project was saved. Cancel, or a save that failed or was
  // cancelled, stops the caller, so no change is ever lost behind the user's back.
  bool ConfirmDiscard();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // In the card list, Up, Down, Page Up, Page Down, Home and End move the selection and
  // scroll to it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Puts the window in the middle of its screen's free area (the first start's placement).
  void CentreOnScreen();
  void CreateMenus();
  void CreateToolBar();
  void CreateCentralArea();
  void CreateStatusBar();

  void ResetCardList();
  void RebuildThumbnail(int index);
  // The record that a key in the card list selects, or -1 for a key that selects nothing.
  int RecordAfterKey(int key) const;
  // The caption that the card list shows for `record`.
  QString RecordCaption(int record) const;
  void ShowPreview();
  void MarkModified();
  void UpdateStatusBar();
  void ShowMessage(const QString& message);
  void UpdateCropEnabled();
  void EnterBusy();
  void LeaveBusy();
  bool WriteProject();

  void PreviewMouseDown(int x, int y);
  void PreviewMouseMove(int x, int y);
  void PreviewMouseUp();

  DeckProject project_;
  int selected_ = 0;
  QString projectPath_;
  bool saved_ = true;
  Deck deck_;
  CornerSymbols symbols_;
  Bitmap preview_;
  CropTool crop_;
  int busyCount_ = 0;
  std::unique_ptr<FileDialogs> dialogs_;

  std::array<CardListButton*, DeckProject::kRecordCount> buttons_{};
  QButtonGroup* group_ = nullptr;
  QScrollArea* list_ = nullptr;
  QScrollArea* previewArea_ = nullptr;
  PreviewWidget* previewWidget_ = nullptr;
  QLabel* modifiedPanel_ = nullptr;
  QLabel* messagePanel_ = nullptr;
  QAction* cropAction_ = nullptr;
  QAction* cropButton_ = nullptr;
  QMenu* reopenMenu_ = nullptr;
  RecentFiles* recent_ = nullptr;
  TAboutWin* about_ = nullptr;
};
