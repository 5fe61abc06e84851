// The save file of a game in progress (SavedGame), the history of deals (DealHistory), the
// deal's clock (GameClock) and the clock panel's text (DealStatus): without a display.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ByteReader.h"
#include "DealHistory.h"
#include "DealStatus.h"
#include "GameClock.h"
#include "GameFiles.h"
#include "GameRegistry.h"
#include "SavedGame.h"
#include "TestSupport.h"

namespace {

// Evaluated once at static initialisation, before any test runs; GameFilesTest::SetUp asserts it,
// so the file tests stop at once when the temporary settings could not be set up.
const bool kSettingsReady = testkit::UseTemporarySettings();

const model::GameInfo& Game(const char* name) { return *model::GameNamed(name); }

// Klondike's deal 123 after a few legal moves: the undo steps are the positions on the way,
// the last one undone again as a redo step.
SavedGame PlayedKlondike() {
  // The undo list gets the position before each of the four moves: the deal and the positions
  // after one, two and three moves. The position after the fourth becomes the single redo step,
  // and the last undo entry is popped to become the current position, leaving three undo steps.
  // The move count of 5 need not match the history.
  const model::GameInfo& info = Game("Klondike");
  SavedGame saved;
  saved.game = info.name;
  saved.dealNumber = 123;
  saved.countedPlayed = true;
  saved.clockMs = 65'432;
  saved.moves = 5;
  model::Position position = info.DealFor(123, 0);
  std::vector<model::Move> moves;
  for (int i = 0; i < 4; ++i) {
    saved.undo.push_back(position);
    // Takes the last legal move each time, so the history is the same on every run.
    info.rules.LegalMoves(position, moves);
    info.rules.Apply(position, moves.back());
  }
  saved.redo.push_back(position);
  saved.position = saved.undo.back();
  saved.undo.pop_back();
  return saved;
}

// Writes a new checksum over a changed file.
std::vector<uint8_t> Resign(std::vector<uint8_t> bytes) {
  // The last four bytes are the stored checksum over everything before them; dropping them and
  // appending a fresh one lets a changed field reach the decoder's own checks instead of failing
  // on the checksum.
  bytes.resize(bytes.size() - 4);
  ByteWriter sum;
  sum.WriteU32(SavedGameChecksum(bytes));
  bytes.insert(bytes.end(), sum.Bytes().begin(), sum.Bytes().end());
  return bytes;
}

// Offsets in a Klondike save ("Klondike" is 8 bytes).
constexpr size_t kVersionAt = 8;
// Fixed byte offsets into the encoded PlayedKlondike save; they hold only while the fields before
// them keep their size.
constexpr size_t kFlagsAt = 30;
constexpr size_t kUndoCountAt = 43;
// Klondike's stock, which holds cards in every position here, and a column below it.
constexpr int kStock = 7;

TEST(SavedGame, RoundTripKeepsEveryPart) {
  for (const char* name : {"Klondike", "Spider", "Free Cell"}) {
    // The std::string comparison is by content; only Klondike gets a history, and the other games
    // leave game empty so the branch below fills them.
    SavedGame saved = name == std::string("Klondike") ? PlayedKlondike() : SavedGame{};
    if (saved.game.empty()) {
      saved.game = name;
      // Extreme values: a deal number near the top of uint32, a clock beyond 32 bits and the
      // largest move count must all survive the round trip.
      saved.dealNumber = 4'000'000'000u;
      saved.level = Game(name).HasLevels() ? 2 : 0;
      saved.countedPlayed = saved.countedWon = true;
      saved.clockMs = (uint64_t(1) << 40) + 7;  // beyond 32 bits
      saved.moves = 0xFFFFFFFFu;
      saved.position = Game(name).DealFor(saved.dealNumber, saved.level);
    }
    const std::optional<SavedGame> read = DecodeSavedGame(EncodeSavedGame(saved), name);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(*read, saved) << name;
  }
}

TEST(SavedGame, EveryDamageRefusesTheWholeFile) {
  const std::vector<uint8_t> good = EncodeSavedGame(PlayedKlondike());
  ASSERT_TRUE(DecodeSavedGame(good, "Klondike"));
  // Any shorter file, and any single changed bit, are refused.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(DecodeSavedGame(std::span(good).first(n), "Klondike")) << n << " bytes";
  // Flipping one bit in any byte, the checksum included, must be refused, even where the changed
  // value would otherwise be acceptable.
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<uint8_t> bad = good;
    bad[i] ^= 0x10;
    EXPECT_FALSE(DecodeSavedGame(bad, "Klondike")) << "byte " << i;
  }

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
  };
  const Case cases[] = {
      {"a later version", [](auto& b) { b[kVersionAt] = SavedGame::kVersion + 1; }},
      {"another program's magic", [](auto& b) { b[0] = 'X'; }},
      {"an unknown flag", [](auto& b) { b[kFlagsAt] |= 0x80; }},
      {"more undo steps than stored", [](auto& b) { b[kUndoCountAt] += 1; }},
      {"undo steps beyond the bound", [](auto& b) { b[kUndoCountAt + 3] = 0x7F; }},
      {"bytes left over", [](auto& b) { b.insert(b.end() - 4, 0); }},
  };
  // Each change is re-signed, so only the decoder's structural checks can refuse it.
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    c.change(bad);
    EXPECT_FALSE(DecodeSavedGame(Resign(bad), "Klondike")) << c.what;
  }
}

