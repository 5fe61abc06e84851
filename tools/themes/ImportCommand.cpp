/*
 * Parses the words of the import command, then starts a windowless Qt application, has
 * ThemeImporter draw the theme into a Deck and saves that deck. Arguments are checked before Qt
 * starts, so wrong usage never reaches Qt, and the deck file is written only after the import has
 * succeeded.
 */
#include "ImportCommand.h"

#include <cstdio>
#include <optional>

#include <QGuiApplication>

#include "Deck.h"
#include "ThemeImporter.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Usage() {
  std::fputs("usage: zeldeck import THEME OUT.deck [--size WxH]\n", stderr);
  return kExitUsage;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "zeldeck: %s\n", message.c_str());
  return kExitFailure;
}

// Exactly three fields must convert: "68x100" gives 3 and is taken, while "68x100px" also fills
// `extra`, returns 4 and is refused; either side outside kMinSide to kMaxSide is refused too.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return {};
  if (w < ThemeImporter::kMinSide || h < ThemeImporter::kMinSide || w > ThemeImporter::kMaxSide ||
      h > ThemeImporter::kMaxSide) {
    return {};
  }
  return std::pair{w, h};
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::pair<int, int> size{Deck::kDefaultWidth, Deck::kDefaultHeight};
  // Both "--size 68x100" and "--size=68x100" are accepted, and a later one overrides an earlier
  // one; a trailing "--size" with no value falls through to the usage error.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (args[i] == "--size" && i + 1 < args.size()) {
      value = args[++i];
    } else if (args[i].rfind("--size=", 0) == 0) {
      value = args[i].substr(7);
    } else if (args[i].rfind("--", 0) == 0) {
      return Usage();
    } else {
      positional.push_back(args[i]);
      continue;
    }
    const auto parsed = ParseSize(value);
    if (!parsed) {
      return Fail("--size wants WIDTHxHEIGHT between " + std::to_string(ThemeImporter::kMinSide) + " and " +
                  std::to_string(ThemeImporter::kMaxSide) + ", not \"" + value + "\"");
    }
    size = *parsed;
  }
  if (positional.size() != 2) return Usage();

  // Drawing needs Qt's fonts, never a window: the offscreen platform serves with or without
  // a display. Qt's warnings (a malformed document's lines among them) are left out: the
  // refusal below names what is wrong.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "zeldeck: %s\n", qPrintable(message));
  });
  // QGuiApplication keeps references to argc and argv for its whole life, so they are static and
  // outlive it.
  static int argc = 1;
  static char name[] = "zeldeck";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  Deck deck;
  std::string error;
  if (!ThemeImporter::Import(positional[0], size.first, size.second, deck, error)) {
    return Fail(error + "; nothing written");
  }
  if (!deck.Save(positional[1])) return Fail("cannot write " + positional[1]);
  return 0;
}
