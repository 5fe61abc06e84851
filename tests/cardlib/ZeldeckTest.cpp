// Runs the built zeldeck program (its path comes from the build) on decks and folders that
// the test makes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BmpCodec.h"
#include "Deck.h"
#include "Fixtures.h"
#include "PngFixture.h"

namespace {

using fixtures::TempDir;
namespace fs = std::filesystem;

// The status is -1 when the program ended by a signal, including the KILL sent by timeout.
struct Result {
  int status;
  std::string out, err;
};

// Reads a whole file as text; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs through the shell, with each argument in single quotes and both outputs sent to files in
// `dir`. Later runs overwrite those files.
Result RunZeldeck(const TempDir& dir, const std::vector<std::string>& args) {
  // A program that waits (on a FIFO, say) is stopped after a while and fails the test.
  std::string command = "timeout -s KILL 20 '" ZELDECK_PATH "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >'" + dir.File("stdout.txt") + "' 2>'" + dir.File("stderr.txt") + "'";
  const int raw = std::system(command.c_str());
  // WEXITSTATUS means something only after a normal exit, so any other ending is reported as -1.
  return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir.File("stdout.txt")),
                Slurp(dir.File("stderr.txt"))};
}

// A run of zeldeck with its peak memory, optionally under a limit of its address space.
struct Measured {
  int status;       // the exit status, or 128 + the signal that ended it
  long peakKb;      // the largest resident set it had
  std::string err;
};

