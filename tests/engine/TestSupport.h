#pragma once

// Shared by the engine and games tests: a recording TableHost, a deck with small solid
// pictures, a temporary settings folder, and the gestures of a player.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "Card.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "TableHost.h"

#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>

namespace testkit {

// Points QSettings at a temporary configuration folder for the whole test program. Must run
// before the first QSettings is made (QSettings keeps the folder it saw first); the test
// programs call it from a static initialiser.
inline bool UseTemporarySettings() {
  static QTemporaryDir* dir = [] {
    auto* d = new QTemporaryDir;
    qputenv("XDG_CONFIG_HOME", d->path().toUtf8());
    qputenv("XDG_DATA_HOME", (d->path() + "/data").toUtf8());
    return d;
  }();
  return dir->isValid();
}

// Empties the store of the program (all keys).
inline void ClearSettings() {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "ZelSoftware", "ZelSolitaire");
  settings.clear();
  settings.sync();
}

// Records every call; answers questions from a queue (No when it is empty); keeps the posted
// deal until the test runs it. Emulates the main window's outer size for ResizeTableBy.
class RecordingHost : public TableHost {
 public:
  struct Question {
    std::string title;
    std::string text;
  };

  void RequestRepaint() override { ++repaints; }
  void ResizeTableBy(int dWidth, int dHeight) override {
    windowWidth += dWidth;
    windowHeight += dHeight;
    resizes.emplace_back(dWidth, dHeight);
  }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    questions.push_back({title, text});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void Beep() override { ++beeps; }
  void PostNewDeal(std::function<void()> deal) override { posted.push_back(std::move(deal)); }
  int AskSpiderLevel(int preset) override {
    levelPresets.push_back(preset);
    return levelAnswer < 0 ? preset : levelAnswer;
  }
  int AskDiplomatLevel(int preset) override {
    levelPresets.push_back(preset);
    return levelAnswer < 0 ? preset : levelAnswer;
  }
  void HistoryChanged() override { ++historyChanges; }
  void Announce(const std::string& text) override { announcements.push_back(text); }

  // Runs the posted deals as the event loop would, after the event.
  void RunPosted() {
    auto pending = std::move(posted);
    posted.clear();
    for (auto& deal : pending) deal();
  }
  std::string LastStatus() const { return statuses.empty() ? std::string() : statuses.back(); }

  int repaints = 0;
  int beeps = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  std::vector<std::pair<int, int>> resizes;
  std::vector<std::string> statuses;
  std::vector<Question> questions;
  std::vector<bool> answers;
  std::vector<std::function<void()>> posted;
  std::vector<int> levelPresets;
  int levelAnswer = -1;  // -1: keep the preset (dialog closed without OK)
  int historyChanges = 0;
  std::vector<std::string> announcements;
};

// Colours of the test deck's pictures, distinct for every card.
inline uint32_t FaceColor(int index) { return Rgb(uint8_t(8 + index * 4), 0x40, 0x80); }
constexpr uint32_t kBackColor = Rgb(0x00, 0x00, 0x70);
inline uint32_t PlaceholderColor(int index) { return Rgb(0x20, uint8_t(0xF0 - index), 0x20); }

// Gives every card of `deck` a solid width x height picture (faces FaceColor, back kBackColor,
// placeholders PlaceholderColor), face i the value 1 + i mod 13 and suit i div 13, and resizes
// the deck to that size.
inline void PaintTestDeck(Deck& deck, int width, int height) {
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    Card* card = deck.GetCard(i);
    card->SetImage(Bitmap(width, height, FaceColor(i)));
    card->SetValue(uint8_t(1 + i % 13), CardSuit(i / 13));
  }
  for (int i = 0; i < Deck::kPlaceholderCount; ++i)
    deck.GetPlaceholder(i)->SetImage(Bitmap(width, height, PlaceholderColor(i)));
  deck.GetBack().SetImage(Bitmap(width, height, kBackColor));
  deck.Resize(width, height);
}

// The face index (0..51) of a card of the deck, or -1.
inline int FaceIndex(Deck& deck, const Card* card) {
  for (int i = 0; i < Deck::kFaceCount; ++i)
    if (deck.GetCard(i) == card) return i;
  return -1;
}

// The deck's face of a value (1..13) and suit.
inline Card& Face(Deck& deck, int value, CardSuit suit) {
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    Card* c = deck.GetCard(i);
    if (c->GetValue() == value && c->GetSuit() == suit) return *c;
  }
  return *deck.GetCard(0);
}

// A point well inside the visible part of a sprite (its top-left area, which a fanned card
// above it does not cover when the fan step is at least 8 pixels).
inline std::pair<int, int> GripOf(const CardWrapper& w) { return {w.GetLeft() + 4, w.GetTop() + 4}; }

using Button = GameTable::MouseButton;

inline void Click(GameTable& table, int x, int y, Button b = Button::Left) {
  table.MousePress(x, y, b);
  table.MouseRelease(x, y, b);
}

// Press at (x0, y0), move in two steps to (x1, y1), release there.
inline void Drag(GameTable& table, int x0, int y0, int x1, int y1) {
  table.MousePress(x0, y0, Button::Left);
  table.MouseMove((x0 + x1) / 2, (y0 + y1) / 2);
  table.MouseMove(x1, y1);
  table.MouseRelease(x1, y1, Button::Left);
}

// A double-click as the window delivers it: press, release, double-click (second press), release.
inline void DoubleClick(GameTable& table, int x, int y) {
  table.MousePress(x, y, Button::Left);
  table.MouseRelease(x, y, Button::Left);
  table.MouseDoubleClick(x, y, Button::Left);
  table.MouseRelease(x, y, Button::Left);
}

}  // namespace testkit
