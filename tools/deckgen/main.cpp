// deckgen: draws the Fernhollow deck and writes it as a deck file.
//
//   deckgen OUT.deck [--png DIR [--size WxH]] [--icon SIZE FILE]...
//
// Every picture is drawn by CardPainter at 176 x 260 and written through the card library
// (Card::SetImage, Deck::Save). --png reads the written file back, as the game does, and
// saves every picture as PNG into DIR (after Deck::Resize when --size is given), to look at
// the deck as the game will show it. --icon draws the program's icon as a PNG of SIZE pixels.
// Exit status 0 on success; a failure prints one line on standard error and exits with 1.
#include "CardPainter.h"
#include "Deck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kValuesPerSuit = 13;

int Fail(const QString& message) {
  std::fprintf(stderr, "deckgen: %s\n", qPrintable(message));
  return 1;
}

Bitmap ToBitmap(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < image.width(); ++x) row[x] = line[x] & 0x00FFFFFF;
  }
  return bitmap;
}

QImage ToImage(const Bitmap& bitmap) {
  QImage image(bitmap.GetWidth(), bitmap.GetHeight(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    const uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.GetWidth(); ++x) line[x] = row[x] | 0xFF000000u;
  }
  return image;
}

// Writes the pictures of the deck file `deckFile`, read back as the game reads it.
bool ExportPng(const QString& deckFile, const QString& folder, int width, int height) {
  Deck deck;
  if (!deck.Load(deckFile.toStdString())) return false;
  if (width > 0) deck.Resize(width, height);
  if (!QDir().mkpath(folder)) return false;
  std::vector<std::pair<QString, const Bitmap*>> pictures;
  pictures.emplace_back("back", &deck.GetBack().GetScaledBitmap());
  for (int k = 0; k < Deck::kPlaceholderCount; ++k)
    pictures.emplace_back(QStringLiteral("placeholder-%1").arg(k + 1),
                          &deck.GetPlaceholder(k)->GetScaledBitmap());
  const char suitLetters[] = "cdhs";
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    const Card* card = deck.GetCard(i);
    pictures.emplace_back(QStringLiteral("%1-%2-%3")
                              .arg(i, 2, 10, QChar('0'))
                              .arg(card->GetValue())
                              .arg(suitLetters[card->GetSuit()]),
                          &card->GetScaledBitmap());
  }
  for (const auto& [name, bitmap] : pictures)
    if (!ToImage(*bitmap).save(folder + '/' + name + ".png")) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QString output, pngFolder;
  int pngWidth = 0, pngHeight = 0;
  std::vector<std::pair<int, QString>> icons;
  const QStringList args = app.arguments().mid(1);
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == "--png" && i + 1 < args.size()) {
      pngFolder = args[++i];
    } else if (arg == "--size" && i + 1 < args.size()) {
      const QStringList parts = args[++i].split('x');
      bool okW = false, okH = false;
      if (parts.size() == 2) {
        pngWidth = parts[0].toInt(&okW);
        pngHeight = parts[1].toInt(&okH);
      }
      if (!okW || !okH || pngWidth < 1 || pngHeight < 1 || pngWidth > 4096 || pngHeight > 4096)
        return Fail("--size wants WIDTHxHEIGHT, e.g. 68x100");
    } else if (arg == "--icon" && i + 2 < args.size()) {
      bool ok = false;
      const int size = args[i + 1].toInt(&ok);
      if (!ok || size < 16 || size > 1024) return Fail("--icon wants a size from 16 to 1024");
      icons.emplace_back(size, args[i + 2]);
      i += 2;
    } else if (!arg.startsWith("--") && output.isEmpty()) {
      output = arg;
    } else {
      return Fail("usage: deckgen OUT.deck [--png DIR [--size WxH]] [--icon SIZE FILE]...");
    }
  }
  if (output.isEmpty() && icons.empty())
    return Fail("usage: deckgen OUT.deck [--png DIR [--size WxH]] [--icon SIZE FILE]...");

  const QString family = CardPainter::IndexFontFamily();
  if (family == QStringLiteral("sans-serif"))
    std::fprintf(stderr,
                 "deckgen: warning: DejaVu Sans Bold not found (Debian package "
                 "fonts-dejavu-core); the corner indices use the default sans-serif font\n");
  const CardPainter painter(family);
  for (const auto& [size, file] : icons) {
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()) || !painter.Icon(size).save(file))
      return Fail("cannot write " + file);
  }
  if (output.isEmpty()) return 0;

  Deck deck;
  deck.GetBack().SetImage(ToBitmap(painter.Back()));
  for (int k = 0; k < Deck::kPlaceholderCount; ++k)
    deck.GetPlaceholder(k)->SetImage(ToBitmap(painter.Placeholder()));
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    const int value = 1 + i % kValuesPerSuit;
    const auto suit = CardSuit(i / kValuesPerSuit);
    Card* card = deck.GetCard(i);
    card->SetImage(ToBitmap(painter.Face(value, suit)));
    card->SetValue(uint8_t(value), suit);
  }
  const QFileInfo target(output);
  if (!QDir().mkpath(target.absolutePath())) return Fail("cannot make the folder of " + output);
  if (!deck.Save(output.toStdString())) return Fail("cannot write " + output);

  if (!pngFolder.isEmpty() && !ExportPng(output, pngFolder, pngWidth, pngHeight))
    return Fail("cannot export the pictures to " + pngFolder);
  return 0;
}
