#include "ThemeImporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QGuiApplication>

#include "Deck.h"
#include "Fixtures.h"
#include "PysolConfig.h"
#include "ThemeFixtures.h"

namespace {

namespace fs = std::filesystem;
using fixtures::TempDir;
using themefixtures::CardColour;
using themefixtures::Cardset;
using themefixtures::SvgNaming;

constexpr int kBack = 52;
constexpr int kFirstBottom = 53;
constexpr uint32_t kOutlinedSlot = 0x747474;

void WriteText(const std::string& path, const std::string& text) {
  fixtures::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

uint32_t Centre(Card& card) {
  const Bitmap& b = card.GetScaledBitmap();
  return b.IsEmpty() ? 0xDEADBEEF : b.GetPixel(b.GetWidth() / 2, b.GetHeight() / 2);
}

// Every face has its colour, value and suit, every card the size; the back its colour.
void ExpectDeck(Deck& deck, int width, int height, const std::string& name) {
  EXPECT_EQ(deck.GetWidth(), width) << name;
  EXPECT_EQ(deck.GetHeight(), height) << name;
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    Card& card = *deck.GetCard(i);
    EXPECT_EQ(card.GetValue(), 1 + i % 13) << name << " face " << i;
    EXPECT_EQ(card.GetSuit(), CardSuit(i / 13)) << name << " face " << i;
    EXPECT_EQ(card.GetScaledBitmap().GetWidth(), width) << name << " face " << i;
    EXPECT_EQ(card.GetScaledBitmap().GetHeight(), height) << name << " face " << i;
    EXPECT_EQ(Centre(card), CardColour(i)) << name << " face " << i;
  }
  EXPECT_EQ(Centre(deck.GetBack()), CardColour(kBack)) << name;
  for (int k = 0; k < Deck::kPlaceholderCount; ++k) {
    EXPECT_EQ(deck.GetPlaceholder(k)->GetScaledBitmap().GetWidth(), width) << name << " placeholder " << k;
  }
}

// A deck whose every card is marked, to see that a refused import leaves it alone.
void Mark(Deck& deck) {
  fixtures::FillDeck(deck);
}

void ExpectUntouched(Deck& deck, Deck& reference, const std::string& name) {
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    EXPECT_EQ(deck.GetCard(i)->GetScaledBitmap(), reference.GetCard(i)->GetScaledBitmap()) << name;
  }
  EXPECT_EQ(deck.GetBack().GetScaledBitmap(), reference.GetBack().GetScaledBitmap()) << name;
  EXPECT_EQ(deck.GetPlaceholder(3)->GetScaledBitmap(), reference.GetPlaceholder(3)->GetScaledBitmap()) << name;
}

TEST(PysolConfig, ReadsTheLinesOfACardset) {
  PysolConfig config;
  std::string error;
  ASSERT_TRUE(PysolConfig::Parse("PySolFC solitaire cardset;6;.GIF;1;52;0,0;0;0;0\r\n"
                                 "std;Standard Deck\r\n 71  96 8\r\n18 18 7 7\r\nback01.gif\r\n"
                                 "back01.gif;back02.gif; ;back03.gif\r\n",
                                 config, error))
      << error;
  EXPECT_EQ(config.version, 6);
  EXPECT_EQ(config.extension, ".gif");
  EXPECT_EQ(config.name, "Standard Deck");
  EXPECT_EQ(config.width, 71);
  EXPECT_EQ(config.height, 96);
  EXPECT_EQ(config.back, "back01.gif");
  EXPECT_EQ(config.backs, (std::vector<std::string>{"back01.gif", "back02.gif", "back03.gif"}));
  // The oldest form: five lines, no type or count.
  ASSERT_TRUE(PysolConfig::Parse("PySol solitaire cardset;1;.png\nold\n240 336\n0 0\nback.png", config, error));
  EXPECT_EQ(config.name, "old");
  EXPECT_TRUE(config.backs.empty());
}