// Uses fork and exec with no shell, so the rusage that wait4 returns belongs to zeldeck alone. An
// addressSpace of 0 means no limit.
Measured RunMeasured(const TempDir& dir, const std::vector<std::string>& args, rlim_t addressSpace = 0) {
  std::vector<std::string> words{ZELDECK_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::string errPath = dir.File("stderr.txt");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Output is thrown away; only stderr is kept for the messages the tests check.
    const int out = ::open("/dev/null", O_WRONLY);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // The limit is set in the child before exec, so only zeldeck runs under it and the test
    // process does not.
    if (addressSpace != 0) {
      const rlimit limit{addressSpace, addressSpace};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int raw = 0;
  // wait4 reports the child's peak resident size in ru_maxrss, which on Linux is in kilobytes.
  rusage usage{};
  ::wait4(pid, &raw, 0, &usage);
  return Measured{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), usage.ru_maxrss, Slurp(errPath)};
}

// Counts newline characters, so a last line without one is not counted.
int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(Zeldeck, InfoListsEveryCard) {
  TempDir dir;
  Deck deck;
  fixtures::FillDeck(deck, 20, 30);
  deck.GetPlaceholder(2)->SetImage(Bitmap());
  ASSERT_TRUE(deck.Save(dir.File("a.deck")));
  const Result r = RunZeldeck(dir, {"info", dir.File("a.deck")});
  EXPECT_EQ(r.status, 0) << r.err;
  // Two header lines (format and card size) plus one line each for the back, the 4 placeholders
  // and the 52 faces.
  EXPECT_EQ(CountLines(r.out), 2 + 57);
  EXPECT_NE(r.out.find("format: deck\n"), std::string::npos) << r.out;
  // The card size is reported as 176x260 even though every image is 20 x 30.
  EXPECT_NE(r.out.find("card size: 176x260\n"), std::string::npos);
  EXPECT_NE(r.out.find("back: value 0, suit clubs, image 20x30\n"), std::string::npos);
  // Placeholder index 2 was emptied; the output numbers placeholders from 1, so it shows as
  // placeholder-3 with "image none".
  EXPECT_NE(r.out.find("placeholder-3: value 0, suit clubs, image none\n"), std::string::npos);
  EXPECT_NE(r.out.find("00: value 1, suit clubs, image 20x30\n"), std::string::npos);
  EXPECT_NE(r.out.find("51: value 13, suit spades, image 20x30\n"), std::string::npos);
}

TEST(Zeldeck, InfoAndExportOfACardset) {
  TempDir dir;
  fixtures::WriteBytes(dir.File("set.RKP"), fixtures::MakeReko({.width = 7, .height = 9, .count = 52}));
  Result r = RunZeldeck(dir, {"info", dir.File("set.RKP")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("format: reko\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("card size: 7x9\n"), std::string::npos);
  // A cardset is in rank order, so index 03 is the Ace of spades.
  EXPECT_NE(r.out.find("03: value 1, suit spades, image 7x9\n"), std::string::npos);
  EXPECT_NE(r.out.find("placeholder-1: value 0, suit clubs, image none\n"), std::string::npos);
  // The size is given here as one "--size=WxH" argument; the export test below passes it as two
  // words.
  r = RunZeldeck(dir, {"export", dir.File("set.RKP"), dir.File("out"), "--size=14x18"});
  ASSERT_EQ(r.status, 0) << r.err;
  Bitmap picture;
  // Export names each face index-value-suit letter, so 04-2-c is card 4, the Two of clubs.
  ASSERT_TRUE(BmpCodec::Decode(fixtures::ReadBytes(dir.File("out/04-2-c.bmp")), picture));
  EXPECT_EQ(picture.GetWidth(), 14);
  // A cardset of 52 has no placeholder images, so none is exported.
  EXPECT_FALSE(fs::exists(dir.File("out/placeholder-1.bmp")));
}

TEST(Zeldeck, InfoRefusesWhatIsNoDeck) {
  TempDir dir;
  fixtures::WriteBytes(dir.File("text.deck"), {'h', 'e', 'l', 'l', 'o'});
  Deck deck;
  fixtures::FillDeck(deck, 4, 4);
  std::vector<uint8_t> cut = deck.SaveToBytes();
  cut.resize(cut.size() - 1);
  fixtures::WriteBytes(dir.File("cut.deck"), cut);
  // Reading a FIFO with no writer would block; the timeout in RunZeldeck turns a hang into a
  // failure.
  ASSERT_EQ(::mkfifo(dir.File("fifo.deck").c_str(), 0600), 0);
  // /dev/zero never ends, and loop.deck is a symlink to itself.
  fs::create_symlink("/dev/zero", dir.File("zero.deck"));
  fs::create_symlink(dir.File("loop.deck"), dir.File("loop.deck"));
  fs::create_directory(dir.File("folder.deck"));
  for (const char* name : {"missing.deck", "text.deck", "cut.deck", "fifo.deck", "zero.deck", "loop.deck",
                           "folder.deck"}) {
    const Result r = RunZeldeck(dir, {"info", dir.File(name)});
    EXPECT_NE(r.status, 0) << name;
    // Each refusal is one line on stderr naming the file, and stdout stays empty.
    EXPECT_EQ(CountLines(r.err), 1) << name << ": " << r.err;
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << name;
  }
}

TEST(Zeldeck, ExportWritesBitmapsAndResizes) {
  TempDir dir;
  Deck deck;
  fixtures::FillDeck(deck, 12, 18);
  deck.GetPlaceholder(1)->SetImage(Bitmap());
  ASSERT_TRUE(deck.Save(dir.File("a.deck")));

  Result r = RunZeldeck(dir, {"export", dir.File("a.deck"), dir.File("out")});
  ASSERT_EQ(r.status, 0) << r.err;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.File("out"))) files += entry.is_regular_file();
  // Back, 3 placeholders and 52 faces: 57 images minus the emptied one.
  EXPECT_EQ(files, 56);  // placeholder 2 has no image
  for (const char* name : {"back.bmp", "placeholder-1.bmp", "placeholder-4.bmp", "00-1-c.bmp", "13-1-d.bmp",
                           "26-1-h.bmp", "51-13-s.bmp"}) {
    EXPECT_TRUE(fs::exists(dir.File("out/") + name)) << name;
  }
  EXPECT_FALSE(fs::exists(dir.File("out/placeholder-2.bmp")));
  Bitmap picture;
  const std::vector<uint8_t> bytes = fixtures::ReadBytes(dir.File("out/00-1-c.bmp"));
  ASSERT_TRUE(BmpCodec::Decode(bytes, picture));
  EXPECT_EQ(picture.GetWidth(), 12);
  // Offset 28 of a BMP is the bits-per-pixel field of the info header.
  EXPECT_EQ(bytes[28], 24);  // bits a pixel

  r = RunZeldeck(dir, {"export", dir.File("a.deck"), dir.File("small"), "--size", "6x9"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(BmpCodec::Decode(fixtures::ReadBytes(dir.File("small/back.bmp")), picture));
  EXPECT_EQ(picture.GetWidth(), 6);
  EXPECT_EQ(picture.GetHeight(), 9);

  // These cover a zero side, a missing height, no number, an extra part and a side too large.
  for (const char* bad : {"0x9", "6x", "abc", "6x9x", "99999x9"}) {
    r = RunZeldeck(dir, {"export", dir.File("a.deck"), dir.File("bad"), "--size", bad});
    EXPECT_NE(r.status, 0) << bad;
  }
}

// A deck of 4 x 4 pictures of which only `pictures` cards have one.
void SaveSparseDeck(const std::string& path, int pictures) {
  Deck deck;
  fixtures::FillDeck(deck, 4, 4);
  for (int i = pictures; i < Deck::kFaceCount; ++i) deck.GetCard(i)->SetImage(Bitmap());
  deck.GetBack().SetImage(Bitmap());
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) deck.GetPlaceholder(i)->SetImage(Bitmap());
  ASSERT_TRUE(deck.Save(path));
}

// Export scales one card at a time: eight cards at 1024 x 1024 (4 MiB each) take about what
// one takes, not eight times as much.
TEST(Zeldeck, ExportHoldsOneCardAtATime) {
  TempDir dir;
  SaveSparseDeck(dir.File("eight.deck"), 8);
  // The info run gives the memory for loading the deck alone, as a baseline.
  const Measured info = RunMeasured(dir, {"info", dir.File("eight.deck")});
  ASSERT_EQ(info.status, 0) << info.err;
  const Measured large = RunMeasured(dir, {"export", dir.File("eight.deck"), dir.File("out"), "--size", "1024x1024"});
  ASSERT_EQ(large.status, 0) << large.err;
  // One 1024 x 1024 card at 4 bytes a pixel is 4096 KiB.
  const long cardKb = 1024L * 1024 * 4 / 1024;
  // Holding all eight scaled cards would take eight times this; the bound allows fewer than three.
  EXPECT_LT(large.peakKb - info.peakKb, 3 * cardKb) << "held beside the loaded deck";
  // Only the eight cards that have pictures are written.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("out")), fs::directory_iterator()), 8);
}

// Memory that runs out ends a command with a message and status 1, wherever it runs out.
TEST(Zeldeck, RunningOutOfMemoryIsAClearRefusal) {
  TempDir dir;
  SaveSparseDeck(dir.File("two.deck"), 2);
  // The least address space in which zeldeck reads the deck, to 4 MiB.
  constexpr rlim_t kMiB = 1 << 20;
  // Doubles the limit from 32 MiB until info succeeds, giving up at 16 GiB, then halves the gap
  // between a failing and a working limit down to 4 MiB.
  rlim_t fails = 32 * kMiB, works = 32 * kMiB;
  while (RunMeasured(dir, {"info", dir.File("two.deck")}, works).status != 0) {
    fails = works;
    works *= 2;
    ASSERT_LT(works, rlim_t(1) << 34) << "zeldeck info does not run";
  }
  while (works - fails > 4 * kMiB) {
    const rlim_t middle = fails + (works - fails) / 2;
    (RunMeasured(dir, {"info", dir.File("two.deck")}, middle).status == 0 ? works : fails) = middle;
  }
  // Each card at 2048 x 2048 needs 16 MiB scaled and 12 MiB encoded; the limits fall before,
  // between and after those.
  for (rlim_t extra : {0, 8, 16, 24, 32}) {
    // The limits rise from the bare minimum for loading, so the export runs out of memory at
    // different stages.
    const Measured r = RunMeasured(dir, {"export", dir.File("two.deck"), dir.File("out"), "--size", "2048x2048"},
                                   works + extra * kMiB);
    // A status of 1 is the program's own refusal; a signal would show as 128 or more and fail
    // here.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << extra << " MiB more: status " << r.status;
    if (r.status == 1) {
      EXPECT_NE(r.err.find("out of memory"), std::string::npos) << r.err;
    }
  }
}

TEST(Zeldeck, MakeBuildsADeckFromAFolderOfPictures) {
  TempDir dir;
  const fs::path pictures = dir.Path() / "pictures";
  fs::create_directory(pictures);
  const char suits[] = {'c', 'd', 'h', 's'};
  for (int i = 0; i < 52; ++i) {
    // The stem is value then suit letter: i = 14 gives "2-d".
    const std::string stem = std::to_string(1 + i % 13) + "-" + suits[i / 13];
    const Bitmap picture = fixtures::Picture(40 + i, 60, uint8_t(i));
    // The format is chosen by i % 3, so faces come as JPEG, upper-case .BMP and GIF, each at a
    // different width.
    if (i % 3 == 0) {
      fixtures::WriteBytes((pictures / (stem + ".jpg")).string(), fixtures::MakeJpeg(picture));
    } else if (i % 3 == 1) {
      fixtures::WriteBytes((pictures / (stem + ".BMP")).string(), BmpCodec::Encode(picture));
    } else {
      fixtures::GifFrame gif;
      gif.width = 4;
      gif.height = 4;
      gif.palette = {0, 0xFF0000};
      gif.indices.assign(16, 1);
      fixtures::WriteBytes((pictures / (stem + ".gif")).string(), fixtures::MakeGif(gif));
    }
  }
  fixtures::WriteBytes((pictures / "back.bmp").string(), BmpCodec::Encode(fixtures::Picture(50, 50)));
  fixtures::WriteBytes((pictures / "placeholder-2.png").string(),
                       fixtures::MakePng(fixtures::RgbPng(2, 1, {0x102030, 0x405060})));
  // A file that is no card name has to be ignored, not refused.
  fixtures::WriteBytes((pictures / "notes.txt").string(), {'x'});

  Result r = RunZeldeck(dir, {"make", pictures.string(), dir.File("made.deck")});
  ASSERT_EQ(r.status, 0) << r.err;
  Deck deck;
  ASSERT_TRUE(deck.Load(dir.File("made.deck")));
  for (int i = 0; i < 52; ++i) {
    EXPECT_EQ(deck.GetCard(i)->GetValue(), 1 + i % 13);
    EXPECT_EQ(deck.GetCard(i)->GetSuit(), CardSuit(i / 13));
    // Every picture, whatever its own size, is stored at 176 x 260.
    EXPECT_EQ(deck.GetCard(i)->GetBitmap().GetWidth(), 176);
    EXPECT_EQ(deck.GetCard(i)->GetBitmap().GetHeight(), 260);
  }
  EXPECT_EQ(deck.GetBack().GetBitmap().GetWidth(), 176);
  EXPECT_EQ(deck.GetPlaceholder(1)->GetBitmap().GetWidth(), 176);
  // placeholder-2 fills placeholder index 1, so index 0 stays empty.
  EXPECT_TRUE(deck.GetPlaceholder(0)->GetBitmap().IsEmpty());

  // A missing face and pictures that cannot be read (one that does not decode, a symlink
  // loop, a FIFO) are named, and nothing is written.
  fs::remove(pictures / "13-s.gif");
  // Card 51 was written as JPEG; removing all three forms leaves the King of spades with no file
  // at all.
  fs::remove(pictures / "13-s.jpg");
  fs::remove(pictures / "13-s.BMP");
  // 5-h (i = 30) was a JPEG, and it is replaced by a three-byte file that does not decode.
  fixtures::WriteBytes((pictures / "5-h.jpg").string(), {0xFF, 0xD8, 0xFF});
  fs::remove(pictures / "5-h.gif");
  fs::remove(pictures / "5-h.BMP");
  fs::remove(pictures / "9-d.jpg");
  // 9-d (i = 21) becomes a symlink to itself.
  fs::create_symlink(pictures / "9-d.jpg", pictures / "9-d.jpg");
  fs::remove(pictures / "10-d.BMP");
  // 10-d (i = 22) was a BMP, and it becomes a FIFO that a reader would wait on.
  ASSERT_EQ(::mkfifo((pictures / "10-d.BMP").c_str(), 0600), 0);
  r = RunZeldeck(dir, {"make", pictures.string(), dir.File("second.deck")});
  EXPECT_EQ(r.status, 1) << r.err;
  // The missing face is named by its stem alone, while an unreadable file is named with its
  // extension.
  for (const char* name : {"13-s", "5-h.jpg", "9-d.jpg", "10-d.BMP"}) {
    EXPECT_NE(r.err.find(name), std::string::npos) << name << ": " << r.err;
  }
  // With any face failing, no deck file is written.
  EXPECT_FALSE(fs::exists(dir.File("second.deck")));

  fs::remove(pictures / "back.bmp");
  r = RunZeldeck(dir, {"make", pictures.string(), dir.File("made.deck")});
  // A missing back is refused as well, and the error names it.
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("back"), std::string::npos) << r.err;
  Deck unchanged;
  // The failed run must not truncate or replace a deck that is already there.
  EXPECT_TRUE(unchanged.Load(dir.File("made.deck")));  // the earlier deck is still whole
}

TEST(Zeldeck, UsageErrors) {
  TempDir dir;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"info"}, {"frobnicate", "x"}, {"export", "only-one"}, {"make", "a"}}) {
    const Result r = RunZeldeck(dir, args);
    // Status 2 with a usage message covers no arguments, a missing path, an unknown command and
    // too few paths.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
  }
}

}  // namespace
