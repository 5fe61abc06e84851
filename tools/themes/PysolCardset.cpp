/*
 * Turns a PySolFC cardset folder into a Deck: it indexes the folder's regular files by lower-case
 * name, parses config.txt with PysolConfig, then loads and scales the 52 faces, one back and the
 * optional empty-pile pictures into a scratch Deck. Every missing or unreadable picture is
 * collected before failing, so one message names them all; only when nothing is wrong are the
 * pictures moved into the caller's deck.
 */
#include "PysolCardset.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

#include "ByteReader.h"
#include "Deck.h"
#include "PysolConfig.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRanks = 13;
constexpr char kSuitLetters[] = {'c', 'd', 'h', 's'};  // in CardSuit's order
// PySolFC's empty-foundation pictures of clubs, diamonds, hearts and spades: bottom04 to
// bottom07 hold clubs, spades, hearts, diamonds.
constexpr int kSuitBottoms[] = {4, 7, 6, 5};
constexpr size_t kListedNames = 8;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Gives two digits for 0 to 99, as the rank files want: 1 gives "01" and 13 gives "13".
std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

// At most kListedNames names go into the message: ten names give the first eight followed by ",
// ... (10 in all)".
std::string List(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size() && i < kListedNames; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > kListedNames) text += ", ... (" + std::to_string(names.size()) + " in all)";
  return text;
}

}  // namespace

bool PysolCardset::Draw(const std::string& folder, int width, int height, Deck& deck, std::string& error) {
  // The folder's regular files by their lower-case names.
  std::map<std::string, fs::path> files;
  std::error_code code;
  size_t entries = 0;
  // The error_code forms keep a vanishing or unreadable folder from throwing; names that differ
  // only in case collapse to one map entry.
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    if (++entries > kMaxFolderEntries) {
      error = folder + " holds more than " + std::to_string(kMaxFolderEntries) + " entries";
      return false;
    }
    std::error_code kind;
    if (it->is_regular_file(kind)) files[Lower(it->path().filename().string())] = it->path();
  }
  if (code) {
    error = "cannot list " + folder;
    return false;
  }

  const auto configFile = files.find("config.txt");
  std::vector<uint8_t> bytes;
  if (configFile == files.end() || !ReadWholeFile(configFile->second.string(), bytes, PysolConfig::kMaxBytes + 1)) {
    error = "cannot read config.txt in " + folder + " (missing, or larger than " +
            std::to_string(PysolConfig::kMaxBytes / 1024) + " KiB)";
    return false;
  }
  PysolConfig config;
  if (!PysolConfig::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), config, error)) {
    error = folder + ": " + error;
    return false;
  }

  Deck loaded;
  std::vector<std::string> missing, unreadable;
  // Loads `name` into `card` at the deck's size; false when it is not there.
  auto load = [&](const std::string& name, Card& card, bool required) {
    const auto found = files.find(Lower(name));
    if (found == files.end()) {
      if (required) missing.push_back(name);
      return false;
    }
    if (!card.LoadImage(found->second.string()) || card.GetBitmap().IsEmpty()) {
      unreadable.push_back(name);
      return false;
    }
    card.ScaleImage(width, height);
    card.DropOriginal();
    return true;
  };
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    const int rank = 1 + i % kRanks;
    Card& face = *loaded.GetCard(i);
    face.SetValue(uint8_t(rank), CardSuit(i / kRanks));
    // Index i gives rank 1 + i % 13 and suit i / 13: i = 14 is the two of diamonds, file 02d plus
    // the extension.
    load(TwoDigits(rank) + kSuitLetters[i / kRanks] + config.extension, face, true);
  }
  std::vector<std::string> backs{config.back};
  for (const std::string& back : config.backs) {
    if (std::find(backs.begin(), backs.end(), back) == backs.end()) backs.push_back(back);
  }
  // A cardset whose listed backs are all absent still has its back*.EXT pictures.
  for (const auto& [name, path] : files) {
    if (name.rfind("back", 0) == 0 && name.size() > config.extension.size() &&
        name.compare(name.size() - config.extension.size(), config.extension.size(), config.extension) == 0) {
      backs.push_back(path.filename().string());
    }
  }
  bool backFound = false, hasBack = false;
  for (const std::string& back : backs) {
    if (files.count(Lower(back))) {
      backFound = true;
      hasBack = load(back, loaded.GetBack(), true);
      break;
    }
  }
  for (int k = 0; k < Deck::kPlaceholderCount; ++k) {
    load("bottom" + TwoDigits(kSuitBottoms[k]) + config.extension, *loaded.GetPlaceholder(k), false);
  }

  if (!missing.empty() || !unreadable.empty() || !hasBack) {
    error = folder + ":";
    if (!missing.empty()) error += " missing pictures " + List(missing) + ";";
    if (!unreadable.empty()) error += " pictures that cannot be read " + List(unreadable) + ";";
    if (!backFound) error += " no back (config.txt names " + List(backs) + ");";
    // Drops the last ';': at least one clause was added, since a back that was found but not
    // loaded is listed as unreadable.
    error.pop_back();
    return false;
  }
  for (int i = 0; i < Deck::kFaceCount; ++i) deck.GetCard(i)->TakeContentsFrom(*loaded.GetCard(i));
  deck.GetBack().TakeContentsFrom(loaded.GetBack());
  for (int k = 0; k < Deck::kPlaceholderCount; ++k) deck.GetPlaceholder(k)->TakeContentsFrom(*loaded.GetPlaceholder(k));
  return true;
}
