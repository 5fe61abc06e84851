#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool HoldsData(const QDir& folder) {
  return QFileInfo(folder.filePath("Decks")).isDir() && QFileInfo(folder.filePath("Rules")).isDir();
}

}  // namespace

QString FindDataFolder(const QString& programFolder) {
  const QDir program(programFolder);
  if (HoldsData(program)) return program.absolutePath();
  const QDir installed(program.filePath("../share/zelsolitaire"));
  if (installed.exists()) return installed.absolutePath();
  return program.absolutePath();
}
