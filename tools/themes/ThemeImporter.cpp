/*
 * Turns a theme path into a full Deck. KindOf decides the kind from the file system alone, and
 * Import checks the size before drawing anything. Import hands SVG documents to SvgTheme, a KDE
 * folder's only after KdeDocument resolves its SVG key, and hands cardset folders to PysolCardset.
 * All of them draw into a local deck. Placeholders the theme left empty get OutlinedPlaceholder,
 * and only then is everything moved into the caller's deck and its size set.
 */
#include "ThemeImporter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPainter>

#include "BitmapImage.h"
#include "ByteReader.h"
#include "Deck.h"
#include "PysolCardset.h"
#include "SvgTheme.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kKdeGroup = "[KDE Backdeck]";
constexpr std::string_view kKdeSvgKey = "SVG=";
// The placeholder's fill colour; the next line is the outline's colour.
const QColor kSlot(0x74, 0x74, 0x74);
const QColor kOutline(0xA8, 0xA8, 0xA8);
// The outline's inset, pen width and corner radius as parts of the card's width.
constexpr double kOutlineInset = 0.06;
constexpr double kOutlinePen = 0.022;
constexpr double kOutlineCorner = 0.08;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool IsFile(const fs::path& path) {
  std::error_code code;
  return fs::is_regular_file(path, code);
}

// The SVG document that a KDE theme's index.desktop names; false with a message.
bool KdeDocument(const fs::path& folder, fs::path& document, std::string& error) {
  const fs::path index = folder / "index.desktop";
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(index.string(), bytes, ThemeImporter::kMaxIndexBytes)) {
    error = "cannot read " + index.string() + " (missing, or larger than 1 MiB)";
    return false;
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  bool inGroup = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
      // Each group header resets inGroup, so an SVG key is taken only from the [KDE Backdeck]
      // group.
      inGroup = line == kKdeGroup;
      continue;
    }
    if (!inGroup || line.substr(0, kKdeSvgKey.size()) != kKdeSvgKey) continue;
    const std::string_view name = line.substr(kKdeSvgKey.size());
    // The value must be a bare file name: non-empty, without '/', not starting with '.' (which
    // also rules out ".."), and free of control characters. "SVG=../x.svg" and "SVG=sub/x.svg" are
    // refused, while checking that the file exists is left to SvgTheme::Load.
    const bool plain = !name.empty() && name.find('/') == std::string_view::npos && name.front() != '.' &&
                       std::none_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x20; });
    // The first SVG key in the group decides: a refused one fails at once, and later keys are not
    // tried.
    if (!plain) {
      error = index.string() + ": the SVG key names no file of the theme's folder";
      return false;
    }
    document = folder / std::string(name);
    return true;
  }
  error = index.string() + " has no SVG key in its " + std::string(kKdeGroup) + " group";
  return false;
}

}  // namespace

ThemeImporter::Kind ThemeImporter::KindOf(const std::string& path) {
  std::error_code code;
  const fs::path p(path);
  // An error from is_directory counts as not a folder, and the path falls through to the file
  // test.
  if (fs::is_directory(p, code)) {
    // index.desktop is tested first, so a folder holding both files is a KdeFolder.
    if (IsFile(p / "index.desktop")) return Kind::KdeFolder;
    if (IsFile(p / "config.txt")) return Kind::PysolFolder;
    return Kind::Unknown;
  }
  // The extension is compared in lower case, so "deck.SVGZ" is an SvgFile.
  const std::string ext = Lower(p.extension().string());
  if (IsFile(p) && (ext == ".svg" || ext == ".svgz")) return Kind::SvgFile;
  return Kind::Unknown;
}

bool ThemeImporter::Import(const std::string& path, int width, int height, Deck& deck, std::string& error) {
  if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide) {
    error = "the card size " + std::to_string(width) + "x" + std::to_string(height) + " is not from " +
            std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " each way";
    return false;
  }
  // Every kind draws into this local deck, so a refusal anywhere leaves `deck` as it was.
  Deck drawn;
  switch (KindOf(path)) {
    case Kind::Unknown:
      error = path + " is no card theme: neither a folder with index.desktop (KDE) or config.txt (PySolFC) "
                     "nor an .svg or .svgz file";
      return false;
    case Kind::KdeFolder:
    case Kind::SvgFile: {
      // For an SvgFile the path itself is the document. For a KDE folder it is replaced by the
      // file that the SVG key names.
      fs::path document = path;
      if (KindOf(path) == Kind::KdeFolder && !KdeDocument(path, document, error)) return false;
      SvgTheme theme;
      if (!theme.Load(document.string(), error) || !theme.Draw(width, height, drawn, error)) return false;
      break;
    }
    case Kind::PysolFolder:
      if (!PysolCardset::Draw(path, width, height, drawn, error)) return false;
      break;
  }
  // Drawn once and shared by every placeholder still without a picture. SvgTheme::Draw sets no
  // placeholders, so SVG themes get all four of these.
  const Bitmap outlined = OutlinedPlaceholder(width, height);
  for (int k = 0; k < Deck::kPlaceholderCount; ++k) {
    if (drawn.GetPlaceholder(k)->GetScaledBitmap().IsEmpty()) drawn.GetPlaceholder(k)->SetImage(outlined);
  }
  for (int i = 0; i < Deck::kFaceCount; ++i) deck.GetCard(i)->TakeContentsFrom(*drawn.GetCard(i));
  deck.GetBack().TakeContentsFrom(drawn.GetBack());
  for (int k = 0; k < Deck::kPlaceholderCount; ++k) deck.GetPlaceholder(k)->TakeContentsFrom(*drawn.GetPlaceholder(k));
  deck.Resize(width, height);
  return true;
}

Bitmap ThemeImporter::OutlinedPlaceholder(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kSlot);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset, corner and pen all scale with the width alone, and the inset is used vertically too. At
  // width 71 the inset is 4.26, the corner radius 5.68 and the pen 1.56; at width 16 the pen would
  // be 0.35 and is raised to 1.
  const double inset = kOutlineInset * width;
  const double corner = kOutlineCorner * width;
  painter.setPen(QPen(kOutline, std::max(1.0, kOutlinePen * width)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(inset, inset, width - 2 * inset, height - 2 * inset), corner, corner);
  painter.end();
  return ToBitmap(image);
}
