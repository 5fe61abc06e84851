#include "SettingsStore.h"

#include <limits>

#include <QSettings>
#include <QString>
#include <QVariant>

namespace {

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::unique_ptr<QSettings> OpenStore() {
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

bool ParseInteger(const QString& text, int32_t& value) {
  bool ok = false;
  const qlonglong number = text.trimmed().toLongLong(&ok, 10);
  if (!ok || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max())
    return false;
  value = int32_t(number);
  return true;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { CloseKey(); }

bool SettingsStore::KeyExists(const std::string& key) {
  auto settings = OpenStore();
  if (!key.empty()) settings->beginGroup(ToQString(key));
  return !settings->childKeys().isEmpty() || !settings->childGroups().isEmpty();
}

bool SettingsStore::OpenKey(const std::string& key, bool create) {
  CloseKey();
  if (!create && !key.empty() && !KeyExists(key)) return false;
  settings_ = OpenStore();
  if (!key.empty()) settings_->beginGroup(ToQString(key));
  key_ = key;
  open_ = true;
  return true;
}

void SettingsStore::CloseKey() {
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
