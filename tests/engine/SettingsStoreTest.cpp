/*
 * Tests SettingsStore, a key and value store kept in QSettings storage that reads and writes only
 * while a key is open, and StatsStore's statistics counters. The fixture clears all settings
 * before each test, once kSettingsReady has set up the test settings for the whole process. Most
 * tests write through one SettingsStore, destroy it, and read through a fresh one, so values must
 * come back from storage. Other tests plant raw QSettings values, special or oversized files,
 * damaged files or several forked writers, and check what the store refuses, keeps aside, backs up
 * or adds up.
 */
#include "SettingsStore.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "StatsStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Initialised during static initialisation, so the set-up runs once per process before any test;
// each SetUp asserts its result instead of repeating it.
const bool kSettingsReady = testkit::UseTemporarySettings();

class Store : public ::testing::Test {
 protected:
  // Clearing first means a key or value left by an earlier test can never make KeyExists or a read
  // succeed here.
  void SetUp() override {
    ASSERT_TRUE(kSettingsReady);
    testkit::ClearSettings();
  }
};

TEST_F(Store, KeysExistOnlyOnceWritten) {
  SettingsStore s;
  // With create set to false, a key that was never written fails to open and leaves the store with
  // no open key.
  EXPECT_FALSE(s.OpenKey("Games/Free Cell", false));
  EXPECT_FALSE(s.IsOpen());
  int32_t n = 9;
  // A failed read leaves its output untouched, so n still holds 9, as checked below.
  EXPECT_FALSE(s.ReadInteger("Played", n)) << "no key open";
  EXPECT_FALSE(s.WriteInteger("Played", 1)) << "no key open";
  EXPECT_EQ(n, 9);

  ASSERT_TRUE(s.OpenKey("Games/Free Cell", true));
  EXPECT_TRUE(s.WriteInteger("Played", 12));
  s.CloseKey();
  // After CloseKey the written key and its parent both count as existing, while a sibling that was
  // never written does not.
  EXPECT_TRUE(SettingsStore::KeyExists("Games/Free Cell"));
  EXPECT_TRUE(SettingsStore::KeyExists("Games")) << "the keys above exist too";
  EXPECT_FALSE(SettingsStore::KeyExists("Games/Spider"));
  ASSERT_TRUE(s.OpenKey("Games/Free Cell", false));
  EXPECT_TRUE(s.ReadInteger("Played", n));
  EXPECT_EQ(n, 12);
  EXPECT_TRUE(s.OpenKey("", false)) << "the top level always opens";
}

