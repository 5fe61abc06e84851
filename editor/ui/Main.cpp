#include "EditorApplication.h"
#include "TMainWin.h"

int main(int argc, char** argv) {
  EditorApplication app(argc, argv);
  TMainWin mainWin;
  mainWin.show();
  return app.exec();
}