TEST(SavedGame, RefusesPositionsThatDoNotBelongToTheDeal) {
  struct Case {
    const char* what;
    std::function<void(SavedGame&)> change;
    const char* readFor = "Klondike";
  };
  // Each case builds a save that is well formed and correctly signed but whose contents do not fit
  // the game or level it is read for; readFor defaults to Klondike.
  const Case cases[] = {
      {"read for another game", [](SavedGame&) {}, "Spider"},
      {"a game that does not exist", [](SavedGame& s) { s.game = "Solitaire"; }, "Solitaire"},
      {"a level Klondike does not have", [](SavedGame& s) { s.level = 1; }},
      {"Spider's cards of another level", [](SavedGame& s) {
         s = SavedGame{};
         s.game = "Spider";
         s.level = 2;  // four suits; the position holds one suit's cards
         s.position = model::GameNamed("Spider")->DealFor(5, 0);
       }, "Spider"},
      {"a card twice", [](SavedGame& s) {
         // Replaces the stock's top card with the top card of the pile below it: that card now
         // appears twice and the removed one is missing. This relies on both piles holding cards
         // in undo[0].
         s.undo[0].Pop(kStock);
         s.undo[0].Push(kStock, s.undo[0].Top(kStock - 1));
       }},
      {"a card missing", [](SavedGame& s) { s.redo[0].Pop(kStock); }},
      {"a pile too few", [](SavedGame& s) {
         // A Position built from counts alone is empty; only its pile count is one short.
         model::Position fewer(s.position.PileCount() - 1, s.position.CounterCount());
         s.position = fewer;
       }},
      {"a counter too many", [](SavedGame& s) {
         // Copies every card pile by pile so the card set still matches, leaving the extra counter
         // as the difference.
         model::Position more(s.position.PileCount(), s.position.CounterCount() + 1);
         for (int p = 0; p < s.position.PileCount(); ++p)
           for (model::CardId card : s.position.Pile(p)) more.Push(p, card);
         s.position = more;
       }},
  };
  for (const Case& c : cases) {
    SavedGame saved = PlayedKlondike();
    c.change(saved);
    EXPECT_FALSE(DecodeSavedGame(EncodeSavedGame(saved), c.readFor)) << c.what;
  }
}

TEST(SavedGame, LongHistoriesKeepTheirLatestSteps) {
  SavedGame saved = PlayedKlondike();
  const model::Position first = saved.undo.front();
  const model::Position last = saved.undo.back();
  // kMaxSteps + 2 steps, all the deal's first position except the last, so the check below shows
  // that the two oldest steps were dropped and the newest kept.
  saved.undo.assign(SavedGame::kMaxSteps + 2, first);
  saved.undo.back() = last;
  const std::optional<SavedGame> read = DecodeSavedGame(EncodeSavedGame(saved), "Klondike");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->undo.size(), SavedGame::kMaxSteps);
  EXPECT_EQ(read->undo.back(), last);
}

// ---- The files beside the settings ----

