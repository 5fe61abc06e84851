#pragma once

#include "TLevelWin.h"

// Spider's level dialog "Spider - Zel Solitaire", without buttons in its title bar: the
// radio buttons Easy "Thinking is tiring (1 suit)", Medium "Got plenty of time to waste
// (2 suits)" and Hard "Mission Impossible (4 suits)" for the levels 0, 1 and 2.
class TSpiderLevelWin : public TLevelWin {
 public:
  static constexpr int kClientWidth = 243;
  static constexpr int kClientHeight = 127;

  explicit TSpiderLevelWin(QWidget* parent = nullptr);

  // Asks modally over `parent`, preset with `preset`: the level chosen with OK, or `preset`
  // when the dialog was closed otherwise.
  static int Ask(QWidget* parent, int preset);
};
