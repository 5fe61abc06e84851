#pragma once

#include "TLevelWin.h"

// Diplomat's level dialog "Diplomat - Zel Solitaire", with the usual close box: the radio
// buttons Normal "Normal (any card can move to an empty cell)" and Hard "Hard (only kings can
// move to an empty cell)" for the levels 0 and 1.
class TDiplomatLevelWin : public TLevelWin {
 public:
  static constexpr int kClientWidth = 266;
  static constexpr int kClientHeight = 113;

  explicit TDiplomatLevelWin(QWidget* parent = nullptr);

  // Asks modally over `parent`, preset with `preset`: the level chosen with OK, or `preset`
  // when the dialog was closed otherwise.
  static int Ask(QWidget* parent, int preset);
};