class GameFilesTest : public ::testing::Test {
 protected:
  // Removes the history, the save and any set-aside save so each test starts with none; a failed
  // remove of an absent file is ignored.
  void SetUp() override {
    ASSERT_TRUE(kSettingsReady);
    ASSERT_TRUE(GameFiles::MakeFolder());
    std::remove(DealHistory::FilePath().c_str());
    for (const char* suffix : {"", GameFiles::kBadSuffix})
      std::remove((GameFiles::SavePath("Klondike") + suffix).c_str());
  }
  static bool Exists(const std::string& path) {
    // lstat does not follow links, so a folder, FIFO or link at the path counts as existing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }
};

TEST_F(GameFilesTest, SavePathsNameTheGameWithoutSpaces) {
  // The space in the game's name is dropped from the file name: "Free Cell" becomes FreeCell.save.
  EXPECT_EQ(GameFiles::SavePath("Free Cell"), GameFiles::Folder() + "/FreeCell.save");
  EXPECT_NE(GameFiles::Folder().find("ZelSoftware/ZelSolitaire"), std::string::npos);
}

// For each case, Load must fail and move whatever is at the save path to path plus kBadSuffix,
// leaving the path itself free.
TEST_F(GameFilesTest, ASaveThatCannotBeTakenIsSetAside) {
  const std::string path = GameFiles::SavePath("Klondike");
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"garbage", [&] { std::ofstream(path) << "not a save"; }},
      {"another game's save", [&] {
         SavedGame spider;
         spider.game = "Spider";
         spider.position = Game("Spider").DealFor(1, 0);
         spider.dealNumber = 1;
         const auto bytes = EncodeSavedGame(spider);
         std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     std::streamsize(bytes.size()));
       }},
      {"a folder", [&] { ::mkdir(path.c_str(), 0700); }},
      {"a FIFO", [&] { ::mkfifo(path.c_str(), 0600); }},
      {"a huge file", [&] { std::ofstream{path}; ::truncate(path.c_str(), SavedGame::kMaxFileBytes + 1); }},
  };
  for (const Case& c : cases) {
    c.make();
    EXPECT_FALSE(GameFiles::Load("Klondike")) << c.what;
    EXPECT_FALSE(Exists(path)) << c.what;
    EXPECT_TRUE(Exists(path + GameFiles::kBadSuffix)) << c.what;
    const std::string aside = path + GameFiles::kBadSuffix;
    // std::remove handles files and FIFOs; rmdir is the fallback for the folder case, so the next
    // case starts clean.
    if (std::remove(aside.c_str()) != 0) ::rmdir(aside.c_str());
  }
  // With nothing at the path, Load fails without creating a set-aside entry.
  EXPECT_FALSE(GameFiles::Load("Klondike")) << "no save at all";
  EXPECT_FALSE(Exists(path + GameFiles::kBadSuffix));
}

TEST_F(GameFilesTest, AbandoningACountedDealRecordsItLost) {
  // An uncounted deal is deleted without a record. A counted one adds a lost record that takes its
  // time, moves and deal number from the save.
  for (bool counted : {false, true}) {
    SavedGame saved = PlayedKlondike();
    saved.countedPlayed = counted;
    ASSERT_TRUE(WriteFileAtomically(GameFiles::SavePath("Klondike"), EncodeSavedGame(saved)));
    GameFiles::Abandon("Klondike");
    EXPECT_FALSE(Exists(GameFiles::SavePath("Klondike")));
    const auto records = DealHistory::Read("Klondike");
    ASSERT_EQ(records.size(), counted ? 1u : 0u);
    if (counted) {
      EXPECT_FALSE(records[0].won);
      EXPECT_EQ(records[0].ms, saved.clockMs);
      EXPECT_EQ(records[0].moves, saved.moves);
      EXPECT_EQ(records[0].deal, 123u);
    }
  }
}

// ---- The history of deals ----