TEST(PysolConfig, AbsurdConfigsAreRefusedWithTheLineNamed) {
  const std::string good = "PySolFC solitaire cardset;6;.gif;1;52\nstd;Standard\n71 96 8\n0 0 0 0\nback01.gif\n";
  auto with = [&](int line, const std::string& text) {
    std::vector<std::string> lines;
    std::string rest = good;
    for (size_t at; (at = rest.find('\n')) != std::string::npos; rest.erase(0, at + 1)) lines.push_back(rest.substr(0, at));
    lines[size_t(line - 1)] = text;
    std::string joined;
    for (const std::string& l : lines) joined += l + "\n";
    return joined;
  };
  std::string manyBacks = good + "b0.gif";
  for (int i = 1; i <= 70; ++i) manyBacks += ";b" + std::to_string(i) + ".gif";
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"empty", "", "0 lines"},
      {"four lines", "PySolFC solitaire cardset;6;.gif\nx\n71 96\n0 0\n", "4 lines"},
      {"too large", good + std::string(70000, '#'), "larger than 64 KiB"},
      {"binary", good + std::string(1, '\0'), "not a text file"},
      {"no cardset", with(1, "Hello;6;.gif"), "line 1"},
      {"version", with(1, "PySolFC solitaire cardset;99;.gif"), "version"},
      {"version word", with(1, "PySolFC solitaire cardset;six;.gif"), "version"},
      {"picture type", with(1, "PySolFC solitaire cardset;6;.ppm"), ".ppm"},
      {"tarock", with(1, "PySolFC solitaire cardset;6;.gif;3;78"), "not French"},
      {"too few cards", with(1, "PySolFC solitaire cardset;6;.gif;1;32"), "52 or more"},
      {"card count overflow", with(1, "PySolFC solitaire cardset;6;.gif;1;99999999999999999999"), "52 or more"},
      {"name", with(2, "std;" + std::string(300, 'n')), "line 2"},
      {"zero width", with(3, "0 96"), "line 3"},
      {"huge", with(3, "100000 100000"), "line 3"},
      {"negative", with(3, "-71 96"), "line 3"},
      {"one number", with(3, "71"), "line 3"},
      {"back outside", with(5, "../../etc/passwd"), "line 5"},
      {"back in a folder", with(5, "sub/back.gif"), "line 5"},
      {"back hidden", with(5, ".back.gif"), "line 5"},
      {"back with a tab", with(5, "ba\tck.gif"), "line 5"},
      {"listed back outside", good + "back01.gif;/etc/passwd\n", "line 6"},
      {"too many backs", manyBacks, "more than 64"},
  };
  for (const auto& c : cases) {
    PysolConfig config;
    config.name = "untouched";
    std::string error;
    EXPECT_FALSE(PysolConfig::Parse(c.text, config, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(config.name, "untouched") << c.name;
  }
}

TEST(ThemeImport, SvgThemesOfBothDesktops) {
  TempDir dir;
  // KDE: a folder whose index.desktop names a compressed document.
  const fs::path kde = dir.Path() / "svg-test";
  fs::create_directory(kde);
  WriteText((kde / "index.desktop").string(),
            "[KDE Backdeck]\nName=Test\nName[de]=Probe\nSVG=cards.svgz\nBack=Test\n\n[Other]\nSVG=wrong.svg\n");
  fixtures::WriteBytes((kde / "cards.svgz").string(), themefixtures::Gzip(themefixtures::MakeSvg(SvgNaming::Kde)));
  // GNOME: one compressed document; a plain one as well.
  fixtures::WriteBytes(dir.File("gnome.svgz"), themefixtures::Gzip(themefixtures::MakeSvg(SvgNaming::Gnome)));
  WriteText(dir.File("plain.SVG"), themefixtures::MakeSvg(SvgNaming::Gnome));

  const struct {
    std::string path;
    ThemeImporter::Kind kind;
    int width, height;
  } cases[] = {
      {kde.string(), ThemeImporter::Kind::KdeFolder, 176, 260},
      {dir.File("gnome.svgz"), ThemeImporter::Kind::SvgFile, 176, 260},
      {dir.File("plain.SVG"), ThemeImporter::Kind::SvgFile, 352, 520},
      {dir.File("gnome.svgz"), ThemeImporter::Kind::SvgFile, 71, 96},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThemeImporter::KindOf(c.path), c.kind) << c.path;
    Deck deck;
    std::string error;
    ASSERT_TRUE(ThemeImporter::Import(c.path, c.width, c.height, deck, error)) << c.path << ": " << error;
    ExpectDeck(deck, c.width, c.height, c.path);
    // SVG themes have no placeholders: plain outlined ones.
    EXPECT_EQ(Centre(*deck.GetPlaceholder(0)), kOutlinedSlot) << c.path;
  }
}

