// The game program: the application, the main window, then the About and Rules windows (all
// hidden), then the event loop, which shows the main window.

#include "DataFolder.h"
#include "SafeApplication.h"
#include "SettingsStore.h"
#include "TAboutWin.h"
#include "TMainWin.h"
#include "TRulesWin.h"
#include "Translations.h"

#include <exception>
#include <memory>

int main(int argc, char** argv) {
  SafeApplication app(argc, argv);
  QCoreApplication::setOrganizationName(SettingsStore::kOrganization);
  QCoreApplication::setApplicationName(SettingsStore::kApplication);
  QCoreApplication::setApplicationVersion(QString("%1.%2").arg(TAboutWin::kMajorVersion)
                                              .arg(TAboutWin::kMinorVersion));
  QGuiApplication::setDesktopFileName("zelsolitaire");
  // A settings file that is no regular file must be set aside before anything reads it.
  SettingsStore::CheckFiles();
  // The desktop's language, where a translation of it is installed; English otherwise.
  Translations::Install("zelsolitaire", Translations::Folders(QCoreApplication::applicationDirPath()));
  try {
    auto mainWin =
        std::make_unique<TMainWin>(FindDataFolder(QCoreApplication::applicationDirPath()));
    auto* aboutWin = new TAboutWin(mainWin.get());
    auto* rulesWin = new TRulesWin(mainWin.get());
    mainWin->SetAboutWin(aboutWin);
    mainWin->SetRulesWin(rulesWin);
    mainWin->show();
    const int result = app.exec();
    mainWin.reset();
    return result;
  } catch (const std::exception& error) {
    SafeApplication::ShowError(QString::fromLocal8Bit(error.what()));
    return 1;
  }
}
