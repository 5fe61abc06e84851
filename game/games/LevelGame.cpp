/*
 * Adds the level to the base statistics load and save, in the same settings key; when the key
 * cannot be opened, only the level is skipped.
 */
#include "LevelGame.h"

#include "SettingsStore.h"

void LevelGame::LoadStats(const std::string& key) {
  CardGame::LoadStats(key);
  SettingsStore store;
  if (!store.OpenKey(key, false)) return;
  store.ReadInteger(kLevelValue, level_);
  store.CloseKey();
}

void LevelGame::SaveStats(const std::string& key) {
  CardGame::SaveStats(key);
  SettingsStore store;
  if (!store.OpenKey(key, true)) return;
  store.WriteInteger(kLevelValue, level_);
  store.CloseKey();
}
