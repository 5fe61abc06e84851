/*
 * Keeps the per-user settings in QSettings, after first checking that its files can be read
 * without hanging or reading an outsized file. A file that cannot pass is never touched: all
 * QSettings user-scope paths are moved, for the whole run, to a private temporary folder. A file
 * that fails to parse is first copied aside. Each store opens its own QSettings through OpenStore,
 * which repeats the checks. Reads go through StoredText and a strict parse, and every write is
 * synced at once, so its result reports whether the disk write succeeded.
 */
#include "SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <cerrno>
#include <limits>

namespace {

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The private folder that replaces the user's configuration folder once its files were found
// unusable; it lives until the program ends.
QTemporaryDir*& PrivateFolder() {
  // Never deleted, so the folder and its files last until the program ends; being non-null also
  // marks the private folder as in use.
  static QTemporaryDir* folder = nullptr;
  return folder;
}

QString ConfigFolder() {
  if (const QTemporaryDir* folder = PrivateFolder()) return folder->path();
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Fallback when Qt reports no configuration location.
  if (folder.isEmpty()) folder = QDir::homePath() + QLatin1String("/.config");
  return folder;
}

QString OrganizationFilePath() {
  return ConfigFolder() + '/' + QLatin1String(SettingsStore::kOrganization) +
         QLatin1String(".conf");
}

QString ApplicationFilePath() {
  return ConfigFolder() + '/' + QLatin1String(SettingsStore::kOrganization) + '/' +
         QLatin1String(SettingsStore::kApplication) + QLatin1String(".conf");
}

// Whether QSettings may read the file: absent, unreadable (its own open then fails at once) or
// a regular file of sensible size. Opening without blocking keeps a FIFO from stopping us.
bool IsSafeToRead(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // Any other open failure (absent file, no permission) is left for QSettings to meet, since its
  // own open then fails at once.
  if (fd < 0) return errno != ENXIO;  // ENXIO: a socket, which QSettings cannot read either
  struct stat info {};
  // The checks run on the open descriptor, so they apply to the very file that was opened.
  const bool safe = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    info.st_size <= SettingsStore::kMaxFileBytes;
  ::close(fd);
  return safe;
}

void UsePrivateFolder() {
  if (PrivateFolder()) return;
  auto* folder = new QTemporaryDir;
  // When no temporary folder can be made, nothing changes and the next CheckFiles tries again.
  if (!folder->isValid()) {
    delete folder;
    return;
  }
  PrivateFolder() = folder;
  // Redirects every user-scope QSettings opened from now on, in both formats, into the private
  // folder.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder->path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder->path());
  qWarning("The settings file is not a regular file of sensible size; this run keeps its "
           "settings to itself.");
}

// Copies a file that does not parse cleanly to <file>.bak, unless that copy is there already.
// Only a store that parses the file itself learns of the damage, so this runs before any other.
void BackUpIfDamaged(const QString& path) {
  if (!QFile::exists(path)) return;
  {
    const QSettings probe(path, QSettings::IniFormat);
    probe.allKeys();  // the file is parsed at the first look into it
    if (probe.status() != QSettings::FormatError) return;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.read(SettingsStore::kMaxFileBytes);
  const QString backupPath = path + QLatin1String(SettingsStore::kBackupSuffix);
  QFile existing(backupPath);
  // An identical backup already exists, so a file that stays damaged across runs is not written
  // again.
  if (existing.open(QIODevice::ReadOnly) && existing.read(SettingsStore::kMaxFileBytes) == bytes)
    return;
  QSaveFile backup(backupPath);
  // QSaveFile replaces the backup only on commit, which happens only after every byte was written.
  if (backup.open(QIODevice::WriteOnly) && backup.write(bytes) == bytes.size()) backup.commit();
}

std::unique_ptr<QSettings> OpenStore() {
  // Runs on every open, so stores opened after the files turn unusable still end up in the private
  // folder.
  SettingsStore::CheckFiles();
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QString::fromLatin1(SettingsStore::kOrganization),
                                     QString::fromLatin1(SettingsStore::kApplication));
}

// The stored text of a plain value; false for a missing value or a list (a value with
// unquoted commas in the file), which no caller ever wrote.
bool StoredText(const QSettings& settings, const std::string& name, QString& text) {
  const QVariant value = settings.value(ToQString(name));
  if (!value.isValid()) return false;
  if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
    return false;
  if (!value.canConvert<QString>()) return false;
  text = value.toString();
  return true;
}

bool ParseInteger64(const QString& text, int64_t& value) {
  bool ok = false;
  // Trimmed, base 10 only: " 42 " reads as 42, while "0x2A" and "4.5" fail.
  const qlonglong number = text.trimmed().toLongLong(&ok, 10);
  if (!ok) return false;
  value = int64_t(number);
  return true;
}

bool ParseInteger(const QString& text, int32_t& value) {
  int64_t number = 0;
  // 3000000000 parses as a 64-bit number but is refused here rather than wrapped.
  if (!ParseInteger64(text, number) || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max())
    return false;
  value = int32_t(number);
  return true;
}

}  // namespace

