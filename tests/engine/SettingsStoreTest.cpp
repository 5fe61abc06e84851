#include "SettingsStore.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

const bool kSettingsReady = testkit::UseTemporarySettings();

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kSettingsReady);
    testkit::ClearSettings();
  }
};

TEST_F(Store, KeysExistOnlyOnceWritten) {
  SettingsStore s;
  EXPECT_FALSE(s.OpenKey("Games/Free Cell", false));
  EXPECT_FALSE(s.IsOpen());
  int32_t n = 9;
  EXPECT_FALSE(s.ReadInteger("Played", n)) << "no key open";
  EXPECT_FALSE(s.WriteInteger("Played", 1)) << "no key open";
  EXPECT_EQ(n, 9);

  ASSERT_TRUE(s.OpenKey("Games/Free Cell", true));
  EXPECT_TRUE(s.WriteInteger("Played", 12));
  s.CloseKey();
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
    EXPECT_TRUE(s.WriteInteger("CardSize", -2147483647 - 1));
    EXPECT_TRUE(s.WriteInteger("Game", 2147483647));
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
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "ZelSoftware", "ZelSolitaire");
    raw.setValue("Word", "seven");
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

}  // namespace
