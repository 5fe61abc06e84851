/*
 * Writes a theme, imported through ThemeImporter, as one PNG per picture into a newly made folder.
 * FileNames fixes the records' order and names, and RecordBitmap maps a record number back to the
 * deck's picture. Write walks both together, saving each picture with WritePng. NameOf and ThemeOf
 * turn a chosen path into the theme and its folder name.
 */
#include "ThemePictures.h"

#include <filesystem>

#include <QImage>
#include <QSaveFile>
#include <QString>

#include "BitmapImage.h"
#include "Deck.h"
#include "ThemeImporter.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSuitLetters[] = "cdhs";
constexpr int kRanks = 13;
// How many numbered folders are tried beside an existing one before Write gives up.
constexpr int kMaxFolderNumber = 1000;

// The picture of record `record` (FileNames' order) in a drawn deck.
const Bitmap& RecordBitmap(Deck& deck, int record) {
  // Record 0 is the back, 1 to 4 are the placeholders, and from 5 on come the faces: record 31 is
  // face 26, which is suit 2, value 1, written as "01h.png".
  if (record == 0) return deck.GetBack().GetScaledBitmap();
  if (record <= Deck::kPlaceholderCount) return deck.GetPlaceholder(record - 1)->GetScaledBitmap();
  const int face = record - 1 - Deck::kPlaceholderCount;
  const int suit = face / kRanks;
  const int value = face % kRanks + 1;
  // The face is looked up by value and suit rather than by index; when no card matches, card
  // `face` is used.
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    const Card& card = *deck.GetCard(i);
    if (card.GetValue() == value && int(card.GetSuit()) == suit) return card.GetScaledBitmap();
  }
  return deck.GetCard(face)->GetScaledBitmap();
}

bool WritePng(const Bitmap& bitmap, const fs::path& path) {
  // QSaveFile writes to a temporary file and renames it on commit, so a failed save leaves nothing
  // at `path`.
  QSaveFile file(QString::fromStdString(path.string()));
  return file.open(QIODevice::WriteOnly) && ToImage(bitmap).save(&file, "PNG") && file.commit();
}

}  // namespace

std::vector<std::string> ThemePictures::FileNames() {
  std::vector<std::string> names{"back.png"};
  for (int k = 1; k <= Deck::kPlaceholderCount; ++k) names.push_back("placeholder" + std::to_string(k) + ".png");
  for (int suit = 0; suit < 4; ++suit) {
    for (int value = 1; value <= kRanks; ++value) {
      // Values below 10 get a leading zero, so value 7 of suit 1 is "07d.png".
      names.push_back((value < 10 ? "0" : "") + std::to_string(value) + kSuitLetters[suit] + ".png");
    }
  }
  return names;
}

std::string ThemePictures::ThemeOf(const std::string& chosen) {
  const fs::path path(chosen);
  const std::string name = path.filename().string();
  // Only these exact file names are mapped to their folder; any other path, a folder included, is
  // returned as given.
  if (name == "index.desktop" || name == "config.txt") return path.parent_path().string();
  return chosen;
}

std::string ThemePictures::NameOf(const std::string& theme) {
  fs::path path(theme);
  if (!path.has_filename()) path = path.parent_path();  // a folder named with a trailing '/'
  std::error_code code;
  // A folder keeps its whole name, dots included, while a file loses only its last extension:
  // "anglo.svgz" gives "anglo".
  std::string name = fs::is_directory(path, code) ? path.filename().string() : path.stem().string();
  for (char& c : name) {
    if (c == '/' || (unsigned char)c < 0x20) c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "theme";
  // A leading dot would hide the folder, so ".cards" becomes "_cards".
  if (name.front() == '.') name.front() = '_';
  return name;
}

bool ThemePictures::Write(const std::string& theme, const std::string& parent, int width, int height,
                          std::vector<std::string>& paths, std::string& error) {
  Deck deck;
  // The theme is imported before any folder is made, so a refused theme creates nothing.
  if (!ThemeImporter::Import(theme, width, height, deck, error)) return false;

  std::error_code code;
  // Errors here are ignored; a parent that still cannot take a folder fails in the loop below.
  fs::create_directories(parent, code);
  const std::string name = NameOf(theme);
  fs::path folder;
  for (int number = 1; number <= kMaxFolderNumber && folder.empty(); ++number) {
    const fs::path candidate = fs::path(parent) / (number == 1 ? name : name + " " + std::to_string(number));
    // create_directory returns true only for a folder it made. An existing entry of that name
    // moves on to the next number, and any other error stops the search. With "anglo" and "anglo
    // 2" present, the pictures go into "anglo 3".
    if (fs::create_directory(candidate, code)) folder = candidate;
    else if (code && code != std::errc::file_exists) break;  // the parent takes no folder
  }
  if (folder.empty()) {
    error = "cannot make a folder for the pictures in " + parent;
    return false;
  }

  const std::vector<std::string> names = FileNames();
  std::vector<std::string> written;
  for (size_t record = 0; record < names.size(); ++record) {
    const fs::path path = folder / names[record];
    if (!WritePng(RecordBitmap(deck, int(record)), path)) {
      error = "cannot write " + path.string();
      // Only the folder made above is removed, along with the pictures already written into it.
      fs::remove_all(folder, code);
      return false;
    }
    written.push_back(path.string());
  }
  paths = std::move(written);
  return true;
}
