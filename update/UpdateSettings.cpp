/*
 * Splits a backslash-separated key into a QSettings organisation, application and group in the
 * constructor; the read and write methods each open a fresh QSettings on those names and do
 * nothing when the constructor rejected the key.
 */
#include "UpdateSettings.h"

#include <QSettings>
#include <QStringList>

namespace {
const QString kGroup = QStringLiteral("Update");
const QString kEnabled = QStringLiteral("Enabled");
}  // namespace

UpdateSettings::UpdateSettings(const char* settingsKey) {
  if (!settingsKey) return;
  const QStringList parts =
      QString::fromUtf8(settingsKey).split(QChar('\\'), Qt::SkipEmptyParts);
  if (parts.size() < 3 || parts[0].compare(QStringLiteral("Software"), Qt::CaseInsensitive) != 0)
    return;
  organisation_ = parts[1];
  application_ = parts[2];
  // For "Software\A\B\C\D" the group is "C/D/Update".
  group_ = (parts.mid(3) << kGroup).join(QChar('/'));
}

bool UpdateSettings::ReadEnabled() const {
  if (!IsValid()) return true;
  const QSettings settings(organisation_, application_);
  const QVariant value = settings.value(group_ + '/' + kEnabled);
  bool ok = false;
  const int number = value.toInt(&ok);
  return !ok || number != 0;
}

void UpdateSettings::WriteEnabled(bool enabled) const {
  if (!IsValid()) return;
  QSettings settings(organisation_, application_);
  settings.setValue(group_ + '/' + kEnabled, enabled ? 1 : 0);
}
