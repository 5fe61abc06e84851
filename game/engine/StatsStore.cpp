#include "StatsStore.h"

#include "SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <limits>

namespace {

// A file time ahead of the clock is not waited for longer than this.
constexpr int kMaxClockWaitMs = 20;

// QSettings notices another program's change by the file's size and its time in milliseconds.
// A write in the same millisecond as the one before, of the same size, would go unnoticed:
// under the lock every change therefore waits until the clock has passed the file's time.
void WaitPastModificationTime(const QString& path) {
  const QDateTime modified = QFileInfo(path).lastModified();
  if (!modified.isValid()) return;
  for (int waited = 0; waited < kMaxClockWaitMs && QDateTime::currentDateTime() <= modified;
       ++waited)
    QThread::msleep(1);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

StatsStore::Lock::Lock() {
  const QString path =
      QFile::decodeName(SettingsStore::GetFilePath().c_str()) + QLatin1String(kLockSuffix);
  QDir().mkpath(QFileInfo(path).absolutePath());
  file_ = std::make_unique<QLockFile>(path);
  locked_ = file_->tryLock(kLockTimeoutMs);
}

StatsStore::Lock::~Lock() {
  if (locked_) file_->unlock();
}

bool StatsStore::ResetStats(const std::string& key) {
  const Lock lock;
  if (!lock.IsLocked()) return false;
  SettingsStore store;
  if (!store.OpenKey(key, true)) return false;
  store.Reload();
  WaitPastModificationTime(QFile::decodeName(SettingsStore::GetFilePath().c_str()));
  const bool written = store.WriteInteger64(kPlayedValue, 0) && store.WriteInteger64(kWonValue, 0);
  store.CloseKey();
  return written;
}

bool StatsStore::AddToStats(const std::string& key, int64_t playedDelta, int64_t wonDelta,
                            Counts* after) {
  const Lock lock;
  if (!lock.IsLocked()) return false;
  SettingsStore store;
  if (!store.OpenKey(key, true)) return false;
  store.Reload();
  WaitPastModificationTime(QFile::decodeName(SettingsStore::GetFilePath().c_str()));
  Counts counts;
  store.ReadInteger64(kPlayedValue, counts.played);
  store.ReadInteger64(kWonValue, counts.won);
  counts.played = SaturatingAdd(counts.played, playedDelta);
  counts.won = SaturatingAdd(counts.won, wonDelta);
  const bool written = store.WriteInteger64(kPlayedValue, counts.played) &&
                       store.WriteInteger64(kWonValue, counts.won);
  store.CloseKey();
  if (written && after) *after = counts;
  return written;
}