TEST(ThemeImport, PysolCardsetsInGifAndPng) {
  const struct {
    Cardset cardset;
    int width, height;
  } cases[] = {
      {{".gif", 71, 96, false, ""}, 176, 260},
      {{".gif", 73, 97, true, ""}, 176, 260},
      {{".png", 240, 336, true, ""}, 176, 260},
      {{".png", 240, 336, false, ""}, 240, 336},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string name = c.cardset.extension + " " + std::to_string(c.cardset.width) + "x" +
                             std::to_string(c.cardset.height) + (c.cardset.bottoms ? " with bottoms" : "");
    themefixtures::WriteCardset(dir.Path() / "cardset", c.cardset);
    const std::string folder = (dir.Path() / "cardset").string();
    EXPECT_EQ(ThemeImporter::KindOf(folder), ThemeImporter::Kind::PysolFolder);
    Deck deck;
    std::string error;
    ASSERT_TRUE(ThemeImporter::Import(folder, c.width, c.height, deck, error)) << name << ": " << error;
    ExpectDeck(deck, c.width, c.height, name);
    for (int k = 0; k < Deck::kPlaceholderCount; ++k) {
      EXPECT_EQ(Centre(*deck.GetPlaceholder(k)), c.cardset.bottoms ? CardColour(kFirstBottom + k) : kOutlinedSlot)
          << name << " placeholder " << k;
    }
  }
}

