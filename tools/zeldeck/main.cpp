// zeldeck: the card library from the command line.
//
//   zeldeck info FILE                     format, card size and one line per card
//   zeldeck export FILE DIR [--size WxH]  every image as a 24-bit BMP file
//   zeldeck make DIR OUT.deck             a deck file from a folder of pictures
//   zeldeck import THEME OUT.deck [--size WxH]  a deck file from a card theme

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Bilinear.h"
#include "BmpCodec.h"
#include "ByteReader.h"
#include "Deck.h"
#include "ImportCommand.h"
#include "InputFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kLargestExportSide = 4096;

constexpr char kSuitLetters[] = {'c', 'd', 'h', 's'};
constexpr const char* kSuitNames[] = {"clubs", "diamonds", "hearts", "spades"};
constexpr const char* kPictureExtensions[] = {"gif", "jpg", "jpeg", "bmp", "png", "ico", "emf", "wmf"};

int Usage() {
  std::fputs(
      "usage: zeldeck info FILE\n"
      "       zeldeck export FILE DIR [--size WxH]\n"
      "       zeldeck make DIR OUT.deck\n"
      "       zeldeck import THEME OUT.deck [--size WxH]\n",
      stderr);
  return kExitUsage;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "zeldeck: %s\n", message.c_str());
  return kExitFailure;
}

std::string SuitName(const Card& card) {
  const int suit = card.GetSuit();
  return suit >= 0 && suit < 4 ? kSuitNames[suit] : "suit " + std::to_string(suit);
}

char SuitLetter(const Card& card) {
  const int suit = card.GetSuit();
  return suit >= 0 && suit < 4 ? kSuitLetters[suit] : 'x';
}

struct NamedCard {
  std::string name;  // back, placeholder-1 ... placeholder-4, or the face's two-digit index
  Card* card;
  bool isFace;
};

// Back, placeholders 1-4, then the 52 faces in index order.
std::vector<NamedCard> CardsOf(Deck& deck) {
  std::vector<NamedCard> cards{{"back", &deck.GetBack(), false}};
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) {
    cards.push_back({"placeholder-" + std::to_string(i + 1), deck.GetPlaceholder(i), false});
  }
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    char index[8];
    std::snprintf(index, sizeof index, "%02d", i);
    cards.push_back({index, deck.GetCard(i), true});
  }
  return cards;
}

// Why `file` could not be opened or read, from errno as InputFile leaves it.
std::string WhyUnreadable(const std::string& file) {
  const int error = errno;
  if (error == EINVAL) return file + " is not a regular file";
  if (error == EFBIG) {
    return file + " is too large for a deck (at most " + std::to_string(Deck::kMaxFileBytes) + " bytes)";
  }
  return "cannot read " + file + ": " + std::strerror(error);
}

// Loads FILE into `deck`; on failure prints why and returns false.
bool LoadDeck(const std::string& file, Deck& deck, std::string& format) {
  std::vector<uint8_t> bytes;
  InputFile input;
  if (!input.Open(file, Deck::kMaxFileBytes) || !input.ReadAll(bytes)) {
    Fail(WhyUnreadable(file));
    return false;
  }
  ByteReader zel(bytes), reko(bytes);
  if (Deck::IsZel(zel)) {
    format = "deck";
  } else if (Deck::IsReko(reko)) {
    format = "reko";
  } else {
    Fail(file + " is neither a deck file nor a REKO cardset");
    return false;
  }
  if (!deck.LoadFromBytes(bytes)) {
    Fail(file + " is damaged or incomplete (" + format + ")");
    return false;
  }
  return true;
}

int Info(const std::string& file) {
  Deck deck;
  std::string format;
  if (!LoadDeck(file, deck, format)) return kExitFailure;
  std::printf("format: %s\n", format.c_str());
  std::printf("card size: %dx%d\n", deck.GetWidth(), deck.GetHeight());
  for (const NamedCard& c : CardsOf(deck)) {
    const Bitmap& image = c.card->GetBitmap();
    const std::string size =
        image.IsEmpty() ? "none" : std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight());
    std::printf("%s: value %d, suit %s, image %s\n", c.name.c_str(), c.card->GetValue(), SuitName(*c.card).c_str(),
                size.c_str());
  }
  return 0;
}

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return {};
  if (w < 1 || h < 1 || w > kLargestExportSide || h > kLargestExportSide) return {};
  return std::pair{w, h};
}

