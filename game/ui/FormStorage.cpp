/*
 * Stores and restores the window's placement under the value section_/Placement in the shared
 * settings, driven by an event filter on the window: the first Show restores it once, and each
 * Hide the program causes saves it.
 */
#include "FormStorage.h"

#include "SettingsStore.h"

#include <QEvent>
#include <QSettings>
#include <QWidget>

namespace {
constexpr char kPlacementKey[] = "Placement";
}

FormStorage::FormStorage(QWidget* window, const QString& section)
    : QObject(window), window_(window), section_(section) {
  window->installEventFilter(this);
}

void FormStorage::Restore() {
  // Set before reading, so that a later Show never restores again, even when nothing was stored or
  // the owner called Restore itself.
  restored_ = true;
  QSettings settings(SettingsStore::kOrganization, SettingsStore::kApplication);
  const QByteArray placement = settings.value(section_ + "/" + kPlacementKey).toByteArray();
  // With nothing stored yet, the window keeps the placement it already has.
  if (!placement.isEmpty()) window_->restoreGeometry(placement);
}

void FormStorage::Save() {
  QSettings settings(SettingsStore::kOrganization, SettingsStore::kApplication);
  settings.setValue(section_ + "/" + kPlacementKey, window_->saveGeometry());
}

bool FormStorage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Show && !restored_) {
      Restore();
    } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
      Save();  // closing hides the window; minimising (spontaneous) does not count
    }
  }
  // Events are only watched, never consumed.
  return QObject::eventFilter(watched, event);
}
