/*
 * Tests InputFile and the library's readers on inputs that are not regular files or are larger
 * than allowed. Open takes a size cap and must fail with a set errno for FIFOs, devices, folders,
 * symlink loops and missing or oversized files. ReadAll takes what the file holds when it is
 * called, up to the cap. Each open runs under ReturnsWithoutWaiting, so a reader blocked on a FIFO
 * fails its check instead of hanging the run.
 */
#include "InputFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "ByteReader.h"
#include "Card.h"
#include "Deck.h"
#include "Fixtures.h"
#include "JpegCodec.h"

namespace {

using fixtures::TempDir;

// `bytes`, then a hole up to `size` bytes.
void WriteSparse(const std::string& path, const std::vector<uint8_t>& bytes, uint64_t size) {
  fixtures::WriteBytes(path, bytes);
  // Extending with truncate leaves a hole, so a file padded up to a cap uses no disk space for the
  // padding.
  ASSERT_EQ(::truncate(path.c_str(), off_t(size)), 0);
}

TEST(InputFile, OpensOnlyRegularFilesWithinTheCap) {
  TempDir dir;
  constexpr uint64_t kCap = 1000;
  fixtures::WriteBytes(dir.File("small"), {1, 2, 3});
  WriteSparse(dir.File("at-cap"), {9}, kCap);
  WriteSparse(dir.File("over-cap"), {9}, kCap + 1);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder"));
  // A link that points at itself, so opening it fails with ELOOP.
  std::filesystem::create_symlink(dir.File("loop"), dir.File("loop"));
  std::filesystem::create_symlink(dir.File("small"), dir.File("link"));

  const struct {
    std::string path;
    int error;  // 0: opens
    uint64_t size;
  } cases[] = {
      {dir.File("small"), 0, 3},
      {dir.File("link"), 0, 3},
      {dir.File("at-cap"), 0, kCap},
      {dir.File("over-cap"), EFBIG, 0},
      {dir.File("fifo"), EINVAL, 0},
      {"/dev/zero", EINVAL, 0},
      {"/dev/urandom", EINVAL, 0},
      {dir.File("folder"), EISDIR, 0},
      {dir.File("loop"), ELOOP, 0},
      {dir.File("missing"), ENOENT, 0},
  };
  for (const auto& c : cases) {
    InputFile file;
    bool opened = false;
    int error = 0;
    // errno is per thread, so it is read inside the lambda, on the thread that called Open.
    ASSERT_TRUE(fixtures::ReturnsWithoutWaiting(dir.File("fifo"), [&] {
      opened = file.Open(c.path, kCap);
      error = errno;
    })) << c.path;
    EXPECT_EQ(opened, c.error == 0) << c.path;
    EXPECT_EQ(file.IsOpen(), opened) << c.path;
    if (opened) {
      EXPECT_EQ(file.Size(), c.size) << c.path;
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(file.ReadAll(bytes)) << c.path;
      EXPECT_EQ(bytes.size(), c.size) << c.path;
    } else {
      EXPECT_EQ(error, c.error) << c.path;
      // A failed Open must leave no descriptor behind.
      EXPECT_EQ(file.Descriptor(), -1) << c.path;
    }
  }
}

TEST(InputFile, ReadAllTakesWhatTheFileGainedUpToTheCap) {
  TempDir dir;
  const std::string path = dir.File("growing");
  fixtures::WriteBytes(path, {1, 2, 3});
  InputFile file;
  ASSERT_TRUE(file.Open(path, 8));
  std::vector<uint8_t> bytes;
  // The file was 3 bytes at Open; ReadAll must see the 8 written after it, because WriteBytes
  // rewrites the same file.
  fixtures::WriteBytes(path, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(file.ReadAll(bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  fixtures::WriteBytes(path, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  bytes = {42};
  // Nine bytes is one over the cap of 8: ReadAll must fail with EFBIG and leave `bytes` as it was.
  EXPECT_FALSE(file.ReadAll(bytes));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(bytes, std::vector<uint8_t>{42});
}

// The readers of the library refuse FIFOs, devices and files far larger than any real one at
// once: nothing waits for a writer, nothing is read or allocated for them.
TEST(InputFile, ReadersRefuseSpecialAndOversizedFilesWithoutReading) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo.deck").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.File("fifo.jpg").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.jpg"));
  std::filesystem::create_symlink("/dev/urandom", dir.File("urandom.jpg"));
  std::filesystem::create_symlink(dir.File("loop.deck"), dir.File("loop.deck"));
  // A sound deck padded to one byte more than a deck file may be, and a JPEG padded to one
  // byte more than a picture file may be: both would load if they were read.
  Deck good;
  fixtures::FillDeck(good, 4, 4);
  // Padded with a hole, so the file exceeds the deck cap without taking up disk space.
  WriteSparse(dir.File("padded.deck"), good.SaveToBytes(), Deck::kMaxFileBytes + 1);
  WriteSparse(dir.File("padded.jpg"), fixtures::MakeJpeg(fixtures::Picture(4, 4)), kMaxPicturePixels + 1);

  const struct {
    std::string what;
    std::function<bool()> load;
  } cases[] = {
      {"deck FIFO", [&] { return Deck().Load(dir.File("fifo.deck")); }},
      {"deck /dev/zero", [&] { return Deck().Load("/dev/zero"); }},
      {"deck /dev/urandom", [&] { return Deck().Load("/dev/urandom"); }},
      {"deck symlink loop", [&] { return Deck().Load(dir.File("loop.deck")); }},
      {"deck too large", [&] { return Deck().Load(dir.File("padded.deck")); }},
      {"picture FIFO", [&] { return Card().LoadImage(dir.File("fifo.jpg")); }},
      {"picture /dev/zero", [&] { return Card().LoadImage(dir.File("zero.jpg")); }},
      {"picture /dev/urandom", [&] { return Card().LoadImage(dir.File("urandom.jpg")); }},
      {"picture too large", [&] { return Card().LoadImage(dir.File("padded.jpg")); }},
  };
  for (const auto& c : cases) {
    bool loaded = true;
    fixtures::AllocationWatch watch;
    // A case whose name starts with "picture" may block on fifo.jpg and the others on fifo.deck,
    // so that is the FIFO given a writer.
    const std::string fifo = dir.File(c.what.find("picture") == 0 ? "fifo.jpg" : "fifo.deck");
    EXPECT_TRUE(fixtures::ReturnsWithoutWaiting(fifo, [&] { loaded = c.load(); })) << c.what;
    EXPECT_FALSE(loaded) << c.what;
    // Under 1 MiB means nothing sized from the file's contents was allocated.
    EXPECT_LT(watch.Largest(), size_t(1) << 20) << c.what;
  }
}

}  // namespace
