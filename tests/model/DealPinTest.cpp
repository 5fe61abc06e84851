// Deal numbers are shared between players and must deal the same cards in every version: a
// few deals of every game, pinned card by card. A change that moves a single card fails here.
#include <gtest/gtest.h>

#include "GameRegistry.h"
#include "PositionText.h"

namespace {

// One pinned deal. The game is looked up by its registry name and dealt with `number` and `level`,
// and the dealt position, written as text, must equal `cards` character for character.
struct Pin {
  const char* game;
  // The deal number that players share. It is passed unchanged to DealFor together with `level`.
  uint32_t number;
  // The level given to DealFor. Spider is pinned at levels 0, 1 and 2 and Diplomat at 0 and 1, so
  // each level's deal is held fixed on its own.
  int level;
  // Piles are separated by ';' and cards within a pile by spaces, with the top card last. A
  // lowercase card is face down and an uppercase one face up: Klondike columns end in one
  // uppercase card, and Free Cell strings open with eight empty piles before their columns.
  const char* cards;  // model_test::Write of the deal
};

// Two or three deals per game, mixing small and large numbers. Changing any string here means
// numbers already shared now deal different cards.
const Pin kPins[] = {
    {"Klondike", 1, 0,
     "7S;ah TS;qd kc AD;4c 6s jc AC;9h as 8d 4h 2S;3h 9s 3s qs 7c 3D;td 8s 5s 7d qh 2d 5C;tc jd 4d qc 9d 6d 2h 5h 6h kd 9c 2c 4s kh 8h th ks 6c 3c js 5d 7h 8c jh;;;;;"},
    {"Klondike", 123456, 0,
     "QH;2c 9D;4s kh 7C;8c 3h 6d 8D;ah 3d 7d 5s 9S;qc 6h 6c 8h ac 7H;5c td 7s ts 4h 9c JC;tc 5h qs kd 2h 6s 9h 2d 4d 5d 8s 3c th jd ks qd jh kc js 2s 4c ad as 3s;;;;;"},
    {"Free Cell", 11982, 0,
     ";;;;;;;;AH 3D KD JC 6C JD KC;AS 3H 6H 5D 2C 7D 8D;4H QS 5S 5C TH 8H 2S;AC QC 4D 8C QH 9C 3S;2D 8S 9H 9D 6D 2H;6S 7H JH TD TC QD;TS AD 9S KH 4S 4C;JS KS 3C 7C 7S 5H"},
    {"Free Cell", 1000001, 0,
     ";;;;;;;;3C 6S 3S QC 6C 5S KH;AS 5C JS AC TH AD JD;KS 4S 4D 2H 8D 2D 6D;QH QD AH JC 8C 9D TC;7S 4C 4H 2C 7H TD;3H 5H 8H KC 6H TS;JH QS 7C 2S 5D 9C;9H KD 9S 8S 3D 7D"},
    {"Spider", 1, 0,
     "7s 4s 7s 2s 7s JS;ts ks as qs 5s 8S;6s js 8s ks ts AS;as ts js as 3s 9S;9s ks 9s 6s 9s 7S;8s 4s 5s 5s ks QS;3s 3s ts 7s 6s 3S;5s qs 3s 9s as TS;qs 2s 4s js 4s JS;2s 6s 8s 2s qs 8S;5s 4s 2s 6s ks 4s 8s 5s as ts ks 3s 6s js 2s qs 7s 9s 9s 3s as 7s ts 4s ks 5s 2s qs 8s js 6s 2s ks 3s 7s qs as 6s js 8s ts 9s 4s 5s;"},
    {"Spider", 654321, 1,
     "7h ts js 3s ks 8H;as qh jh js ts 2H;5h 6h 4s 6h th TS;2h qs 6s ah 4s 8S;9h kh 8h 9s 6s 2H;5s 7s th 5s qs QH;3s ks 4h qh jh JS;8s 2s 3h 5h 7s KS;3h 9s as 9h 7h AH;ah 4h 2s kh 8s TH;3s 4s 9s 7s as kh 7h 9h qs 6h 6s jh 3h 2s 4h 5s 8h 5h 9h kh as 6h 7s 8h qh ts 3s 3h qs 2s jh ks ah 8s 4h th 6s 9s js 4s 2h 7h 5h 5s;"},
    {"Spider", 42, 2,
     "6d th qh 8h 3c AC;2d 3s td 4h 7d 8C;3h jc qd 2s 5s QS;kc 6h ah 6c 9c JH;8s jd 5c ks tc QH;4d 9d 7c 8d 7h 3S;qs ad 6s kh ts 6H;5d 5h 4s as 7s QC;jh 4c qc 3d 2c AD;9h js 9s 2h kd 4C;4h ts 3c 8d as 8s 2c 9d jc 5h kh 3d 2d 7d js 8h 7c td kc 9h 4d 7s 7h 8c 6c jd kd 2h tc 9s qd 5d 5s 6s 5c 6d 9c th ks 4s 3h ac 2s ah;"},
    {"Monte Carlo", 7, 0,
     "7D;JD;TD;3D;9D;KD;JS;2D;5C;AC;KC;4C;QC;7C;JC;TS;7H;6H;AS;AD;9C;8S;4D;3H;7S;6c ks 8c 3s 2c 5h 9s 4s tc 5d 6d th qd qs ah qh 8h 9h 2h 3c 5s 2s kh 8d jh 6s 4h;"},
    {"Monte Carlo", 99999, 0,
     "9S;4D;AC;2S;7H;3C;3D;5D;5H;JC;TH;5C;8S;7S;KS;QC;TD;TC;QH;5S;9H;QS;6H;6D;QD;8c js ah kc ts 4h 3s 4c kh 7d as jd 3h 9d 6s 6c jh 7c 8h kd 4s 2h 8d 2c 9c ad 2d;"},
    {"Pyramid", 3, 0,
     "3C;KS;KH;KC;5S;3H;4S;TD;TS;9D;2S;8D;6H;7C;9H;JS;5C;AH;4H;9C;5D;6C;JH;JC;5H;KD;6S;2H;9s 2c 3s 4c ad tc 7s qs 4d 8h 3d ac qc 7h th 8c as qh qd jd 6d 2d 8s 7D;;"},
    {"Pyramid", 31415, 0,
     "KH;AS;4H;8H;6C;AD;4S;QH;3C;9H;5D;3D;QS;8C;7C;6S;9S;6D;KC;JC;2H;7D;9C;9D;8S;4C;5C;QD;7s qc 6h 2c 2d th 4d 8d jd tc kd jh td ah 5h ts 3s 2s 7h js ac 5s 3h KS;;"},
    {"Diplomat", 5, 0,
     "9d 4h ts td 7h js 3s qh 7s 9c kd kc ac 6h 9s 3h 5c 5h 2d th jh ks qs ad 7h 9d 8s kh 6h 5d td as 4h qh jd ac 2d 9c ts tc 4d 7s 6s 2h th 3d js 9s kd ah 5h 3s kc qc 7c 4c 4s 8c jc 2s 8h 7d 8d 3h qd 5c 5s 3c 2c 6c 6d 9h;;;;;;;;;;2H AD JD 8D;6D 2S 7C QS;5D 8C 4D KH;JC TC 6C QC;4S 3D JH KS;8S 3C 4C 2C;9H QD AH 8H;6S 5S AS 7D"},
    {"Diplomat", 27182, 1,
     "tc 3c 5d td qc 6c 6s 5h 4s 9d qh 6d 8h 2h 6h jh ac 7c js 4h 8c 9s 7d 4c 7c 8s ks 7s jc 2h qh qs 5c ts 2d ah 6d th kd 7h js 9h tc 2s as 3h 4s 2c 6s kh 9c jh 4d 6c ac 5s qd ad 9d 8h qc 6h 5d jd 5h kc 8d td 3s 4h 3c 3d;;;;;;;;;;TS KD 5S 7H;9S 7S KS KH;JC AH 2D 8S;9C 3S TH AD;3H 7D 4C QD;8D 2S KC 3D;QS JD 4D AS;2C 8C 5C 9H"},
};

TEST(DealPinTest, NumbersDealTheSameCardsInEveryVersion) {
  // All pins run inside one TEST, so the message streamed after each check names the game, number
  // and level that failed.
  for (const Pin& pin : kPins) {
    const model::GameInfo* game = model::GameNamed(pin.game);
    // ASSERT_NE ends the whole test at the first name the registry does not know, because DealFor
    // would otherwise be called through a null pointer.
    ASSERT_NE(game, nullptr) << pin.game;
    // EXPECT_EQ lets the loop go on, so every pin that no longer matches is reported, not just the
    // first.
    EXPECT_EQ(model_test::Write(game->DealFor(pin.number, pin.level)), pin.cards)
        << pin.game << " #" << pin.number << " level " << pin.level;
  }
}

}  // namespace
