// Composing a Spider-sized table (10 fanned columns, 104 cards of 176 x 260 on a 1832 x 1300
// table) with GameTable::Paint, against the bare memory traffic of the same frame: a memcpy of
// the off-screen bitmap's bytes plus a memcpy of every visible card's bytes.

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Bitmap.h"
#include "Card.h"
#include "CardWrapper.h"
#include "Deck.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TableHost.h"

namespace {

constexpr int kCardWidth = 176;
constexpr int kCardHeight = 260;
constexpr int kColumns = 10;
constexpr int kCards = 104;
constexpr int kTableWidth = 10 * kCardWidth + 72;  // 1832
constexpr int kTableHeight = 5 * kCardHeight;      // 1300
constexpr int kFanStep = 14 * kCardWidth / 88;     // 28

class NullHost : public TableHost {
 public:
  void RequestRepaint() override {}
  void ResizeTableBy(int, int) override {}
  void ShowStatus(const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  void Beep() override {}
  void PostNewDeal(std::function<void()>) override {}
  int AskSpiderLevel(int preset) override { return preset; }
  int AskDiplomatLevel(int preset) override { return preset; }
};

// A deck whose 57 pictures are 176 x 260 bitmaps with a little pattern (not one colour, so no
// path can special-case them).
void PaintDeck(Deck& deck) {
  auto picture = [](uint32_t seed) {
    Bitmap b(kCardWidth, kCardHeight);
    for (int y = 0; y < kCardHeight; ++y)
      for (int x = 0; x < kCardWidth; ++x) b.SetPixel(x, y, seed * 2654435761u + uint32_t(x * 7 + y * 13));
    return b;
  };
  for (int i = 0; i < Deck::kFaceCount; ++i) deck.GetCard(i)->SetImage(picture(uint32_t(i)));
  deck.GetBack().SetImage(picture(99));
}

// Spider's deal: 54 cards, columns 0-3 six deep and the others five, the top cards face up;
// then the rest dealt as in a game well under way, all 104 on the columns.
void BuildSpiderTable(GameTable& table, Deck& deck) {
  for (int i = 0; i < kColumns; ++i) {
    TableCell& c = table.AddCell();
    c.SetPosition(6 + i * (kCardWidth + 6), 5);
    c.SetOffset(0, kFanStep);
  }
  for (int k = 0; k < kCards; ++k) {
    CardWrapper& w = table.WrapCard(*deck.GetCard(k % Deck::kFaceCount));
    w.SetFrontUp(k >= 44);
    table.GetCell(k % kColumns).AddCard(&w);
  }
}

struct Fixture {
  Fixture() : table(deck, host) {
    PaintDeck(deck);
    table.SetSize(kTableWidth, kTableHeight);
    BuildSpiderTable(table, deck);
    table.Paint();
  }
  NullHost host;
  Deck deck;
  GameTable table;
};

void BM_TablePaint(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.table.Paint();
    benchmark::DoNotOptimize(f.table.GetOffscreen().Data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(f.table.GetOffscreen().GetByteSize() +
                                  size_t(kCards) * kCardWidth * kCardHeight * 4));
}
BENCHMARK(BM_TablePaint)->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline(benchmark::State& state) {
  Fixture f;
  const Bitmap& offscreen = f.table.GetOffscreen();
  std::vector<uint32_t> screen(size_t(offscreen.GetWidth()) * size_t(offscreen.GetHeight()));
  // Every visible card's bytes, copied to distinct places as they would land in a picture.
  std::vector<const Bitmap*> visible;
  for (int c = 0; c < f.table.GetCellCount(); ++c)
    for (CardWrapper* w : f.table.GetCell(c).GetCards())
      if (w->IsShown())
        visible.push_back(&(w->GetFrontUp() ? *w->GetCard() : f.deck.GetBack()).GetScaledBitmap());
  const size_t cardWords = size_t(kCardWidth) * kCardHeight;
  std::vector<uint32_t> cardTarget(cardWords * visible.size());
  for (auto _ : state) {
    std::memcpy(screen.data(), offscreen.Data(), offscreen.GetByteSize());
    for (size_t i = 0; i < visible.size(); ++i)
      std::memcpy(cardTarget.data() + i * cardWords, visible[i]->Data(), cardWords * 4);
    benchmark::DoNotOptimize(screen.data());
    benchmark::DoNotOptimize(cardTarget.data());
    benchmark::ClobberMemory();
  }
  state.counters["visible_cards"] = double(visible.size());
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(offscreen.GetByteSize() + visible.size() * cardWords * 4));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
