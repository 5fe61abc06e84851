/*
 * Hands the shared level dialog Diplomat's title, two choices and size, and runs it through Run,
 * which keeps the preset unless OK is clicked.
 */
#include "TDiplomatLevelWin.h"

TDiplomatLevelWin::TDiplomatLevelWin(QWidget* parent)
    : TLevelWin(tr("Diplomat - Zel Solitaire"),
                {{"Normal", tr("Normal (any card can move to an empty cell)")},
                 {"Hard", tr("Hard (only kings can move to an empty cell)")}},
                QSize(kClientWidth, kClientHeight), true, parent) {
  setObjectName("DiplomatLevelWin");
}

int TDiplomatLevelWin::Ask(QWidget* parent, int preset) {
  TDiplomatLevelWin dialog(parent);
  return dialog.Run(preset);
}