TEST_F(Store, ValuesRoundTripByType) {
  {
    SettingsStore s;
    ASSERT_TRUE(s.OpenKey("", true));
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int literal; with
    // 2147483647 this covers both ends of int32_t.
    EXPECT_TRUE(s.WriteInteger("CardSize", -2147483647 - 1));
    EXPECT_TRUE(s.WriteInteger("Game", 2147483647));
    // The non-ASCII letter checks that text goes through std::string and back unchanged.
    EXPECT_TRUE(s.WriteString("Deck", "Decks/Fernhollow, grün.deck"));
    EXPECT_TRUE(s.WriteBool("FirstRun", false));
    EXPECT_TRUE(s.WriteBool("Other", true));
  }
  SettingsStore s;
  ASSERT_TRUE(s.OpenKey("", false));
  int32_t n = 0;
  EXPECT_TRUE(s.ReadInteger("CardSize", n));
  EXPECT_EQ(n, -2147483647 - 1);
  EXPECT_TRUE(s.ReadInteger("Game", n));
  EXPECT_EQ(n, 2147483647);
  std::string text;
  EXPECT_TRUE(s.ReadString("Deck", text));
  EXPECT_EQ(text, "Decks/Fernhollow, grün.deck");
  bool flag = true;
  EXPECT_TRUE(s.ReadBool("FirstRun", flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(s.ReadBool("Other", flag));
  EXPECT_TRUE(flag);
}

TEST_F(Store, MissingOrIllTypedValuesReadAsFailure) {
  {
    // Uses the same format, scope and names as the store, so these values appear at the store's
    // top level with types the store never wrote.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "ZelSoftware", "ZelSolitaire");
    raw.setValue("Word", "seven");
    // "2147483648" is one past the int32_t maximum, so the integer read must refuse it rather than
    // wrap it.
    raw.setValue("Big", "2147483648");
    raw.setValue("Fraction", "1.5");
    raw.setValue("Number", "3");
    raw.setValue("List", QStringList{"a", "b"});
    raw.sync();
  }
  SettingsStore s;
  ASSERT_TRUE(s.OpenKey("", false));
  struct Case {
    const char* name;
    bool intOk;
    bool boolOk;
    bool stringOk;
  };
  // Only "3" reads as both integer and flag; any scalar text reads as a string, but a missing
  // value or a list reads as nothing.
  const Case cases[] = {
      {"Missing", false, false, false}, {"Word", false, false, true},
      {"Big", false, false, true},      {"Fraction", false, false, true},
      {"Number", true, true, true},     {"List", false, false, false},
  };
  for (const Case& k : cases) {
    int32_t n = 42;
    bool b = false;
    std::string text = "keep";
    EXPECT_EQ(s.ReadInteger(k.name, n), k.intOk) << k.name;
    EXPECT_EQ(s.ReadBool(k.name, b), k.boolOk) << k.name;
    EXPECT_EQ(s.ReadString(k.name, text), k.stringOk) << k.name;
    // A reader that fails must leave its output as given: 42, false and "keep".
    if (!k.intOk) {
      EXPECT_EQ(n, 42) << k.name;
    }
    if (!k.boolOk) {
      EXPECT_FALSE(b) << k.name;
    }
    if (!k.stringOk) {
      EXPECT_EQ(text, "keep") << k.name;
    }
  }
  int32_t n = 0;
  ASSERT_TRUE(s.ReadInteger("Number", n));
  EXPECT_EQ(n, 3);
}

TEST_F(Store, CountsBeyond32BitsRoundTrip) {
  // 2^31, 2^32 + 5, -2^33 and the int64_t maximum all lie outside the int32_t range.
  const int64_t values[] = {int64_t(1) << 31, (int64_t(1) << 32) + 5, -(int64_t(1) << 33),
                            std::numeric_limits<int64_t>::max()};
  for (int64_t value : values) {
    {
      SettingsStore s;
      ASSERT_TRUE(s.OpenKey("Games/Klondike", true));
      EXPECT_TRUE(s.WriteInteger64("Played", value));
    }
    SettingsStore s;
    ASSERT_TRUE(s.OpenKey("Games/Klondike", false));
    int64_t read = 0;
    EXPECT_TRUE(s.ReadInteger64("Played", read)) << value;
    EXPECT_EQ(read, value);
    int32_t narrow = 9;
    // Truncating would turn 2^32 + 5 into 5; the 32-bit reader must refuse the value and leave
    // narrow at 9.
    EXPECT_FALSE(s.ReadInteger("Played", narrow)) << "the 32-bit reader still refuses " << value;
    EXPECT_EQ(narrow, 9);
  }
}

// A settings file that is no regular file of sensible size (a FIFO without a writer blocks
// any reader that opens it) is never read nor replaced: the store, and every other QSettings
// of the program, keeps to a private folder for the rest of the run. Each case runs in a
// child process, which is killed if it blocks.
TEST_F(Store, ASpecialOrHugeFileIsNeitherReadNorReplaced) {
  // org is the settings folder's path with ".conf" added, a second file beside that folder that
  // must also stay untouched.
  const QString app = QFile::decodeName(SettingsStore::GetFilePath().c_str());
  const QString org = QFileInfo(app).absolutePath() + ".conf";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(app).absolutePath()));
  struct Case {
    const char* name;
    QString path;
    std::function<bool(const QString&)> make;
  };
  const auto fifo = [](const QString& path) {
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
  };
  const auto folder = [](const QString& path) { return QDir().mkdir(path); };
  // A valid settings text resized to one byte past kMaxFileBytes, so the file's valid start does
  // not make it acceptable.
  const auto huge = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("[General]\nGame=2\n") > 0 &&
           file.resize(SettingsStore::kMaxFileBytes + 1);
  };
  const Case cases[] = {
      {"FIFO", app, fifo},
      {"FIFO beside the folder", org, fifo},
      {"folder", app, folder},
      {"huge file", app, huge},
  };
  for (const Case& k : cases) {
    testkit::ClearSettings();
    QFile::remove(app);
    ASSERT_TRUE(k.make(k.path)) << k.name;
    // Mode, size and inode are compared afterwards, and a replacement file would get a new inode
    // even with the same mode and size.
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(k.path).constData(), &before), 0);
    // The child arms a 10-second alarm so a read that blocks on the FIFO kills it. CheckFiles must
    // fail, and the planted "Game=2" must not be read. Writes and reads must still work, and a
    // plain QSettings and StatsStore must see the same private place. Only a child that passes
    // every step prints the expected text.
    EXPECT_EXIT(
        {
          alarm(10);
          bool ok = !SettingsStore::CheckFiles();
          SettingsStore s;
          int32_t game = 0;
          ok = ok && s.OpenKey("", true) && !s.ReadInteger("Game", game);
          ok = ok && s.WriteInteger("Game", 3) && s.ReadInteger("Game", game) && game == 3;
          s.CloseKey();
          // The program's other settings users see the private folder too.
          QSettings other(SettingsStore::kOrganization, SettingsStore::kApplication);
          ok = ok && other.value("Game").toInt() == 3;
          ok = ok && StatsStore::AddToStats("Games/Spider", 1, 0);
          std::fprintf(stderr, ok ? "settings kept aside\n" : "settings not kept aside\n");
          std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "settings kept aside")
        << k.name;
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(k.path).constData(), &after), 0) << k.name;
    EXPECT_EQ(after.st_mode, before.st_mode) << k.name;
    EXPECT_EQ(after.st_size, before.st_size) << k.name;
    EXPECT_EQ(after.st_ino, before.st_ino) << k.name << ": not replaced";
    if (S_ISDIR(after.st_mode)) {
      QDir(k.path).removeRecursively();
    } else {
      QFile::remove(k.path);
    }
  }
  // Every check against the special files ran in a child, so this process's own CheckFiles still
  // passes.
  EXPECT_TRUE(SettingsStore::CheckFiles()) << "this process never met the special files";
}

