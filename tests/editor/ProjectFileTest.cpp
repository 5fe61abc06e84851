#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ByteReader.h"
#include "CardInfo.h"
#include "DeckProject.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  ByteWriter out;
  for (uint32_t w : words) out.WriteU32(w);
  return out.Bytes();
}

DeckProject SampleProject() {
  DeckProject project;
  project.GetRecord(0).path = "/pictures/back.jpg";
  project.GetRecord(0).SetCrop(20, 10, 176, 260);
  project.GetRecord(3).path = "/pictures/placeholder.gif";
  project.GetRecord(56).path = "/pictures/Käse/king of spades.bmp";
  project.GetRecord(56).SetCrop(-1, 2, 3, 0);
  return project;
}


}  // namespace

TEST(ProjectFile, EmptyProjectIsMagicZeroAnd57EmptyRecords) {
  const std::vector<uint8_t> bytes = DeckProject().SaveToBytes();
  ASSERT_EQ(bytes.size(), 1445u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16), "ZelSolitaireProj");
  const std::vector<uint8_t> emptyRecord = Words({0, 0, 0, 0, 0, 1});
  for (size_t r = 0; r < 57; ++r) {
    const size_t at = 20 + r * 25;
    ASSERT_TRUE(std::equal(emptyRecord.begin(), emptyRecord.end(), bytes.begin() + long(at))) << r;
    EXPECT_EQ(bytes[at + 24], 0) << r;
  }
  EXPECT_EQ(Words({0}), std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 20));
}

TEST(ProjectFile, RecordLayoutIsReservedCropTopLeftWidthHeightThenPath) {
  CardInfo record;
  record.path = "C:\\a.jpg";
  record.cropTop = 10;
  record.cropLeft = 20;
  record.cropWidth = 176;
  record.cropHeight = 260;
  ByteWriter out;
  record.Save(out);
  std::vector<uint8_t> expected = Words({0, 10, 20, 176, 260, 9});
  for (char c : std::string("C:\\a.jpg")) expected.push_back(uint8_t(c));
  expected.push_back(0);
  EXPECT_EQ(out.Bytes(), expected);

  CardInfo back;
  ByteReader in(out.Bytes());
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(back, record);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ProjectFile, ReadStringTakesTextUpToFirstZeroAndZeroLengthAsEmpty) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string text;
    size_t consumed;
  } cases[] = {
      {{0, 0, 0, 0, 'x'}, "", 4},                     // L = 0 reads nothing more
      {{1, 0, 0, 0, 0}, "", 5},                       // the empty string as written
      {{4, 0, 0, 0, 'a', 0, 'b', 0}, "a", 8},         // text ends at the first zero
      {{3, 0, 0, 0, 'a', 'b', 'c'}, "abc", 7},        // no zero at all
  };
  for (const Case& c : cases) {
    ByteReader in(c.bytes);
    std::string text = "old";
    ASSERT_TRUE(BaseRecord::ReadString(in, text));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(in.Position(), c.consumed);
  }
}

