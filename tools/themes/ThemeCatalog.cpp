/*
 * Lists the card themes found under given roots without drawing any of them. Find scans each KDE,
 * GNOME and PySolFC root through Entries and keeps the entries whose name and
 * ThemeImporter::KindOf fit that kind. It reads a display name from the theme's own index.desktop,
 * file name or config.txt and builds each record with Make. When no name can be read, Make falls
 * back to ThemePictures::NameOf of the path, which also forms the id.
 */
#include "ThemeCatalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "ByteReader.h"
#include "PysolConfig.h"
#include "ThemePictures.h"

namespace fs = std::filesystem;

namespace {

constexpr char kKdeRoot[] = "/usr/share/carddecks";
constexpr char kGnomeRoot[] = "/usr/share/aisleriot/cards";
constexpr char kPysolFolder[] = "cardsets";
constexpr std::string_view kKdeGroup = "[KDE Backdeck]";
constexpr std::string_view kKdeNameKey = "Name=";
constexpr std::string_view kKdePrefix = "svg-";
// The longest name taken from a theme's own files.
constexpr size_t kMaxNameLength = 100;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// A name fit to be shown: no control characters, not too long; empty when nothing is left.
std::string Shown(std::string_view name) {
  std::string shown;
  // The cut to kMaxNameLength comes before bytes below 0x20 are dropped, so the result never
  // passes 100 bytes. Only trailing spaces are trimmed; leading ones stay.
  for (const char c : name.substr(0, kMaxNameLength)) {
    if ((unsigned char)c >= 0x20) shown += c;
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// The Name key of an index.desktop's [KDE Backdeck] group; empty when there is none.
std::string KdeName(const fs::path& index) {
  std::vector<uint8_t> bytes;
  // An unreadable or oversized index.desktop gives an empty name, so Make falls back to the folder
  // name.
  if (!ReadWholeFile(index.string(), bytes, ThemeImporter::kMaxIndexBytes)) return {};
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  bool inGroup = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Each group header sets inGroup anew, so Name keys of other groups are ignored. The match is
    // on the exact "Name=" prefix, so localised keys such as "Name[de]=" never match, and the
    // first Name in the group wins.
    if (!line.empty() && line.front() == '[') inGroup = line == kKdeGroup;
    else if (inGroup && line.substr(0, kKdeNameKey.size()) == kKdeNameKey) return Shown(line.substr(kKdeNameKey.size()));
  }
  return {};
}

// "anglo_modern_4_color" as "Anglo modern 4 color".
std::string GnomeName(const fs::path& file) {
  std::string name = Shown(file.stem().string());
  std::replace(name.begin(), name.end(), '_', ' ');
  // Only the first byte is uppercased; the rest keeps its case.
  if (!name.empty()) name.front() = char(std::toupper((unsigned char)name.front()));
  return name;
}

std::string PysolName(const fs::path& folder) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile((folder / "config.txt").string(), bytes, PysolConfig::kMaxBytes)) return {};
  // A config.txt that fails to parse gives an empty name, just as a missing one does.
  PysolConfig config;
  std::string error;
  if (!PysolConfig::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), config, error))
    return {};
  return Shown(config.name);
}

// The entries of `folder`, at most kMaxFolderEntries, sorted; none when it cannot be read.
std::vector<fs::path> Entries(const std::string& folder) {
  std::vector<fs::path> entries;
  std::error_code code;
  // An unreadable folder sets code here and the loop never runs. An error part-way through ends
  // the loop with the entries read so far.
  fs::directory_iterator it(folder, code);
  for (; !code && it != fs::directory_iterator() && entries.size() < ThemeCatalog::kMaxFolderEntries;
       it.increment(code)) {
    entries.push_back(it->path());
  }
  // Sorting comes after the cap, so in a folder of more than kMaxFolderEntries the directory's own
  // order decides which entries are kept. The sort only fixes the listing order.
  std::sort(entries.begin(), entries.end());
  return entries;
}

ThemeCatalog::Theme Make(const fs::path& path, ThemeImporter::Kind kind, std::string name) {
  ThemeCatalog::Theme theme;
  theme.path = path.string();
  theme.kind = kind;
  std::string prefix;
  switch (kind) {
    case ThemeImporter::Kind::KdeFolder:
      theme.desktop = "KDE";
      prefix = "kde-";
      break;
    case ThemeImporter::Kind::SvgFile:
      theme.desktop = "GNOME";
      prefix = "gnome-";
      break;
    // From Find only PysolFolder reaches here, though Unknown would fall into this case too.
    default:
      theme.desktop = "PySolFC";
      prefix = "pysol-";
      break;
  }
  theme.id = prefix + ThemePictures::NameOf(theme.path);
  theme.name = name.empty() ? ThemePictures::NameOf(theme.path) : std::move(name);
  return theme;
}

}  // namespace

ThemeCatalog::Roots ThemeCatalog::InstalledRoots(const std::string& dataFolder) {
  // One root per kind: the fixed desktop folders, and the cardsets folder under `dataFolder`.
  return Roots{{kKdeRoot}, {kGnomeRoot}, {(fs::path(dataFolder) / kPysolFolder).string()}};
}

std::vector<ThemeCatalog::Theme> ThemeCatalog::Find(const Roots& roots) {
  std::vector<Theme> themes;
  for (const std::string& root : roots.kde) {
    for (const fs::path& entry : Entries(root)) {
      // rfind from position 0 is a starts-with test on the folder name.
      if (entry.filename().string().rfind(kKdePrefix, 0) != 0) continue;
      if (ThemeImporter::KindOf(entry.string()) != ThemeImporter::Kind::KdeFolder) continue;
      themes.push_back(Make(entry, ThemeImporter::Kind::KdeFolder, KdeName(entry / "index.desktop")));
    }
  }
  for (const std::string& root : roots.gnome) {
    for (const fs::path& entry : Entries(root)) {
      // Only .svgz files, in any letter case, are listed for GNOME. Plain .svg files in the root
      // are passed over even though ThemeImporter reads them.
      if (Lower(entry.extension().string()) != ".svgz") continue;
      if (ThemeImporter::KindOf(entry.string()) != ThemeImporter::Kind::SvgFile) continue;
      themes.push_back(Make(entry, ThemeImporter::Kind::SvgFile, GnomeName(entry)));
    }
  }
  for (const std::string& root : roots.pysol) {
    for (const fs::path& entry : Entries(root)) {
      // KindOf calls a folder holding index.desktop a KdeFolder, so such a folder is never listed
      // here, even with a config.txt beside it.
      if (ThemeImporter::KindOf(entry.string()) != ThemeImporter::Kind::PysolFolder) continue;
      themes.push_back(Make(entry, ThemeImporter::Kind::PysolFolder, PysolName(entry)));
    }
  }
  std::stable_sort(themes.begin(), themes.end(), [](const Theme& a, const Theme& b) {
    const std::string la = Lower(a.name), lb = Lower(b.name);
    // Ties on the lower-cased name are broken by the desktop string, so "GNOME" < "KDE" <
    // "PySolFC". stable_sort keeps themes equal on both in discovery order: roots in order, then
    // entries sorted by path.
    return la != lb ? la < lb : a.desktop < b.desktop;
  });
  return themes;
}
