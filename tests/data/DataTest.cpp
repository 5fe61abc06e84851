// The game's data as the build leaves it beside the programs: the Fernhollow deck drawn by
// deckgen and the six rules texts.
#include "Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kWidth = 176;
constexpr int kHeight = 260;

bool IsRed(uint32_t pixel) {
  const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
  return red > 150 && green < 90 && blue < 110;
}

// Paper, or so near it that the eye sees no ink.
bool IsPaper(uint32_t pixel) {
  constexpr int kTolerance = 48;
  const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
  return std::abs(red - 0xFF) <= kTolerance && std::abs(green - 0xFD) <= kTolerance &&
         std::abs(blue - 0xF6) <= kTolerance;
}

// Red pixels in the top-left corner index (rank and suit mark).
int RedInIndex(const Bitmap& face) {
  int count = 0;
  for (int y = 4; y < 32; ++y)
    for (int x = 4; x < 62; ++x) count += IsRed(face.GetPixel(x, y));
  return count;
}

// Dark pixels in the same place: any index at all.
int InkInIndex(const Bitmap& face) {
  int count = 0;
  for (int y = 4; y < 32; ++y)
    for (int x = 4; x < 62; ++x) {
      const uint32_t p = face.GetPixel(x, y);
      count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 120;
    }
  return count;
}

class FernhollowDeckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    deck_ = new Deck();
    loaded_ = deck_->Load(ZEL_DEFAULT_DECK);
  }
  static void TearDownTestSuite() { delete deck_; }
  static Deck* deck_;
  static bool loaded_;
};
Deck* FernhollowDeckTest::deck_ = nullptr;
bool FernhollowDeckTest::loaded_ = false;

TEST_F(FernhollowDeckTest, LoadsWithEveryPictureAtFullSize) {
  ASSERT_TRUE(loaded_) << ZEL_DEFAULT_DECK;
  EXPECT_EQ(deck_->GetWidth(), kWidth);
  EXPECT_EQ(deck_->GetHeight(), kHeight);
  auto check = [](const Card& card, const std::string& what) {
    EXPECT_EQ(card.GetScaledBitmap().GetWidth(), kWidth) << what;
    EXPECT_EQ(card.GetScaledBitmap().GetHeight(), kHeight) << what;
  };
  check(deck_->GetBack(), "back");
  for (int k = 0; k < Deck::kPlaceholderCount; ++k)
    check(*deck_->GetPlaceholder(k), "placeholder " + std::to_string(k));
  for (int i = 0; i < Deck::kFaceCount; ++i) check(*deck_->GetCard(i), "face " + std::to_string(i));
}

TEST_F(FernhollowDeckTest, FacesHaveTheValueAndSuitOfTheirIndex) {
  ASSERT_TRUE(loaded_);
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    SCOPED_TRACE(i);
    const Card* card = deck_->GetCard(i);
    EXPECT_EQ(card->GetValue(), 1 + i % 13);
    EXPECT_EQ(card->GetSuit(), CardSuit(i / 13));
  }
}

TEST_F(FernhollowDeckTest, CornerIndexIsInTheSuitsColour) {
  ASSERT_TRUE(loaded_);
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    SCOPED_TRACE(i);
    const Card* card = deck_->GetCard(i);
    const Bitmap& face = card->GetScaledBitmap();
    EXPECT_GT(InkInIndex(face), 60);
    if (card->GetColor() == 1)
      EXPECT_GT(RedInIndex(face), 60);
    else
      EXPECT_EQ(RedInIndex(face), 0);
  }
}

// An ace goes to the first empty foundation whatever its suit: the four placeholders are one
// picture without a suit mark, and the other pictures all differ from each other and from it.
TEST_F(FernhollowDeckTest, PlaceholdersAreAlikeAndEveryOtherPictureDiffers) {
  ASSERT_TRUE(loaded_);
  for (int k = 1; k < Deck::kPlaceholderCount; ++k)
    EXPECT_TRUE(deck_->GetPlaceholder(k)->GetScaledBitmap() ==
                deck_->GetPlaceholder(0)->GetScaledBitmap())
        << "placeholder " << k << " shows a mark of its own";
  std::vector<const Bitmap*> pictures = {&deck_->GetBack().GetScaledBitmap(),
                                         &deck_->GetPlaceholder(0)->GetScaledBitmap()};
  for (int i = 0; i < Deck::kFaceCount; ++i)
    pictures.push_back(&deck_->GetCard(i)->GetScaledBitmap());
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_FALSE(*pictures[a] == *pictures[b]) << "pictures " << a << " and " << b;
}

// The corner index must show whole in the strip that a fanned column leaves of each covered
// card. The tightest strip, for its share of the card, is that of Free Cell, Spider and
// Diplomat, whose columns step down 14/88 of the card width (10 pixels at 68 x 100).
TEST(FernhollowIndexTest, IndexFitsTheFanStripAtEveryCardSize) {
  constexpr int kFanNumerator = 14;
  constexpr int kFanDenominator = 88;
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{68, 100},  {88, 130},  {101, 150}, {114, 169},
                        {128, 189}, {141, 208}, {154, 228}, {176, 260}};
  Deck deck;
  ASSERT_TRUE(deck.Load(ZEL_DEFAULT_DECK));
  for (const Size& size : sizes) {
    deck.Resize(size.width, size.height);
    const int step = kFanNumerator * size.width / kFanDenominator;
    // The left part of the card, inside its left edge, where the index stands.
    const int left = 2, right = size.width * 3 / 10;
    for (int i = 0; i < Deck::kFaceCount; ++i) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " face " +
                   std::to_string(i));
      const Bitmap& face = deck.GetCard(i)->GetScaledBitmap();
      auto blank = [&](int y) {
        for (int x = left; x < right; ++x)
          if (!IsPaper(face.GetPixel(x, y))) return false;
        return true;
      };
      // Below the top edge: blank rows, then the index, then blank rows again from the
      // strip's last row on, a blank row above the next card's edge.
      int y = 1;
      while (y < step && !blank(y)) ++y;  // the top edge
      const int gapTop = y;
      while (y < step && blank(y)) ++y;
      EXPECT_GT(y, gapTop) << "no blank row under the top edge";
      const int inkTop = y;
      while (y < step && !blank(y)) ++y;
      EXPECT_GT(y, inkTop) << "no index in the strip";
      EXPECT_LT(y, step) << "the index reaches the strip's last row";
      for (; y < step + 3; ++y) EXPECT_TRUE(blank(y)) << "ink in row " << y << " of " << step;
    }
  }
}

TEST(RulesTextsTest, EveryGameHasItsText) {
  for (const char* game :
       {"Klondike", "Free Cell", "Spider", "Monte Carlo", "Pyramid", "Diplomat"}) {
    SCOPED_TRACE(game);
    std::ifstream file(std::string(ZEL_RULES_DIR) + "/" + game + ".txt", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_GT(text.size(), 500u);
    // Plain ASCII text, one paragraph a line, so the rules window shows it anywhere.
    const auto odd = std::find_if(text.begin(), text.end(), [](unsigned char c) {
      return c != '\n' && (c < 0x20 || c >= 0x7F);
    });
    EXPECT_EQ(odd, text.end()) << "character " << int(*odd) << " at " << (odd - text.begin());
  }
}

}  // namespace