int Export(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::optional<std::pair<int, int>> size;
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
    size = ParseSize(value);
    if (!size) return Fail("--size wants WIDTHxHEIGHT between 1 and " + std::to_string(kLargestExportSide) +
                           ", not \"" + value + "\"");
  }
  if (positional.size() != 2) return Usage();
  const std::string& file = positional[0];
  const fs::path dir = positional[1];

  Deck deck;
  std::string format;
  if (!LoadDeck(file, deck, format)) return kExitFailure;
  std::error_code error;
  fs::create_directories(dir, error);
  if (!fs::is_directory(dir, error)) return Fail("cannot create the folder " + dir.string());

  for (const NamedCard& c : CardsOf(deck)) {
    const Bitmap& picture = c.card->GetBitmap();
    if (picture.IsEmpty()) continue;
    // One card at a time: only the card being written is held at the export size.
    Bitmap resized;
    if (size && (picture.GetWidth() != size->first || picture.GetHeight() != size->second)) {
      BilinearFilter(picture, resized, size->first, size->second);
    }
    const Bitmap& image = resized.IsEmpty() ? picture : resized;
    std::string name = c.name;
    if (c.isFace) name += "-" + std::to_string(c.card->GetValue()) + "-" + SuitLetter(*c.card);
    const fs::path target = dir / (name + ".bmp");
    if (!WriteFileAtomically(target.string(), BmpCodec::Encode(image))) {
      return Fail("cannot write " + target.string());
    }
  }
  return 0;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

int Make(const std::string& dirName, const std::string& out) {
  const fs::path dir = dirName;
  std::error_code error;
  if (!fs::is_directory(dir, error)) return Fail(dirName + " is not a folder");

  // Every picture in the folder by its name without the extension, lower case. Only folders
  // are passed over: any other entry with a picture's extension is read, so one that cannot
  // be (a symlink loop, a FIFO, a device) is named as unreadable.
  std::map<std::string, std::vector<fs::path>> pictures;
  fs::directory_iterator it(dir, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code kind;
    if (entry.is_directory(kind)) continue;
    const std::string ext = Lower(entry.path().extension().string());
    const bool accepted = std::any_of(std::begin(kPictureExtensions), std::end(kPictureExtensions),
                                      [&](const char* e) { return ext == std::string(".") + e; });
    if (accepted) pictures[Lower(entry.path().stem().string())].push_back(entry.path());
  }
  if (error) return Fail("cannot list " + dirName);

  Deck deck;
  struct Wanted {
    std::string stem;
    Card* card;
    bool required;
  };
  std::vector<Wanted> wanted{{"back", &deck.GetBack(), true}};
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) {
    wanted.push_back({"placeholder-" + std::to_string(i + 1), deck.GetPlaceholder(i), false});
  }
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    Card* face = deck.GetCard(i);
    face->SetValue(uint8_t(1 + i % 13), CardSuit(i / 13));
    wanted.push_back({std::to_string(1 + i % 13) + "-" + kSuitLetters[i / 13], face, true});
  }

  std::vector<std::string> missing, unreadable, ambiguous;
  for (const Wanted& w : wanted) {
    const auto found = pictures.find(w.stem);
    if (found == pictures.end()) {
      if (w.required) missing.push_back(w.stem);
      continue;
    }
    if (found->second.size() > 1) {
      ambiguous.push_back(w.stem);
      continue;
    }
    if (!w.card->LoadImage(found->second.front().string())) {
      unreadable.push_back(found->second.front().filename().string());
      continue;
    }
    w.card->ScaleImage(Deck::kDefaultWidth, Deck::kDefaultHeight);
    w.card->DropOriginal();
  }
  auto list = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
  };
  bool failed = false;
  if (!missing.empty()) failed = Fail("missing pictures in " + dirName + ": " + list(missing)) != 0;
  if (!ambiguous.empty()) failed = Fail("more than one picture for: " + list(ambiguous)) != 0;
  if (!unreadable.empty()) failed = Fail("cannot read the pictures: " + list(unreadable)) != 0;
  if (failed) return Fail("nothing written");
  if (!deck.Save(out)) return Fail("cannot write " + out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // The library reports failures by its results; what escapes it (memory running out while
  // a picture is scaled or written) ends the command with a message, never an abort.
  try {
    if (command == "info" && rest.size() == 1) return Info(rest[0]);
    if (command == "export") return Export(rest);
    if (command == "make" && rest.size() == 2) return Make(rest[0], rest[1]);
    if (command == "import") return RunImportCommand(rest);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory: " + command + " stopped");
  } catch (const std::exception& error) {
    return Fail(command + " stopped: " + error.what());
  }
  return Usage();
}
