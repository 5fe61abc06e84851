// WriteFileAtomically, both ways of making its temporary file.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ByteReader.h"
#include "Fixtures.h"

namespace {

using fixtures::TempDir;
namespace fs = std::filesystem;

std::set<std::string> Entries(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) names.insert(entry.path().filename().string());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

class AtomicWrite : public testing::TestWithParam<TemporaryFile> {};

TEST_P(AtomicWrite, ReplacesWholeKeepsTheModeAndLeavesNothing) {
  TempDir dir;
  const std::vector<uint8_t> first{1, 2, 3}, second(100000, 0x5A);
  const std::string target = dir.File("target.deck");

  ASSERT_TRUE(WriteFileAtomically(target, first, GetParam()));
  EXPECT_EQ(fixtures::ReadBytes(target), first);
  EXPECT_EQ(ModeOf(target), 0644u);
  ::chmod(target.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomically(target, second, GetParam()));
  EXPECT_EQ(fixtures::ReadBytes(target), second);
  EXPECT_EQ(ModeOf(target), 0600u);
  ASSERT_TRUE(WriteFileAtomically(target, {}, GetParam()));
  EXPECT_TRUE(fixtures::ReadBytes(target).empty());

  // Targets that cannot be written: nothing changes, nothing is left.
  fs::create_directory(dir.File("folder.deck"));
  fixtures::WriteBytes(dir.File("folder.deck/inside"), first);
  EXPECT_FALSE(WriteFileAtomically(dir.File("folder.deck"), second, GetParam()));
  EXPECT_EQ(fixtures::ReadBytes(dir.File("folder.deck/inside")), first);
  EXPECT_FALSE(WriteFileAtomically(dir.File("no/such/folder.deck"), second, GetParam()));
  EXPECT_FALSE(WriteFileAtomically("", second, GetParam()));
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"target.deck", "folder.deck"}));

  // A bare file name is written in the current folder.
  const fs::path here = fs::current_path();
  fs::current_path(dir.Path());
  const bool bare = WriteFileAtomically("bare.deck", first, GetParam());
  fs::current_path(here);
  ASSERT_TRUE(bare);
  EXPECT_EQ(fixtures::ReadBytes(dir.File("bare.deck")), first);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"target.deck", "folder.deck", "bare.deck"}));
}

INSTANTIATE_TEST_SUITE_P(BothWays, AtomicWrite, testing::Values(TemporaryFile::Unnamed, TemporaryFile::Named),
                         [](const auto& p) { return p.param == TemporaryFile::Unnamed ? "Unnamed" : "Named"; });

// True while process `pid` holds a file of `folder` open (its temporary, named or not).
bool HoldsAFileIn(pid_t pid, const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end; !error && it != end;
       it.increment(error)) {
    const fs::path target = fs::read_symlink(it->path(), error);
    if (!error && target.string().rfind(folder.string() + "/", 0) == 0) return true;
  }
  return false;
}

// A save killed while it writes leaves the file whole, old or new, and no temporary behind.
TEST(AtomicWrite, KilledWhileWritingLeavesNoTemporary) {
  TempDir dir;
  const std::string target = dir.File("deck.deck");
  const std::vector<uint8_t> old{7, 7, 7};
  fixtures::WriteBytes(target, old);
  const std::vector<uint8_t> large(size_t(64) << 20, 0x42);

  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      WriteFileAtomically(target, large);
      ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (HoldsAFileIn(pid, dir.Path())) {
        ::kill(pid, SIGKILL);
        caught = true;
        break;
      }
      if (::waitpid(pid, nullptr, WNOHANG) == pid) break;  // done before it was seen
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (caught) ::waitpid(pid, nullptr, 0);
    if (!caught) fixtures::WriteBytes(target, old);
  }
  ASSERT_TRUE(caught) << "the save was never seen writing";
  const std::vector<uint8_t> now = fixtures::ReadBytes(target);
  EXPECT_TRUE(now == old || now == large) << now.size() << " bytes";
  EXPECT_EQ(Entries(dir), std::set<std::string>{"deck.deck"});
}

}  // namespace
