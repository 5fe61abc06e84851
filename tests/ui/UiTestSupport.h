#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "MessageHook.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QTemporaryDir>
#include <QVariant>

// Helpers shared by the window tests. The settings live in a temporary folder that the test
// program's main sets up before the first QSettings use (XDG_CONFIG_HOME).

// Empties the whole settings store, but for the table's animations, which it keeps off.
void ClearSettings();
// Reads and writes "group/name" values of the program's settings as QSettings sees them.
QVariant ReadSetting(const QString& key);
void WriteSetting(const QString& key, const QVariant& value);
bool SettingExists(const QString& key);

// Runs the event loop until `condition` holds or `timeoutMs` passed; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 2000);

// A data folder like the program's: Decks/Fernhollow.deck (a small deck whose back is one
// flat colour) and Rules/<name>.txt for the names given.
class TestDataFolder {
 public:
  explicit TestDataFolder(const std::vector<QString>& rulesFor = {});
  QString Path() const { return dir_.path(); }
  QString FilePath(const QString& relative) const { return dir_.filePath(relative); }
  // Writes a deck file whose back and faces are the flat colour `back` (0xRRGGBB).
  static bool WriteDeck(const QString& path, uint32_t back);
  void WriteFile(const QString& relative, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};

// Answers every message box while it lives, recording what was asked.
class MessageRecorder {
 public:
  struct Message {
    QMessageBox::Icon icon;
    QString title;
    QString text;
  };
  explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::No);
  ~MessageRecorder();
  void SetAnswer(QMessageBox::StandardButton answer) { *answer_ = answer; }
  const std::vector<Message>& Messages() const { return *messages_; }

 private:
  std::shared_ptr<QMessageBox::StandardButton> answer_;
  std::shared_ptr<std::vector<Message>> messages_;
};

// Records the addresses that the windows ask the desktop to open (https and mailto) while it
// lives, instead of opening them.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  UrlRecorder();
  ~UrlRecorder() override;
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.append(url); }
};
