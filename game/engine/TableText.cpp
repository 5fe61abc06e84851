/*
 * Builds the English texts spoken to the screen reader from the model: pile labels, card names,
 * pile contents, made moves and refused moves. PileLabel looks up a pile's role in the rules' pile
 * list. The describers read a position and use PileLabel and CardName for the nouns. DescribeMove
 * must be given the position from before the move, because it reads the moved cards from it.
 * TurnStock is the exception: it applies the move to a copy so it can name the newly turned card.
 */
#include "TableText.h"

#include <array>
#include <cctype>

namespace tabletext {

namespace {

// By model::PileRole.
constexpr std::array<const char*, 8> kRoleLabels = {"Column", "Free cell", "Foundation", "Stock",
                                                    "Waste",  "Discard pile", "Place", "Pyramid card"};

// Stock, waste and discard labels carry no number; every other role appends PileInfo::number.
bool Numbered(model::PileRole role) {
  return role != model::PileRole::Stock && role != model::PileRole::Waste &&
         role != model::PileRole::Discard;
}

// The pile that Piles() names, or nullptr for an index outside them.
const model::PileInfo* InfoOf(const model::Rules& rules, int pile) {
  const auto piles = rules.Piles();
  // The range check lets callers pass any index; a pile outside the rules gets the label "Pile".
  return pile >= 0 && size_t(pile) < piles.size() ? &piles[size_t(pile)] : nullptr;
}

// Cards(1) gives "1 card", Cards(0) and Cards(2) give "0 cards" and "2 cards".
std::string Cards(int count) { return std::to_string(count) + (count == 1 ? " card" : " cards"); }

// "the 9 of Spades" or "empty column 5": what a move's cards would go onto.
std::string TargetText(const model::Rules& rules, const model::Position& position, int pile) {
  // A pile index past the position's count is treated as empty.
  if (pile >= position.PileCount() || position.Empty(pile))
    return "empty " + PileLabel(rules, pile, false);
  return "the " + CardText(position.Top(pile));
}

}  // namespace

std::string PileLabel(const model::Rules& rules, int pile, bool capital) {
  const model::PileInfo* info = InfoOf(rules, pile);
  // kRoleLabels is indexed by the numeric value of model::PileRole.
  std::string label = info ? kRoleLabels[size_t(info->role)] : "Pile";
  if (info && Numbered(info->role)) label += " " + std::to_string(info->number);
  // Only the first character is lowered, e.g. "Free cell 2" becomes "free cell 2"; the unsigned
  // char cast keeps tolower defined for bytes above 127.
  if (!capital && !label.empty()) label[0] = char(std::tolower(static_cast<unsigned char>(label[0])));
  return label;
}

std::string CardText(model::CardId card) {
  // A face-down card is never named.
  return card.FaceUp() ? model::CardName(card) : "Face-down card";
}

std::string DescribePile(const model::Rules& rules, const model::Position& position, int pile) {
  std::string text = PileLabel(rules, pile) + ": ";
  if (pile < 0 || pile >= position.PileCount() || position.Empty(pile)) return text + "empty";
  const model::PileInfo* info = InfoOf(rules, pile);
  // A discard pile reports only its count, never its card names.
  if (info && info->role == model::PileRole::Discard) return text + Cards(position.Size(pile));
  int faceDown = 0;
  bool first = true;
  // Walking from the top down names the face-up cards top first. Face-down cards are counted
  // wherever they lie and added at the end, e.g. two face-up names followed by "3 cards face
  // down".
  for (int i = position.Size(pile) - 1; i >= 0; --i) {
    const model::CardId card = position.At(pile, i);
    if (!card.FaceUp()) {
      ++faceDown;
      continue;
    }
    text += (first ? "" : ", ") + model::CardName(card);
    first = false;
  }
  if (faceDown > 0) text += (first ? "" : ", ") + Cards(faceDown) + " face down";
  return text;
}

std::string DescribeMove(const model::Rules& rules, const model::Position& before,
                         const model::Move& move) {
  // Only TurnStock applies the move; the other cases read from before.
  model::Position after = before;
  switch (move.kind) {
    case model::MoveKind::Cards: {
      // A move whose source pile or index is out of range yields an empty string.
      if (move.from >= before.PileCount() || move.index >= before.Size(move.from)) return {};
      const int count = before.Size(move.from) - move.index;
      const std::string first = model::CardName(before.At(move.from, move.index));
      const std::string to = PileLabel(rules, move.to, false);
      if (count == 1) return first + " to " + to;
      // Example: index 3 of a 7-card pile moves 4 cards, giving "4 cards from the <card> to column
      // 2".
      return Cards(count) + " from the " + first + " to " + to;
    }
    case model::MoveKind::TurnStock: {
      rules.Apply(after, move);
      // The first waste pile that is not empty after the turn supplies the named card; without one
      // the text stays plain.
      for (int p = 0; p < after.PileCount(); ++p) {
        const model::PileInfo* info = InfoOf(rules, p);
        if (info && info->role == model::PileRole::Waste && !after.Empty(p))
          return "Stock turned: " + CardText(after.Top(p));
      }
      return "Stock turned";
    }
    case model::MoveKind::RecycleWaste:
      return "Waste turned back";
    case model::MoveKind::DealRow:
      return "Row dealt";
    case model::MoveKind::RemovePair:
      // Empty piles fall back to a text that names no card.
      if (before.Empty(move.from) || before.Empty(move.to)) return "Pair removed";
      return "Removed " + model::CardName(before.Top(move.from)) + " and " +
             model::CardName(before.Top(move.to));
    case model::MoveKind::RemoveOne:
      if (before.Empty(move.from)) return "Card removed";
      return "Removed " + model::CardName(before.Top(move.from));
    case model::MoveKind::CloseUp:
      return "Layout closed up";
  }
  // Reached only for a kind that no case above returns for.
  return {};
}

std::string DescribeRefusal(const model::Rules& rules, const model::Position& position,
                            const model::Move& move, const std::string& message) {
  std::string text = "Can't do that";
  // Only a card move with a valid source names the card and its target; any other refusal stays
  // generic.
  if (move.kind == model::MoveKind::Cards && move.from < position.PileCount() &&
      move.index < position.Size(move.from)) {
    text = "Can't put the " + model::CardName(position.At(move.from, move.index)) + " on " +
           TargetText(rules, position, move.to);
  }
  // The rules' message, when given, follows after a full stop.
  if (!message.empty()) text += ". " + message;
  return text;
}

}  // namespace tabletext
