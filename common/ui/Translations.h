#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The programs' translations (Qt Linguist): PROGRAM_LANG.qm files ("zelsolitaire_de.qm",
// "deckeditor_de.qm") in a "translations" folder beside the data: the program's folder's
// "translations" (the build tree) or "../share/zelsolitaire/translations" beside the program
// (installed). English is the source language and needs no file.
namespace Translations {

// The folders looked in, in order, for a program in `programFolder`.
QStringList Folders(const QString& programFolder);

// Installs the translation of `program` that follows `locale`'s user-interface languages (with
// QLocale::system(), the desktop's: LANGUAGE, LC_ALL, LC_MESSAGES, LANG), and Qt's own for the
// standard buttons where the system has it. Returns whether a translation of the program was
// installed; without one every text stays English. Needs a QCoreApplication. Installing again
// replaces what an earlier call installed.
bool Install(const QString& program, const QStringList& folders, const QLocale& locale = QLocale::system());

// Removes what Install installed; the texts made afterwards are English again.
void Remove();

// The language of the installed translation ("de"), or empty when the program speaks English.
QString Language();

}  // namespace Translations
