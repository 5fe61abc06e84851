#pragma once

#include <optional>
#include <string>

#include "SavedGame.h"

class CardGame;

// The games in progress kept between runs: one save file per game (SavedGame's layout) in the
// program's data folder, the folder QStandardPaths::AppDataLocation names for the program
// (".../ZelSoftware/ZelSolitaire" under the user's data folder), which also holds the history
// of deals (DealHistory).
//
// Saves are written atomically. A save is read whole, at most SavedGame::kMaxFileBytes, and
// taken only when every part of it is sound; a save that cannot be taken (damaged, another
// program's file, a later version's, a FIFO or a huge file) is never read again: it is renamed
// to its name + kBadSuffix (replacing an older one), or removed when it cannot be renamed.
class GameFiles {
 public:
  static constexpr const char* kSaveSuffix = ".save";
  static constexpr const char* kBadSuffix = ".bad";

  // The data folder, without a trailing slash.
  static std::string Folder();
  // Creates the folder when it is missing; false when it cannot.
  static bool MakeFolder();
  // The save of game `name`: the name without spaces + kSaveSuffix ("FreeCell.save").
  static std::string SavePath(const std::string& name);

  // The game in progress of `game` as it lies on its table: the position, the table's undo and
  // redo history, clock and moves, the deal's number and level and whether it was counted.
  // nullopt for a game without rules or without a deal.
  static std::optional<SavedGame> Capture(const CardGame& game);
  // Writes the game in progress of `game` to its save. A deal that was won (or nothing to
  // save) removes the save instead, so that the next start deals anew. False when the
  // write failed.
  static bool Save(const CardGame& game);

  enum class LoadResult { None, Resumed, SetAside };
  // Reads the save of `game`: a sound one is laid on the table (CardGame::ResumeDeal, then the
  // table's history, clock and moves) and stays in place until the next Save; a save that
  // cannot be taken is set aside and the table is left as it was.
  static LoadResult Resume(CardGame& game);
  // Reads the save of `name` without playing it: the sound save, or nullopt (a save that
  // cannot be taken is set aside).
  static std::optional<SavedGame> Load(const std::string& name);
  // Removes the save of `name`; a deal in it that was counted as played and not won is
  // recorded as lost (DealHistory): the player chose not to resume it.
  static void Abandon(const std::string& name);
};
