// One resize step of a maximised 1920 x 1200 window playing Klondike: the table takes its new
// size, the cards the largest size that fits (TableFit), the game lays itself out again, and
// the pictures of the cards in use are scaled to the new size. Against the same work with the
// pictures scaled by Qt's smooth QImage::scaled, and (for scale) with all 57 pictures scaled
// by the card library's filter, as before only the cards in use were.
//
// The steps alternate between two table heights whose cards differ in size, as a drag of the
// window's edge does.

#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include <QImage>

#include "Bitmap.h"
#include "Card.h"
#include "CardGame.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameFactory.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TableFit.h"
#include "TableHost.h"

namespace {

// The table of a 1920 x 1200 window, less its menu and status bars, and one step smaller.
constexpr int kTableWidth = 1920;
constexpr int kTableHeight = 1146;
constexpr int kStepHeight = kTableHeight - 12;
constexpr int kKlondike = 0;
constexpr uint32_t kDeal = 1;

class FixedHost : public TableHost {
 public:
  void RequestRepaint() override {}
  void ResizeTableBy(int, int) override {}
  bool KeepsTableSize() const override { return true; }
  void ShowStatus(const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  void Beep() override {}
  void PostNewDeal(std::function<void()>) override {}
  int AskSpiderLevel(int preset) override { return preset; }
  int AskDiplomatLevel(int preset) override { return preset; }
};

// 176 x 260 pictures with a little pattern (not one colour, so no path can special-case them).
void PaintDeck(Deck& deck) {
  auto picture = [](uint32_t seed) {
    const TableFit::CardSize size = TableFit::kPictureSize;
    Bitmap b(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) b.SetPixel(x, y, (seed * 2654435761u + uint32_t(x * 7 + y * 13)) & 0xFFFFFF);
    return b;
  };
  for (int i = 0; i < Deck::kFaceCount; ++i) deck.GetCard(i)->SetImage(picture(uint32_t(i)));
  deck.GetBack().SetImage(picture(99));
  for (int k = 0; k < Deck::kPlaceholderCount; ++k) deck.GetPlaceholder(k)->SetImage(picture(200 + k));
}

struct Fixture {
  Fixture() : table(deck, host) {
    PaintDeck(deck);
    table.SetSize(kTableWidth, kTableHeight);
    game = CreateGame(kKlondike, table, deck);
    table.SetGame(game.get());
    table.SetNextDealNumber(kDeal);
    game->NewGame();
    Step(kTableHeight);
    table.Paint();
  }
  ~Fixture() { table.SetGame(nullptr); }

  // The new size, the card that fits it, and the layout at that card; the deck is rescaled
  // lazily (Deck::Resize), so only what is read afterwards is scaled.
  TableFit::CardSize Step(int height) {
    table.SetSize(kTableWidth, height);
    const TableFit::CardSize card = TableFit::FitCards(game->GetRules()->Size(), kTableWidth, height);
    table.ResizeCards(card.width, card.height);
    return card;
  }

  // The pictures a paint of the table shows: face-up cards, the back, empty cells' marks.
  std::vector<Card*> CardsInUse() {
    std::set<Card*> used;
    for (int c = 0; c < table.GetCellCount(); ++c) {
      const TableCell& cell = table.GetCell(c);
      if (cell.GetCount() == 0 && cell.GetPlaceholder()) used.insert(cell.GetPlaceholder());
      for (CardWrapper* w : cell.GetCards()) used.insert(w->GetFrontUp() ? w->GetCard() : &deck.GetBack());
    }
    return {used.begin(), used.end()};
  }

  FixedHost host;
  Deck deck;
  GameTable table;
  std::unique_ptr<CardGame> game;
};

QImage ToImage(const Bitmap& bitmap) {
  return QImage(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.GetWidth(), bitmap.GetHeight(),
                bitmap.GetWidth() * 4, QImage::Format_RGB32)
      .copy();
}

void BM_ResizeStep_CardsInUse(benchmark::State& state) {
  Fixture f;
  const std::vector<Card*> used = f.CardsInUse();
  bool small = false;
  for (auto _ : state) {
    small = !small;
    f.Step(small ? kStepHeight : kTableHeight);
    for (Card* card : used) benchmark::DoNotOptimize(card->GetScaledBitmap().Data());
    benchmark::ClobberMemory();
  }
  state.counters["pictures"] = double(used.size());
}
BENCHMARK(BM_ResizeStep_CardsInUse)->Unit(benchmark::kMillisecond);

void BM_ResizeStep_QtSmoothScaled(benchmark::State& state) {
  Fixture f;
  const std::vector<Card*> used = f.CardsInUse();
  std::vector<QImage> originals;
  for (Card* card : used) originals.push_back(ToImage(card->GetBitmap()));
  std::vector<QImage> scaled(originals.size());
  bool small = false;
  for (auto _ : state) {
    small = !small;
    const TableFit::CardSize card = f.Step(small ? kStepHeight : kTableHeight);
    for (size_t i = 0; i < originals.size(); ++i)
      scaled[i] = originals[i].scaled(card.width, card.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.data());
    benchmark::ClobberMemory();
  }
  state.counters["pictures"] = double(used.size());
}
BENCHMARK(BM_ResizeStep_QtSmoothScaled)->Unit(benchmark::kMillisecond);

void BM_ResizeStep_AllPictures(benchmark::State& state) {
  Fixture f;
  bool small = false;
  for (auto _ : state) {
    small = !small;
    const TableFit::CardSize card = f.Step(small ? kStepHeight : kTableHeight);
    f.deck.GetBack().ScaleImage(card.width, card.height);
    for (int i = 0; i < Deck::kFaceCount; ++i) f.deck.GetCard(i)->ScaleImage(card.width, card.height);
    for (int k = 0; k < Deck::kPlaceholderCount; ++k) f.deck.GetPlaceholder(k)->ScaleImage(card.width, card.height);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ResizeStep_AllPictures)->Unit(benchmark::kMillisecond);

// The whole step as the window shows it: the cards in use scaled while the table is composed.
void BM_ResizeStep_WithPaint(benchmark::State& state) {
  Fixture f;
  bool small = false;
  for (auto _ : state) {
    small = !small;
    f.Step(small ? kStepHeight : kTableHeight);
    f.table.Paint();
    benchmark::DoNotOptimize(f.table.GetOffscreen().Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ResizeStep_WithPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
