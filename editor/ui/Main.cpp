#include "EditorApplication.h"
#include "TMainWin.h"
#include "Translations.h"

int main(int argc, char** argv) {
  EditorApplication app(argc, argv);
  // The desktop's language, where a translation of it is installed; English otherwise.
  Translations::Install("deckeditor", Translations::Folders(QCoreApplication::applicationDirPath()));
  TMainWin mainWin;
  mainWin.show();
  return app.exec();
}