TEST(ProjectFile, LengthPastTheEndFailsWithoutTouchingTheText) {
  for (uint32_t length : {6u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    std::vector<uint8_t> bytes = Words({length});
    bytes.insert(bytes.end(), {'a', 'b', 0});
    ByteReader in(bytes);
    std::string text = "old";
    EXPECT_FALSE(BaseRecord::ReadString(in, text)) << length;
    EXPECT_EQ(text, "old");
  }
}

TEST(ProjectFile, BytesRoundTrip) {
  const DeckProject project = SampleProject();
  DeckProject read;
  ASSERT_TRUE(read.LoadFromBytes(project.SaveToBytes()));
  EXPECT_EQ(read, project);
}

TEST(ProjectFile, DamagedFilesLeaveTheProjectUntouched) {
  const std::vector<uint8_t> good = SampleProject().SaveToBytes();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
  std::vector<uint8_t> wrongMagic = good;
  wrongMagic[15] = 'X';
  damaged.push_back({"wrong magic", wrongMagic});
  damaged.push_back({"deck file magic", {}});
  for (char c : std::string("ZelSolitaireDeck")) damaged.back().second.push_back(uint8_t(c));
  damaged.back().second.insert(damaged.back().second.end(), good.begin() + 16, good.end());
  // Every cut of the file short of its last byte.
  for (size_t length = 0; length < good.size(); ++length) {
    damaged.push_back({"cut at " + std::to_string(length),
                       std::vector<uint8_t>(good.begin(), good.begin() + long(length))});
  }
  // The last record's path length runs past the end of the file.
  std::vector<uint8_t> longPath = DeckProject().SaveToBytes();
  longPath[longPath.size() - 5] = 0xFF;
  longPath[longPath.size() - 2] = 0x7F;
  damaged.push_back({"path length past the end", longPath});

  const DeckProject original = SampleProject();
  for (const auto& [name, bytes] : damaged) {
    DeckProject project = original;
    EXPECT_FALSE(project.LoadFromBytes(bytes)) << name;
    EXPECT_EQ(project, original) << name;
  }
}

TEST(ProjectFile, BytesAfterTheLastRecordAreIgnored) {
  std::vector<uint8_t> bytes = SampleProject().SaveToBytes();
  bytes.insert(bytes.end(), {1, 2, 3});
  DeckProject project;
  ASSERT_TRUE(project.LoadFromBytes(bytes));
  EXPECT_EQ(project, SampleProject());
}

TEST(ProjectFile, SaveAndReopenKeepsEveryPathAndCrop) {
  TempFolder dir;
  const DeckProject project = SampleProject();
  const std::string path = dir.PathOf("my deck.zdp");
  ASSERT_TRUE(project.Save(path));
  EXPECT_EQ(fs::file_size(path), project.SaveToBytes().size());
  DeckProject reopened;
  ASSERT_TRUE(reopened.Load(path));
  EXPECT_EQ(reopened, project);
  // Saving again replaces the file; no temporary file is left beside it.
  ASSERT_TRUE(DeckProject().Save(path));
  EXPECT_EQ(fs::file_size(path), 1445u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(ProjectFile, FailedSaveAndMissingFileReportFalse) {
  TempFolder dir;
  EXPECT_FALSE(SampleProject().Save(dir.PathOf("no such folder/x.zdp")));
  DeckProject project = SampleProject();
  EXPECT_FALSE(project.Load(dir.PathOf("missing.zdp")));
  EXPECT_EQ(project, SampleProject());
}

// Special files are refused at once, a project file far larger than any real one before it is
// read: nothing waits for a writer, the project stays as it was.
TEST(ProjectFile, SpecialAndOversizedFilesAreRefusedAtOnce) {
  TempFolder dir;
  const std::string fifo = dir.PathOf("fifo.zdp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string padded = dir.PathOf("padded.zdp");
  ASSERT_TRUE(SampleProject().Save(padded));
  ASSERT_EQ(::truncate(padded.c_str(), off_t(DeckProject::kMaxFileBytes + 1)), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/urandom"), padded}) {
    DeckProject project;
    auto load = std::async(std::launch::async, [&] { return project.Load(path); });
    if (load.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
      ADD_FAILURE() << path << " made Load wait";
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // releases the reader
      if (writer >= 0) ::close(writer);
    }
    EXPECT_FALSE(load.get()) << path;
    EXPECT_EQ(project, DeckProject()) << path;
  }
}

TEST(ProjectRecords, CaptionsAndFaceOrder) {
  const std::pair<int, const char*> captions[] = {
      {0, "Back side"},        {1, "Placeholder 1"},   {4, "Placeholder 4"},
      {5, "Ace of Clubs"},     {14, "Ten of Clubs"},   {17, "King of Clubs"},
      {18, "Ace of Diamonds"}, {31, "Ace of Hearts"},  {43, "King of Hearts"},
      {44, "Ace of Spades"},   {45, "Two of Spades"},
      {56, "King of Spades"},  {57, ""},
  };
  for (const auto& [index, caption] : captions) EXPECT_EQ(DeckProject::Caption(index), caption) << index;
  EXPECT_EQ(DeckProject::FaceRecord(1, Clubs), 5);
  EXPECT_EQ(DeckProject::FaceRecord(12, Hearts), 42);
  EXPECT_EQ(DeckProject::FaceRecord(13, Spades), 56);
}

TEST(ProjectRecords, ImportFillsConsecutiveRecordsAndStopsAfterTheLast) {
  DeckProject project;
  project.GetRecord(55).SetCrop(1, 2, 3, 4);
  EXPECT_EQ(project.ImportPictures(55, {"/a.jpg", "/b.gif", "/c.bmp"}), (std::vector<int>{55, 56}));
  EXPECT_EQ(project.GetRecord(55).path, "/a.jpg");
  EXPECT_EQ(project.GetRecord(56).path, "/b.gif");
  EXPECT_EQ(project.GetRecord(54).path, "");
  EXPECT_EQ(project.GetRecord(55).cropHeight, 4);  // the crop stays

  EXPECT_EQ(project.ImportPictures(0, {"/x.jpg", "/y.jpg"}), (std::vector<int>{0, 1}));
  EXPECT_EQ(project.GetRecord(1).path, "/y.jpg");
}

TEST(ProjectRecords, MissingPicturesAreTheBackAndFacesOnly) {
  DeckProject project;
  for (int i = 0; i < 57; ++i) project.GetRecord(i).path = "/p.jpg";
  for (int i = 1; i <= 4; ++i) project.GetRecord(i).Clear();
  EXPECT_TRUE(project.MissingPictures().empty());
  project.GetRecord(0).Clear();
  project.GetRecord(30).Clear();
  EXPECT_EQ(project.MissingPictures(), (std::vector<int>{0, 30}));
}

TEST(ProjectRecords, CropWithinCutsToThePicture) {
  struct Case {
    int left, top, width, height;
    Rect expected;
  } cases[] = {
      {0, 0, 0, 0, Rect{}},                              // no crop in force
      {10, 20, 176, 260, Rect{10, 20, 186, 280}},        // inside
      {150, 250, 176, 260, Rect{150, 250, 200, 300}},    // runs over the right and bottom edge
      {-5, -6, 20, 30, Rect{0, 0, 15, 24}},              // starts left of and above the picture
      {300, 10, 20, 20, Rect{}},                         // misses the picture
      {10, 10, 0, 5, Rect{}},                            // no width
      {10, 10, -8, 5, Rect{}},                           // negative width
      {0x7FFFFFF0, 0, 0x7FFFFFFF, 10, Rect{}},           // sums that overflow 32 bits
  };
  for (const Case& c : cases) {
    CardInfo record;
    record.SetCrop(c.left, c.top, c.width, c.height);
    EXPECT_EQ(record.CropWithin(200, 300), c.expected) << c.left << "," << c.top;
  }
}
