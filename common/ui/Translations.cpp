/*
 * Keeps at most one program translator and one Qt translator installed in the application. Both
 * are held in a function-local static, so Remove can uninstall exactly what Install put in.
 * Install first removes the earlier pair, then looks through the folders in order for the
 * program's file. Only when that file loads does it add Qt's own translation and record the
 * language.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

struct Installed {
  std::unique_ptr<QTranslator> program;
  std::unique_ptr<QTranslator> qt;
  QString language;
};

Installed& Current() {
  static Installed installed;
  return installed;
}

}  // namespace

namespace Translations {

QStringList Folders(const QString& programFolder) {
  const QDir folder(programFolder);
  // For programFolder "/opt/zs/bin", the second entry cleans to
  // "/opt/zs/share/zelsolitaire/translations".
  return {folder.filePath("translations"), QDir::cleanPath(folder.filePath("../share/zelsolitaire/translations"))};
}

bool Install(const QString& program, const QStringList& folders, const QLocale& locale) {
  Remove();
  auto translator = std::make_unique<QTranslator>();
  bool found = false;
  for (const QString& folder : folders) {
    // Tries each of the locale's UI languages, "de_DE" then "de", and stops at English.
    if (translator->load(locale, program, "_", folder)) {
      found = true;
      break;
    }
  }
  // Nothing is installed when no folder has a file, and the earlier Remove has already left the
  // program in English.
  if (!found) return false;
  Installed& installed = Current();
  // A translator whose language() reads "de_DE" is recorded as "de".
  installed.language = translator->language().section('_', 0, 0);
  QCoreApplication::installTranslator(translator.get());
  // The application only refers to the translator, so ownership moves into the static to keep it
  // alive while it is installed.
  installed.program = std::move(translator);
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    installed.qt = std::move(qt);
  }
  return true;
}

void Remove() {
  Installed& installed = Current();
  if (installed.program) QCoreApplication::removeTranslator(installed.program.get());
  if (installed.qt) QCoreApplication::removeTranslator(installed.qt.get());
  // Destroys both translators only after they are taken out of the application, and clears the
  // language.
  installed = Installed{};
}

QString Language() { return Current().language; }

}  // namespace Translations
