/*
 * Tests the update-list logic without a network. ParseVersion turns text into a version,
 * FromPacked unpacks a 32-bit running version, FindProduct picks the product's line out of a list,
 * and Judge combines these into a status, an address and a message for the user. Each table row
 * runs under SCOPED_TRACE, so a failure names its row.
 */
#include "UpdateList.h"
#include "ZelUpdate.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kProduct = QStringLiteral("Zel Solitaire");
const QString kHome = QStringLiteral("https://zelsolitaire.example/");
// Packs major 1 in the high 16 bits and minor 3 in the low 16 bits. FromPacked reads this back as
// 1.3.
constexpr int32_t kVersion13 = 0x00010003;

TEST(UpdateListTest, ParseVersionAcceptsOnlyTwoOrThreeDecimalParts) {
  struct Case {
    const char* text;
    std::optional<UpdateList::Version> expected;
  };
  // Leading zeros are accepted ("01.10" gives 1.10). 65535 is the largest part, so 65536 fails.
  // Signs, inner blanks, hex prefixes, suffixes, empty parts, one part or four parts, and numbers
  // too large for any part are all rejected.
  const Case cases[] = {
      {"1.4", UpdateList::Version{1, 4, 0}},
      {"1.4.2", UpdateList::Version{1, 4, 2}},
      {"0.0", UpdateList::Version{0, 0, 0}},
      {"01.10", UpdateList::Version{1, 10, 0}},
      {"65535.65535.65535", UpdateList::Version{65535, 65535, 65535}},
      {"65536.0", std::nullopt},
      {"1", std::nullopt},
      {"1.2.3.4", std::nullopt},
      {"1..2", std::nullopt},
      {"1.", std::nullopt},
      {"", std::nullopt},
      {"+1.2", std::nullopt},
      {"1.-2", std::nullopt},
      {"1. 2", std::nullopt},
      {"1.4beta", std::nullopt},
      {"0x1.2", std::nullopt},
      {"99999999999.1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UpdateList::ParseVersion(QString::fromUtf8(c.text)), c.expected);
  }
}

TEST(UpdateListTest, PackedVersionIsMajorHighMinorLow) {
  EXPECT_EQ(UpdateList::FromPacked(kVersion13), (UpdateList::Version{1, 3, 0}));
  EXPECT_EQ(UpdateList::FromPacked(kVersion13).ToString(), "1.3");
  // The high half is 65535 and the low half is 0. ToString leaves out a patch of 0 but keeps a
  // nonzero one, as 2.0.7 shows.
  EXPECT_EQ(UpdateList::FromPacked(int32_t(0xFFFF0000u)).ToString(), "65535.0");
  EXPECT_EQ((UpdateList::Version{2, 0, 7}).ToString(), "2.0.7");
}

TEST(UpdateListTest, FindProductReadsTheFirstLineOfTheProduct) {
  struct Case {
    const char* name;
    QByteArray list;
    const char* version;  // nullptr: the list cannot be read
    const char* url;
  };
  // The product name is matched without regard to case. Blanks around the name and the version are
  // trimmed, and CRLF line ends are accepted. An optional address may follow after a space or a
  // tab, but it must be http or https with a host. Lines starting with # are skipped. Only the
  // first line naming the product counts: if that line is invalid, there is no entry, even when a
  // later line is valid.
  const Case cases[] = {
      {"plain", "Zel Solitaire=1.4\n", "1.4", ""},
      {"no final newline", "Zel Solitaire=1.4", "1.4", ""},
      {"CRLF lines", "Deck Editor=1.1\r\nZel Solitaire=1.4\r\n", "1.4", ""},
      {"blanks and case", "  zel SOLITAIRE  =  1.5.1  \n", "1.5.1", ""},
      {"with address", "Zel Solitaire=1.4 https://zelsolitaire.example/get.html\n", "1.4",
       "https://zelsolitaire.example/get.html"},
      {"tab before address", "Zel Solitaire=1.4\thttp://a.example/x\n", "1.4",
       "http://a.example/x"},
      {"comments and other products",
       "# the latest versions\n\nDeck Editor=9.9\nnot a line\nZel Solitaire=1.3\n", "1.3", ""},
      {"the first line decides", "Zel Solitaire=1.3\nZel Solitaire=2.0\n", "1.3", ""},
      {"commented product line", "#Zel Solitaire=2.0\nZel Solitaire=1.3\n", "1.3", ""},
      {"first line bad, second good", "Zel Solitaire=x\nZel Solitaire=2.0\n", nullptr, ""},
      {"empty list", "", nullptr, ""},
      {"no line for the product", "Deck Editor=1.1\n", nullptr, ""},
      {"longer name", "Zel Solitaire Plus=2.0\n", nullptr, ""},
      {"an HTML page", "<html><body>Not here</body></html>", nullptr, ""},
      {"no version", "Zel Solitaire=\n", nullptr, ""},
      {"bad version", "Zel Solitaire=1.4b\n", nullptr, ""},
      {"address not a web address", "Zel Solitaire=1.4 ftp://a.example/x\n", nullptr, ""},
      {"address without host", "Zel Solitaire=1.4 https://\n", nullptr, ""},
      {"three fields", "Zel Solitaire=1.4 https://a.example/ extra\n", nullptr, ""},
      {"not UTF-8", QByteArray("Zel Solitaire=1.4 \xff\xfe\n"), nullptr, ""},
      {"too long", "Zel Solitaire=1.4\n" + QByteArray(UpdateList::kMaxBytes, '#'), nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<UpdateList::Entry> entry = UpdateList::FindProduct(c.list, kProduct);
    if (!c.version) {
      EXPECT_FALSE(entry.has_value());
      continue;
    }
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->versionText, QString::fromUtf8(c.version));
    EXPECT_EQ(entry->url, QString::fromUtf8(c.url));
  }
}

TEST(UpdateListTest, JudgeComparesPartByPart) {
  struct Case {
    QByteArray list;
    int32_t running;
    int status;
    const char* url;
  };
  // Parts are compared as numbers: 1.10 is newer than a running 1.9 (0x00010009), while 1.9 is not
  // newer than a running 1.10 (0x0001000A). A newer version takes the list's own address if it has
  // one, and kHome otherwise. Every other status has an empty url, and every result carries a
  // message.
  const Case cases[] = {
      {"Zel Solitaire=1.4", kVersion13, ZUPD_NEWER_VERSION, "https://zelsolitaire.example/"},
      {"Zel Solitaire=1.3.1", kVersion13, ZUPD_NEWER_VERSION, "https://zelsolitaire.example/"},
      {"Zel Solitaire=2.0", kVersion13, ZUPD_NEWER_VERSION, "https://zelsolitaire.example/"},
      {"Zel Solitaire=1.10", 0x00010009, ZUPD_NEWER_VERSION, "https://zelsolitaire.example/"},
      {"Zel Solitaire=1.4 https://b.example/", kVersion13, ZUPD_NEWER_VERSION,
       "https://b.example/"},
      {"Zel Solitaire=1.3", kVersion13, ZUPD_NO_UPDATE, ""},
      {"Zel Solitaire=1.3.0", kVersion13, ZUPD_NO_UPDATE, ""},
      {"Zel Solitaire=1.2.9", kVersion13, ZUPD_NO_UPDATE, ""},
      {"Zel Solitaire=0.9", kVersion13, ZUPD_NO_UPDATE, ""},
      {"Zel Solitaire=1.9", 0x0001000A, ZUPD_NO_UPDATE, ""},
      {"Zel Solitaire=one", kVersion13, ZUPD_BAD_LIST, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.constData());
    const UpdateList::Result result = UpdateList::Judge(c.list, kProduct, c.running, kHome);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.url, QString::fromUtf8(c.url));
    EXPECT_FALSE(result.message.isEmpty());
  }
}

TEST(UpdateListTest, MessagesNameTheVersions) {
  EXPECT_EQ(UpdateList::Judge("Zel Solitaire=1.4", kProduct, kVersion13, kHome).message,
            "Zel Solitaire 1.4 is available; you have version 1.3.\n\n"
            "Would you like to open the home page to get it?");
  EXPECT_EQ(UpdateList::Judge("Zel Solitaire=1.3", kProduct, kVersion13, kHome).message,
            "You have the latest version of Zel Solitaire (1.3).");
  // Unreachable puts the reason it is given in parentheses inside a fixed message.
  EXPECT_EQ(UpdateList::Unreachable("Connection refused").message,
            "The update server could not be reached (Connection refused). "
            "Please try again later.");
}

}  // namespace
