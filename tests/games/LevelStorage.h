#pragma once

// Checks shared by the games that keep a level beside their statistics (Spider, Diplomat).

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "LevelGame.h"
#include "SettingsStore.h"
#include "TestSupport.h"

namespace position {

// ReadStats takes "Level" from the game's statistics key: `storedText` (an integer) reads as
// `stored`; a missing value, a value that is not an integer (`notAnInteger`) or a missing key
// keeps the level as it was (1). Then WriteStats and ReadStats give back the level `level`
// with the counts `played` and `won`. Leaves the settings empty.
inline void ExpectLevelKeptBesideStatistics(LevelGame& game, const char* storedText, int32_t stored,
                                            const char* notAnInteger, int32_t level, int32_t played,
                                            int32_t won) {
  struct Case {
    const char* name;
    bool writeKey;
    const char* levelText;  // nullptr: no "Level" value
    int32_t expected;
  };
  const Case cases[] = {
      {"stored level", true, storedText, stored},
      {"no level value", true, nullptr, 1},
      {"not an integer", true, notAnInteger, 1},
      {"no key", false, nullptr, 1},
  };
  const std::string key = game.GetStatsKey();
  for (const Case& k : cases) {
    testkit::ClearSettings();
    if (k.writeKey) {
      SettingsStore store;
      ASSERT_TRUE(store.OpenKey(key, true));
      store.WriteInteger("Played", 5);
      if (k.levelText) store.WriteString(LevelGame::kLevelValue, k.levelText);
      store.CloseKey();
    }
    game.SetLevel(1);
    game.ReadStats();
    EXPECT_EQ(game.GetLevel(), k.expected) << k.name;
  }
  testkit::ClearSettings();
  game.SetLevel(level);
  game.SetPlayed(played);
  game.SetWon(won);
  game.WriteStats();
  game.SetLevel(0);
  game.SetPlayed(0);
  game.SetWon(0);
  game.ReadStats();
  EXPECT_EQ(game.GetLevel(), level);
  EXPECT_EQ(game.GetPlayed(), played);
  EXPECT_EQ(game.GetWon(), won);
  testkit::ClearSettings();
}

}  // namespace position