TEST(ThemeImport, HostileThemesAreRefusedNamingWhatIsWrong) {
  TempDir dir;
  const fs::path root = dir.Path();
  WriteText(dir.File("malformed.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"back\"><rect");
  WriteText(dir.File("not-svg.svg"), "hello, I am no picture\n");
  WriteText(dir.File("missing.svg"), themefixtures::MakeSvg(SvgNaming::Kde, {0, 51, kBack}));
  std::string flat = themefixtures::MakeSvg(SvgNaming::Gnome);
  const std::string kingOfSpades = "<g id=\"spade_king\" transform=\"translate(5100,0)\">";
  flat.replace(flat.find(kingOfSpades), kingOfSpades.size(), "<g id=\"spade_king\" transform=\"scale(0)\">");
  WriteText(dir.File("flat.svg"), flat);
  std::vector<uint8_t> cut = themefixtures::Gzip(themefixtures::MakeSvg(SvgNaming::Gnome));
  cut.resize(cut.size() / 2);
  fixtures::WriteBytes(dir.File("cut.svgz"), cut);
  fs::create_directory(root / "svg-empty");
  WriteText((root / "svg-empty" / "index.desktop").string(), "[KDE Backdeck]\nName=Nothing\n");
  fs::create_directory(root / "svg-escape");
  WriteText((root / "svg-escape" / "index.desktop").string(), "[KDE Backdeck]\nSVG=/etc/passwd\n");
  fs::create_directory(root / "svg-gone");
  WriteText((root / "svg-gone" / "index.desktop").string(), "[KDE Backdeck]\nSVG=gone.svgz\n");

  Cardset gif;
  themefixtures::WriteCardset(root / "no-king", gif);
  fs::remove(root / "no-king" / "13s.gif");
  fs::remove(root / "no-king" / "01c.gif");
  themefixtures::WriteCardset(root / "broken-picture", gif);
  fixtures::WriteBytes((root / "broken-picture" / "07d.gif").string(), {'G', 'I', 'F', '8', '9', 'a', 1, 2});
  themefixtures::WriteCardset(root / "no-back", gif);
  fs::remove(root / "no-back" / "back01.gif");
  Cardset absurd = gif;
  absurd.config = "PySolFC solitaire cardset;6;.gif;1;52\nx;Absurd\n99999 99999 8\n0 0 0 0\nback01.gif\n";
  themefixtures::WriteCardset(root / "absurd", absurd);
  fs::create_directory(root / "fifo");
  ASSERT_EQ(mkfifo((root / "fifo" / "config.txt").c_str(), 0600), 0);
  fs::create_directory(root / "nothing");

  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {dir.File("malformed.svg"), "not a valid SVG"},
      {dir.File("not-svg.svg"), "not a valid SVG"},
      {dir.File("missing.svg"), "2 cards (1_club, king_spade) and the back"},
      {dir.File("flat.svg"), "king_spade"},
      {dir.File("cut.svgz"), "damaged or incomplete"},
      {dir.File("absent.svgz"), "no card theme"},
      {(root / "svg-empty").string(), "no SVG key"},
      {(root / "svg-escape").string(), "names no file"},
      {(root / "svg-gone").string(), "cannot read"},
      {(root / "no-king").string(), "missing pictures 01c.gif, 13s.gif"},
      {(root / "broken-picture").string(), "cannot be read 07d.gif"},
      {(root / "no-back").string(), "no back"},
      {(root / "absurd").string(), "line 3"},
      {(root / "fifo").string(), "no card theme"},
      {(root / "nothing").string(), "no card theme"},
  };
  Deck reference;
  Mark(reference);
  for (const auto& c : cases) {
    Deck deck;
    Mark(deck);
    std::string error;
    EXPECT_FALSE(ThemeImporter::Import(c.path, 176, 260, deck, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    ExpectUntouched(deck, reference, c.path);
  }
  // Sizes out of range are refused before anything is read.
  for (const auto& [w, h] : {std::pair{0, 260}, {176, -1}, {15, 260}, {176, 2049}, {100000, 100000}}) {
    Deck deck;
    std::string error;
    EXPECT_FALSE(ThemeImporter::Import((root / "no-king").string(), w, h, deck, error)) << w << "x" << h;
    EXPECT_NE(error.find("card size"), std::string::npos) << error;
  }
}

TEST(ThemeImport, HugeDocumentDimensionsAreDrawnAtTheCardSize) {
  // A document that claims to be a billion units across is still drawn element by element
  // at the card's size.
  std::string svg = themefixtures::MakeSvg(SvgNaming::Kde);
  svg.replace(svg.find("width=\"5300\" height=\"150\""), 25, "width=\"1000000000\" height=\"1000000000\"");
  TempDir dir;
  WriteText(dir.File("huge.svg"), svg);
  Deck deck;
  std::string error;
  ASSERT_TRUE(ThemeImporter::Import(dir.File("huge.svg"), 176, 260, deck, error)) << error;
  ExpectDeck(deck, 176, 260, "huge");
}

#ifdef ZELDECK_PATH
struct RunResult {
  int status;
  std::string err;
};

RunResult RunZeldeck(const TempDir& dir, const std::vector<std::string>& args) {
  std::string command = "'" ZELDECK_PATH "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >/dev/null 2>'" + dir.File("stderr.txt") + "'";
  const int raw = std::system(command.c_str());
  const std::vector<uint8_t> err = fixtures::ReadBytes(dir.File("stderr.txt"));
  return RunResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
}

TEST(ZeldeckImport, WritesTheDeckOrNothing) {
  TempDir dir;
  fixtures::WriteBytes(dir.File("cards.svgz"), themefixtures::Gzip(themefixtures::MakeSvg(SvgNaming::Gnome)));
  RunResult r = RunZeldeck(dir, {"import", dir.File("cards.svgz"), dir.File("out.deck"), "--size", "200x300"});
  ASSERT_EQ(r.status, 0) << r.err;
  Deck deck;
  ASSERT_TRUE(deck.Load(dir.File("out.deck")));
  EXPECT_EQ(deck.GetCard(51)->GetValue(), 13);
  EXPECT_EQ(deck.GetCard(51)->GetSuit(), Spades);
  EXPECT_EQ(deck.GetBack().GetBitmap().GetWidth(), 200);
  EXPECT_EQ(deck.GetPlaceholder(3)->GetBitmap().GetHeight(), 300);
  const std::vector<uint8_t> written = fixtures::ReadBytes(dir.File("out.deck"));

  themefixtures::WriteCardset(dir.Path() / "cardset", Cardset{});
  fs::remove(dir.Path() / "cardset" / "12h.gif");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"import", (dir.Path() / "cardset").string(), dir.File("out.deck")}, 1, "missing pictures 12h.gif"},
      {{"import", dir.File("cards.svgz"), dir.File("out.deck"), "--size", "9x9"}, 1, "--size wants"},
      {{"import", dir.File("cards.svgz"), dir.File("out.deck"), "--size=abc"}, 1, "--size wants"},
      {{"import", dir.File("cards.svgz")}, 2, "usage"},
      {{"import", dir.File("cards.svgz"), dir.File("out.deck"), "--colour"}, 2, "usage"},
  };
  for (const auto& c : cases) {
    r = RunZeldeck(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(fixtures::ReadBytes(dir.File("out.deck")), written) << c.says;
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
