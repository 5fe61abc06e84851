/*
 * Shared helpers for the window tests. Each settings helper opens its own QSettings on the
 * program's organization and application names, and the writers sync at once. ClearSettings also
 * deletes the folder of saved games and deal history. WaitFor polls a condition while it processes
 * events. TestDataFolder builds a temporary data folder with one generated deck and the rules
 * files it is asked for. MessageRecorder and UrlRecorder take over message boxes and desktop links
 * for as long as they live.
 */
#include "UiTestSupport.h"

#include "Bitmap.h"
#include "Card.h"
#include "Deck.h"
#include "GameFiles.h"
#include "SettingsStore.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

void ClearSettings() {
  QSettings settings(SettingsStore::kOrganization, SettingsStore::kApplication);
  settings.clear();
  // The windows are tested with the table's animations off: every picture is the final one.
  settings.setValue("Animations", false);
  // Flushes the store now rather than when the object is destroyed, so a window built right after
  // this reads the animation setting already in place.
  settings.sync();
  // The games in progress and the history of deals go with the settings.
  QDir(QFile::decodeName(GameFiles::Folder().c_str())).removeRecursively();
}

QVariant ReadSetting(const QString& key) {
  QSettings settings(SettingsStore::kOrganization, SettingsStore::kApplication);
  return settings.value(key);
}

void WriteSetting(const QString& key, const QVariant& value) {
  QSettings settings(SettingsStore::kOrganization, SettingsStore::kApplication);
  settings.setValue(key, value);
  settings.sync();
}

bool SettingExists(const QString& key) {
  QSettings settings(SettingsStore::kOrganization, SettingsStore::kApplication);
  return settings.contains(key);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  // The condition is tested before the deadline. A condition that already holds therefore returns
  // true even with a timeout of 0.
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    // Processes events for 10 ms between tests, so the condition is rechecked about every 10 ms
    // until the deadline passes.
    QTest::qWait(10);
  }
  return true;
}

TestDataFolder::TestDataFolder(const std::vector<QString>& rulesFor) {
  QDir(dir_.path()).mkpath("Decks");
  QDir(dir_.path()).mkpath("Rules");
  WriteDeck(FilePath("Decks/Fernhollow.deck"), 0x2040A0);
  for (const QString& name : rulesFor) {
    WriteFile("Rules/" + name + ".txt", ("Rules of " + name + "\nSecond line\n").toUtf8());
  }
}

bool TestDataFolder::WriteDeck(const QString& path, uint32_t back) {
  // Small pictures keep the test fast; the game scales them to its card size.
  constexpr int kWidth = 22;
  constexpr int kHeight = 32;
  Deck deck;
  deck.GetBack().SetImage(Bitmap(kWidth, kHeight, back));
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    Card* card = deck.GetCard(i);
    // Face i gets value i/4+1 and suit i%4. For example, i=0..3 give value 1 in the four suits,
    // and i=5 gives value 2 in suit 1.
    card->SetValue(uint8_t(i / 4 + 1), CardSuit(i % 4));
    card->SetImage(Bitmap(kWidth, kHeight, 0xF0F0F0));
  }
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) {
    deck.GetPlaceholder(i)->SetImage(Bitmap(kWidth, kHeight, 0x30A030));
  }
  return deck.Save(QFile::encodeName(path).toStdString());
}

void TestDataFolder::WriteFile(const QString& relative, const QByteArray& bytes) const {
  QFile file(FilePath(relative));
  // If the file cannot be opened, nothing is written and nothing is reported.
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

MessageRecorder::MessageRecorder(QMessageBox::StandardButton answer)
    : answer_(std::make_shared<QMessageBox::StandardButton>(answer)),
      messages_(std::make_shared<std::vector<Message>>()) {
  // The handler captures the shared pointers and not this. A later SetAnswer therefore changes the
  // answer the installed handler gives, and the messages land in the vector that Messages returns.
  MessageHook::SetHandler([answer = answer_, messages = messages_](
                              QMessageBox::Icon icon, const QString& title, const QString& text,
                              QMessageBox::StandardButtons) {
    messages->push_back({icon, title, text});
    return *answer;
  });
}

MessageRecorder::~MessageRecorder() { MessageHook::SetHandler({}); }

UrlRecorder::UrlRecorder() {
  // Registers the Open slot by name, so opening an https or mailto address goes to Open until the
  // destructor unregisters both schemes.
  QDesktopServices::setUrlHandler("https", this, "Open");
  QDesktopServices::setUrlHandler("mailto", this, "Open");
}

UrlRecorder::~UrlRecorder() {
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("mailto");
}