DealHistory::Record Rec(const char* game, bool won, uint64_t ms = 1000, uint32_t moves = 10) {
  // Every record shares the same timestamp and last field, so the tests vary only game, result,
  // time and moves.
  return {1'700'000'000, game, won, ms, moves, 42};
}

TEST(DealHistoryText, LinesThatDoNotParseAreDropped) {
  const std::vector<DealHistory::Record> records = {Rec("Free Cell", true, 61'000, 90),
                                                    Rec("Spider", false, 0, 0)};
  const std::string text = DealHistory::Format(records);
  // One record per line, tab-separated, with W or L for the result and a newline after each line.
  EXPECT_EQ(text, "1700000000\tFree Cell\tW\t61000\t90\t42\n1700000000\tSpider\tL\t0\t0\t42\n");
  EXPECT_EQ(DealHistory::Parse(text), records);
  // The dropped lines are garbage, a result other than W or L, an empty game, a negative time and
  // an extra field. The valid last line is kept even without its newline.
  const std::string damaged = "garbage\n1\tKlondike\tX\t1\t1\t1\n1\t\tW\t1\t1\t1\n"
                              "1\tKlondike\tW\t-5\t1\t1\n1\tKlondike\tW\t1\t1\t1\textra\n" +
                              text + "1\tKlondike\tW\t1\t1\t1";  // the last line without its end
  std::vector<DealHistory::Record> expected = records;
  expected.push_back({1, "Klondike", true, 1, 1, 1});
  EXPECT_EQ(DealHistory::Parse(damaged), expected);
}

TEST(DealHistoryText, TrimKeepsTheLatestOfEachGame) {
  std::vector<DealHistory::Record> records;
  // Interleaved as K0 S0 K1 S1 K2 K3 K4, where the number is ms. Trim to three per game drops K0
  // and K1 and keeps the rest in their order.
  for (uint32_t i = 0; i < 5; ++i) {
    records.push_back(Rec("Klondike", true, i));
    if (i < 2) records.push_back(Rec("Spider", false, i));
  }
  DealHistory::Trim(records, 3);
  std::vector<std::pair<std::string, uint64_t>> left;
  for (const auto& r : records) left.emplace_back(r.game, r.ms);
  EXPECT_EQ(left, (std::vector<std::pair<std::string, uint64_t>>{
                      {"Spider", 0}, {"Spider", 1}, {"Klondike", 2}, {"Klondike", 3}, {"Klondike", 4}}));
}

TEST(DealHistoryText, Summaries) {
  struct Case {
    const char* results;  // W and L, the oldest first
    int current;
    int longest;
  };
  // The current streak counts the trailing wins and the longest is the longest run: for WWLW that
  // gives 1 and 2, and for WWWLL it gives 0 and 3.
  const Case cases[] = {{"", 0, 0}, {"L", 0, 0}, {"W", 1, 1}, {"WWLW", 1, 2}, {"LWWW", 3, 3},
                        {"WWWLL", 0, 3}};
  for (const Case& c : cases) {
    std::vector<DealHistory::Record> records;
    for (const char* r = c.results; *r; ++r) records.push_back(Rec("Klondike", *r == 'W'));
    const DealHistory::Summary s = DealHistory::Summarise(records);
    EXPECT_EQ(s.currentStreak, c.current) << c.results;
    EXPECT_EQ(s.longestStreak, c.longest) << c.results;
  }
  // Times and moves come from won deals only.
  const DealHistory::Summary s = DealHistory::Summarise(
      {Rec("Klondike", true, 300, 40), Rec("Klondike", false, 10, 2), Rec("Klondike", true, 100, 60)});
  // From the won deals at 300 and 100 ms: best 100, average (300+100)/2 = 200, fewest moves 40.
  // The lost deal's 10 ms and 2 moves are ignored.
  EXPECT_EQ(s.bestMs, 100u);
  EXPECT_EQ(s.averageMs, 200u);
  EXPECT_EQ(s.fewestMoves, 40u);
  // With no won deal, bestMs is empty.
  EXPECT_FALSE(DealHistory::Summarise({Rec("Klondike", false)}).bestMs);
}

TEST_F(GameFilesTest, HistoryFileIsBoundedAndResetPerGame) {
  std::vector<DealHistory::Record> full;
  // A file already at the per-game bound with times 0 to kMaxPerGame−1; one more Klondike record
  // must drop the record with time 0.
  for (size_t i = 0; i < DealHistory::kMaxPerGame; ++i) full.push_back(Rec("Klondike", false, i));
  const std::string text = DealHistory::Format(full);
  ASSERT_TRUE(WriteFileAtomically(DealHistory::FilePath(),
                                  {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  ASSERT_TRUE(DealHistory::Add(Rec("Klondike", true, 5000)));
  ASSERT_TRUE(DealHistory::Add(Rec("Pyramid", true)));
  auto klondike = DealHistory::Read("Klondike");
  ASSERT_EQ(klondike.size(), DealHistory::kMaxPerGame);
  EXPECT_EQ(klondike.front().ms, 1u);  // the oldest went
  EXPECT_EQ(klondike.back().ms, 5000u);
  // Reset clears only Klondike's records; Pyramid's record stays.
  ASSERT_TRUE(DealHistory::Reset("Klondike"));
  EXPECT_TRUE(DealHistory::Read("Klondike").empty());
  EXPECT_EQ(DealHistory::Read("Pyramid").size(), 1u);
}

TEST_F(GameFilesTest, HistoryThatIsNoRegularFileIsNeverReplaced) {
  // A FIFO at the history path: Add must fail and Read must return nothing rather than block or
  // replace it.
  ASSERT_EQ(::mkfifo(DealHistory::FilePath().c_str(), 0600), 0);
  EXPECT_FALSE(DealHistory::Add(Rec("Klondike", true)));
  EXPECT_TRUE(DealHistory::Read("Klondike").empty());
  std::remove(DealHistory::FilePath().c_str());
}

// ---- The clock and its panel ----

TEST(GameClock, RunsOnlyWhenBegunNotHeldAndNotEnded) {
  using std::chrono::milliseconds;
  const GameClock::Clock::time_point t0{};
  GameClock clock;
  clock.Reset(500);
  // Reset(500) starts from 500 ms, but the clock does not run until Begin.
  EXPECT_EQ(clock.ElapsedMs(t0 + milliseconds(9000)), 500u) << "no card pressed yet";
  clock.Begin(t0 + milliseconds(1000));
  // 500 + (3000 − 1000) = 2500.
  EXPECT_EQ(clock.ElapsedMs(t0 + milliseconds(3000)), 2500u);
  clock.Hold(true, t0 + milliseconds(3000));
  EXPECT_EQ(clock.ElapsedMs(t0 + milliseconds(60000)), 2500u) << "minimised";
  clock.Hold(false, t0 + milliseconds(60000));
  clock.Begin(t0 + milliseconds(60500));  // a later press changes nothing
  // The held span from 3000 to 60000 ms does not count and the second Begin is ignored: 2500 +
  // (61000 − 60000) = 3500.
  EXPECT_EQ(clock.ElapsedMs(t0 + milliseconds(61000)), 3500u);
  clock.End(t0 + milliseconds(62000));
  // End freezes the clock at 3500 + 1000 = 4500.
  EXPECT_EQ(clock.ElapsedMs(t0 + milliseconds(99000)), 4500u) << "the deal ended";
  clock.Hold(true, t0 + milliseconds(99000));
  clock.Reset();
  clock.Begin(t0 + milliseconds(100000));
  // The hold set before Reset outlasts it, so Begin after the reset still leaves the clock at 0.
  EXPECT_EQ(clock.ElapsedMs(t0 + milliseconds(101000)), 0u) << "still minimised";
}

TEST(DealStatus, ClockAndGameCounts) {
  EXPECT_EQ(DealStatus::FormatClock(0), "0:00");
  // Seconds are truncated, not rounded, and minutes do not roll into hours: 7,322,000 ms is 7322
  // s, or 122:02.
  EXPECT_EQ(DealStatus::FormatClock(59'999), "0:59");
  EXPECT_EQ(DealStatus::FormatClock(65'000), "1:05");
  EXPECT_EQ(DealStatus::FormatClock(7'322'000), "122:02");
  const model::GameInfo& spider = Game("Spider");
  EXPECT_EQ(DealStatus::Text(spider.rules, spider.DealFor(1, 0), 0, 1), "0:00   1 move   Deals left: 5");
  model::Position klondike = Game("Klondike").DealFor(1, 0);
  klondike.SetCounter(0, 2);
  // Counter 0 set to 2 is shown as "Pass 3". A move count of 1 takes the singular "move", and
  // Pyramid adds no game-specific part.
  EXPECT_EQ(DealStatus::Text(Game("Klondike").rules, klondike, 3000, 12), "0:03   12 moves   Pass 3");
  EXPECT_EQ(DealStatus::Text(Game("Pyramid").rules, Game("Pyramid").DealFor(1, 0), 0, 0),
            "0:00   0 moves");
}

}  // namespace
