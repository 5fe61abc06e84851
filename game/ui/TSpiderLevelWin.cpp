/*
 * Configures the shared TLevelWin with Spider's title, its three level options and its fixed
 * client size; Ask builds the dialog on the stack and returns what Run gives for the preset.
 */
#include "TSpiderLevelWin.h"

TSpiderLevelWin::TSpiderLevelWin(QWidget* parent)
    : TLevelWin(tr("Spider - Zel Solitaire"),
                {{"Easy", tr("Thinking is tiring (1 suit)")},
                 {"Medium", tr("Got plenty of time to waste (2 suits)")},
                 {"Hard", tr("Mission Impossible (4 suits)")}},
                QSize(kClientWidth, kClientHeight), false, parent) {
  setObjectName("SpiderLevelWin");
}

int TSpiderLevelWin::Ask(QWidget* parent, int preset) {
  TSpiderLevelWin dialog(parent);
  return dialog.Run(preset);
}
