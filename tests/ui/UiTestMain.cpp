// The window tests run on the offscreen platform with the settings in a temporary folder, which
// must be in place before anything touches QSettings.

#include <gtest/gtest.h>

#include "TLevelWin.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
  QTemporaryDir config;
  if (!config.isValid()) return 2;
  setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
  setenv("XDG_DATA_HOME", QFile::encodeName(config.path() + "/data").constData(), 1);
  // The automatic update check must fail at once, without leaving the machine.
  setenv("ZEL_UPDATE_URL", "http://127.0.0.1:9/updates.txt", 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ClearSettings();
  // A deal of Spider or Diplomat asks its level: closed without OK, it keeps the preset.
  TLevelWin::SetRunner([](TLevelWin& dialog) { dialog.reject(); });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