// A file that does not parse cleanly (binary garbage ahead of the statistics, which a
// careless rewrite would lose) is copied aside once, before anything writes it.
TEST_F(Store, ADamagedFileIsCopiedAsideOnceBeforeItIsRewritten) {
  const QString app = QFile::decodeName(SettingsStore::GetFilePath().c_str());
  const QString backup = app + SettingsStore::kBackupSuffix;
  // An old backup is removed, so any backup found later comes from this run.
  QFile::remove(backup);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(app).absolutePath()));
  // The binary bytes in front of the valid section keep the file from parsing cleanly; the counts
  // after them are what the copy must keep.
  const QByteArray damaged =
      QByteArray("\x89PNG\r\n\x1a\n\0\0[\x7f\xfe\n\0", 15) +
      "[Games]\nKlondike\\Played=7\nKlondike\\Won=3\n";
  // A missing or unreadable file reads as an empty array, which never equals damaged.
  const auto readAll = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  {
    QFile file(app);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
  }
  {
    SettingsStore s;
    ASSERT_TRUE(s.OpenKey("", true));
    EXPECT_TRUE(s.WriteInteger("Game", 1));
  }
  // The copy holds the original bytes exactly, taken before the store's rewrite.
  EXPECT_EQ(readAll(backup), damaged);
  EXPECT_NE(readAll(app), damaged) << "the store has rewritten the file";

  // The rewritten file parses cleanly: later writes leave the copy alone.
  QFile::remove(backup);
  {
    SettingsStore s;
    ASSERT_TRUE(s.OpenKey("", true));
    EXPECT_TRUE(s.WriteInteger("Game", 2));
  }
  EXPECT_FALSE(QFile::exists(backup));
}

// Several processes changing the statistics at once: the lock and the fresh read of each
// change keep every increment.
TEST_F(Store, StatsChangesFromManyProcessesAllCount) {
  // 3 processes times 25 changes give 75 games played; i % 2 wins on odd i only, 12 of 25, so 36
  // games won.
  constexpr int kProcesses = 3;
  constexpr int kChangesEach = 25;
  // A zero change before forking, so the final totals count only the children's additions.
  ASSERT_TRUE(StatsStore::AddToStats("Games/Pyramid", 0, 0));
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves with _exit, skipping the test framework's and the static objects' teardown
    // in its copy of the parent, and reports through its exit code.
    if (pid == 0) {
      bool ok = true;
      for (int i = 0; i < kChangesEach; ++i)
        ok = StatsStore::AddToStats("Games/Pyramid", 1, i % 2) && ok;
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that failed any change exits with 1 and fails this check.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  StatsStore::Counts counts;
  // A zero change that also fills counts reads back the current totals.
  ASSERT_TRUE(StatsStore::AddToStats("Games/Pyramid", 0, 0, &counts));
  EXPECT_EQ(counts.played, kProcesses * kChangesEach);
  EXPECT_EQ(counts.won, kProcesses * (kChangesEach / 2));

  // Sums stop at the limits of 64 bits instead of wrapping.
  ASSERT_TRUE(
      StatsStore::AddToStats("Games/Pyramid", std::numeric_limits<int64_t>::max(), 0, &counts));
  // 75 plus the int64_t maximum would overflow; the sum must stop at the maximum.
  EXPECT_EQ(counts.played, std::numeric_limits<int64_t>::max());
}

}  // namespace
