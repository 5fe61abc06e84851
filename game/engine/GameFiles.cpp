#include "GameFiles.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "ByteReader.h"
#include "CardGame.h"
#include "DealHistory.h"
#include "GameTable.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
constexpr char kOrganizationFolder[] = "ZelSoftware";
constexpr char kApplicationFolder[] = "ZelSolitaire";
}  // namespace

std::string GameFiles::Folder() {
  // The program sets its organisation and application names, so this is its AppDataLocation;
  // built here from them so that a test program (with names of its own) finds the same folder.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QFile::encodeName(base + "/" + kOrganizationFolder + "/" + kApplicationFolder)
      .toStdString();
}

bool GameFiles::MakeFolder() { return QDir().mkpath(QFile::decodeName(Folder().c_str())); }

std::string GameFiles::SavePath(const std::string& name) {
  std::string file;
  for (char c : name)
    if (c != ' ') file += c;
  return Folder() + "/" + file + kSaveSuffix;
}

std::optional<SavedGame> GameFiles::Capture(const CardGame& game) {
  if (!game.GetRules() || game.GetDealNumber() == 0) return std::nullopt;
  const GameTable& table = game.GetTable();
  SavedGame saved;
  saved.game = game.GetName();
  saved.dealNumber = game.GetDealNumber();
  saved.level = game.GetDealtLevel();
  saved.countedPlayed = game.IsPlayedCounted();
  saved.countedWon = game.IsWonCounted();
  saved.clockMs = table.GetClock().ElapsedMs();
  saved.moves = table.GetMoveCount();
  saved.position = game.GetPosition();
  const auto modelOf = [](const std::vector<TablePosition>& steps,
                          std::vector<model::Position>& out) {
    for (const TablePosition& step : steps)
      if (step.GetModel()) out.push_back(*step.GetModel());
  };
  modelOf(table.GetUndoSteps(), saved.undo);
  modelOf(table.GetRedoSteps(), saved.redo);
  return saved;
}

bool GameFiles::Save(const CardGame& game) {
  const std::optional<SavedGame> saved = Capture(game);
  const std::string path = SavePath(game.GetName());
  if (!saved || saved->countedWon) {
    std::remove(path.c_str());
    return saved.has_value();
  }
  if (!MakeFolder()) return false;
  return WriteFileAtomically(path, EncodeSavedGame(*saved));
}

std::optional<SavedGame> GameFiles::Load(const std::string& name) {
  const std::string path = SavePath(name);
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, SavedGame::kMaxFileBytes)) {
    if (errno == ENOENT) return std::nullopt;
  } else if (std::optional<SavedGame> saved = DecodeSavedGame(bytes, name)) {
    return saved;
  }
  const std::string aside = path + kBadSuffix;
  if (std::rename(path.c_str(), aside.c_str()) != 0) std::remove(path.c_str());
  return std::nullopt;
}

GameFiles::LoadResult GameFiles::Resume(CardGame& game) {
  if (!game.GetRules()) return LoadResult::None;
  const bool existed = QFile::exists(QFile::decodeName(SavePath(game.GetName()).c_str()));
  const std::optional<SavedGame> saved = Load(game.GetName());
  if (!saved) return existed ? LoadResult::SetAside : LoadResult::None;
  game.ResumeDeal(saved->dealNumber, saved->level, saved->position, saved->countedPlayed,
                  saved->countedWon);
  std::vector<TablePosition> undo;
  std::vector<TablePosition> redo;
  for (const model::Position& p : saved->undo) undo.push_back(TablePosition::OfModel(p));
  for (const model::Position& p : saved->redo) redo.push_back(TablePosition::OfModel(p));
  GameTable& table = game.GetTable();
  table.SetHistory(std::move(undo), std::move(redo));
  table.SetMoveCount(saved->moves);
  table.GetClock().Reset(saved->clockMs);
  return LoadResult::Resumed;
}

void GameFiles::Abandon(const std::string& name) {
  const std::optional<SavedGame> saved = Load(name);
  if (saved && saved->countedPlayed && !saved->countedWon) {
    DealHistory::Add({int64_t(std::time(nullptr)), saved->game, false, saved->clockMs,
                      saved->moves, saved->dealNumber});
  }
  std::remove(SavePath(name).c_str());
}