SettingsStore::SettingsStore() = default;

bool SettingsStore::CheckFiles() {
  if (PrivateFolder()) return false;
  if (!IsSafeToRead(OrganizationFilePath()) || !IsSafeToRead(ApplicationFilePath())) {
    UsePrivateFolder();
    return false;
  }
  BackUpIfDamaged(ApplicationFilePath());
  return true;
}

std::string SettingsStore::GetFilePath() {
  return QFile::encodeName(ApplicationFilePath()).toStdString();
}

SettingsStore::~SettingsStore() { CloseKey(); }

// Uses a store of its own, not the one opened by any instance; the empty key checks the top level.
bool SettingsStore::KeyExists(const std::string& key) {
  auto settings = OpenStore();
  if (!key.empty()) settings->beginGroup(ToQString(key));
  return !settings->childKeys().isEmpty() || !settings->childGroups().isEmpty();
}

bool SettingsStore::OpenKey(const std::string& key, bool create) {
  CloseKey();
  // An empty key always opens, since the top level needs no existence check.
  if (!create && !key.empty() && !KeyExists(key)) return false;
  settings_ = OpenStore();
  if (!key.empty()) settings_->beginGroup(ToQString(key));
  key_ = key;
  open_ = true;
  return true;
}

void SettingsStore::CloseKey() {
  // Syncing before the reset writes anything still pending; reset alone would leave that to the
  // QSettings destructor.
  if (settings_) settings_->sync();
  settings_.reset();
  key_.clear();
  open_ = false;
}

bool SettingsStore::ValueExists(const std::string& name) const {
  return open_ && settings_->contains(ToQString(name));
}

bool SettingsStore::ReadInteger(const std::string& name, int32_t& value) const {
  QString text;
  if (!open_ || !StoredText(*settings_, name, text)) return false;
  return ParseInteger(text, value);
}

bool SettingsStore::ReadInteger64(const std::string& name, int64_t& value) const {
  QString text;
  if (!open_ || !StoredText(*settings_, name, text)) return false;
  return ParseInteger64(text, value);
}

void SettingsStore::Reload() {
  // Both writes what this store holds and rereads the file.
  if (settings_) settings_->sync();
}

bool SettingsStore::ReadString(const std::string& name, std::string& value) const {
  QString text;
  if (!open_ || !StoredText(*settings_, name, text)) return false;
  value = text.toStdString();
  return true;
}

bool SettingsStore::ReadBool(const std::string& name, bool& value) const {
  QString text;
  if (!open_ || !StoredText(*settings_, name, text)) return false;
  const QString word = text.trimmed().toLower();
  // Examples: "TRUE" reads true, "0" false, "2" true; "yes" fails and leaves `value` untouched.
  if (word == QLatin1String("true")) {
    value = true;
    return true;
  }
  if (word == QLatin1String("false")) {
    value = false;
    return true;
  }
  int32_t number = 0;
  if (!ParseInteger(word, number)) return false;
  value = number != 0;
  return true;
}

bool SettingsStore::WriteInteger(const std::string& name, int32_t value) {
  if (!open_) return false;
  settings_->setValue(ToQString(name), int(value));
  // Syncing after every write makes status() report this write's result rather than a later one's.
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

bool SettingsStore::WriteString(const std::string& name, const std::string& value) {
  if (!open_) return false;
  settings_->setValue(ToQString(name), ToQString(value));
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

bool SettingsStore::WriteBool(const std::string& name, bool value) {
  if (!open_) return false;
  settings_->setValue(ToQString(name), value);
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

bool SettingsStore::WriteInteger64(const std::string& name, int64_t value) {
  if (!open_) return false;
  settings_->setValue(ToQString(name), qlonglong(value));
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}
