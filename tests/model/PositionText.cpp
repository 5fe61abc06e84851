/*
 * Converts positions and moves to and from the short text that test tables use. Read walks the
 * text one character at a time, gathers a card word until a space or ';', and pushes it onto the
 * current pile after a CopyCounter has numbered repeated faces. Write is the reverse and lowers
 * both letters of a face-down card, so its output reads back the same. Moves and move lists are
 * written with the rules' pile names, so expected strings and failure messages use the names the
 * game gives its piles.
 */
#include "PositionText.h"

#include <algorithm>
#include <cctype>
#include <vector>
#include <sstream>
#include <string_view>

#include "Dealer.h"

namespace model_test {

namespace {
constexpr std::string_view kValues = "A23456789TJQK";
constexpr std::string_view kSuitLetters = "CDHS";
}  // namespace

// Only the suit letter's case sets the face, and the value letter's case is ignored: "Th" gives
// value 10, suit index 2, face down. text.at throws when the word is shorter than two characters.
model::CardId Card(const std::string& text) {
  const bool up = std::isupper(static_cast<unsigned char>(text.at(1))) != 0;
  const size_t v = kValues.find(char(std::toupper(static_cast<unsigned char>(text.at(0)))));
  const size_t s = kSuitLetters.find(char(std::toupper(static_cast<unsigned char>(text.at(1)))));
  return model::CardId(int(v) + 1, int(s), 0, up);
}

model::Position Read(const model::Rules& rules, const std::string& text) {
  model::Position p = rules.EmptyPosition();
  model::CopyCounter copies;
  int pile = 0;
  std::string word;
  // A word is pushed only if it is non-empty, so ";;" or a double space adds no card and leaves
  // that pile empty.
  auto flush = [&] {
    if (!word.empty()) p.Push(pile, copies.Number(Card(word)));
    word.clear();
  };
  for (char ch : text) {
    if (ch == ';') {
      flush();
      ++pile;
    } else if (ch == ' ') {
      flush();
    } else {
      word += ch;
    }
  }
  // The last word has no separator after it, so it is pushed here.
  flush();
  return p;
}

std::string Write(const model::Position& position) {
  std::string out;
  for (int p = 0; p < position.PileCount(); ++p) {
    if (p) out += ';';
    bool first = true;
    for (model::CardId c : position.Pile(p)) {
      if (!first) out += ' ';
      first = false;
      // Values 1..13 index kValues at value-1, and suits index kSuitLetters directly, so an ace of
      // hearts becomes "AH".
      char v = kValues[size_t(c.Value() - 1)];
      char s = kSuitLetters[size_t(c.Suit())];
      // Lowering both letters makes a face-down ace of hearts "ah"; Card reads its lower-case suit
      // back as face down.
      if (!c.FaceUp()) {
        v = char(std::tolower(static_cast<unsigned char>(v)));
        s = char(std::tolower(static_cast<unsigned char>(s)));
      }
      out += v;
      out += s;
    }
  }
  return out;
}

std::string Write(const model::Rules& rules, const model::Move& move) {
  std::ostringstream out;
  switch (move.kind) {
    case model::MoveKind::Cards:
      // A card move is written as source:index>target, for example "col2:1>col10".
      out << rules.PileName(move.from) << ':' << int(move.index) << '>' << rules.PileName(move.to);
      break;
    case model::MoveKind::TurnStock: out << "turn"; break;
    case model::MoveKind::RecycleWaste: out << "recycle"; break;
    case model::MoveKind::DealRow: out << "deal"; break;
    case model::MoveKind::RemovePair:
      out << "pair " << rules.PileName(move.from) << ' ' << rules.PileName(move.to);
      break;
    case model::MoveKind::RemoveOne: out << "remove " << rules.PileName(move.from); break;
    case model::MoveKind::CloseUp: out << "closeup"; break;
  }
  return out.str();
}

// The sort compares strings, so "col10" comes before "col2"; expected lists in tests must follow
// the same order.
std::string LegalMovesText(const model::Rules& rules, const model::Position& position) {
  std::vector<model::Move> moves;
  rules.LegalMoves(position, moves);
  std::vector<std::string> texts;
  for (const model::Move& m : moves) texts.push_back(Write(rules, m));
  std::sort(texts.begin(), texts.end());
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

}  // namespace model_test
