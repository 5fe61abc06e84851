#include "KeyboardPlay.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "CardGame.h"
#include "GameTable.h"
#include "TableCell.h"
#include "TableText.h"

KeyboardPlay::KeyboardPlay(GameTable& table) : table_(table) {}

void KeyboardPlay::Reset() {
  held_ = {};
  focus_ = {};
  shown_ = false;
  Validate();
}

void KeyboardPlay::Hide() {
  held_ = {};
  shown_ = false;
}

bool KeyboardPlay::IsNavigable(int pile) const {
  const CardGame* game = table_.GetGame();
  if (!game || !game->GetRules() || pile < 0 || pile >= table_.GetCellCount()) return false;
  const auto piles = game->GetRules()->Piles();
  if (size_t(pile) >= piles.size()) return false;
  const TableCell& cell = table_.GetCell(pile);
  if (cell.GetStyle() == TableCell::kStyleHidden) return false;
  switch (piles[size_t(pile)].role) {
    case model::PileRole::Discard:
      return false;
    case model::PileRole::Grid:
    case model::PileRole::Pyramid:
      return cell.GetCount() > 0;
    default:
      return true;
  }
}

std::vector<int> KeyboardPlay::NavigablePiles() const {
  std::vector<int> piles;
  for (int p = 0; p < table_.GetCellCount(); ++p)
    if (IsNavigable(p)) piles.push_back(p);
  std::stable_sort(piles.begin(), piles.end(), [this](int a, int b) {
    const TableCell& ca = table_.GetCell(a);
    const TableCell& cb = table_.GetCell(b);
    if (ca.GetTop() != cb.GetTop()) return ca.GetTop() < cb.GetTop();
    return ca.GetLeft() < cb.GetLeft();
  });
  return piles;
}

bool KeyboardPlay::CanLift(int pile, int index) const {
  const CardGame* game = table_.GetGame();
  if (!game || !game->GetRules() || pile >= game->GetPosition().PileCount()) return false;
  return index >= 0 && index < game->GetPosition().Size(pile) &&
         game->GetRules()->CanLift(game->GetPosition(), pile, index);
}

bool KeyboardPlay::IsFocusIndex(int pile, int index) const {
  const int count = table_.GetCell(pile).GetCount();
  if (index == count - 1) return true;
  return index >= 0 && index < count && !table_.GetGame()->PlaysByClicks() && CanLift(pile, index);
}

void KeyboardPlay::Validate() {
  const std::vector<int> piles = NavigablePiles();
  if (piles.empty()) {
    focus_ = {};
    held_ = {};
    return;
  }
  if (std::find(piles.begin(), piles.end(), focus_.pile) == piles.end()) {
    // The nearest pile in reading order after the one that went (a removed pyramid card).
    int next = piles.front();
    for (int p : piles) {
      if (p > focus_.pile) {
        next = p;
        break;
      }
    }
    focus_ = {next, -1};
  }
  const int count = table_.GetCell(focus_.pile).GetCount();
  if (count == 0) focus_.index = -1;
  else if (!IsFocusIndex(focus_.pile, focus_.index)) focus_.index = count - 1;
  if (held_.pile >= 0 && !CanLift(held_.pile, held_.index)) held_ = {};
}

bool KeyboardPlay::FocusOn(Place place) {
  if (!IsNavigable(place.pile)) return false;
  const int count = table_.GetCell(place.pile).GetCount();
  if (place.index < 0 ? count != 0 : !IsFocusIndex(place.pile, place.index)) return false;
  focus_ = place;
  shown_ = true;
  return true;
}

void KeyboardPlay::FocusPile(int pile) {
  focus_ = {pile, table_.GetCell(pile).GetCount() - 1};
}

void KeyboardPlay::StepPile(int step, bool sameKind) {
  const std::vector<int> piles = NavigablePiles();
  if (piles.empty()) return;
  const auto at = std::find(piles.begin(), piles.end(), focus_.pile);
  const int n = int(piles.size());
  int i = at == piles.end() ? 0 : int(at - piles.begin());
  const auto roles = table_.GetGame()->GetRules()->Piles();
  const model::PileRole role = roles[size_t(piles[size_t(i)])].role;
  for (int k = 0; k < n; ++k) {
    i = (i + step + n) % n;
    if (!sameKind || roles[size_t(piles[size_t(i)])].role == role) break;
  }
  FocusPile(piles[size_t(i)]);
}

int KeyboardPlay::PileInDirection(int direction) const {
  const TableCell& from = table_.GetCell(focus_.pile);
  const int centre = from.GetLeft() + from.GetWidth() / 2;
  int best = -1;
  long bestScore = std::numeric_limits<long>::max();
  for (int p : NavigablePiles()) {
    const TableCell& cell = table_.GetCell(p);
    const int dy = (cell.GetTop() - from.GetTop()) * direction;
    if (dy <= 0) continue;
    // The nearest row first, then the pile whose middle lies nearest.
    const long score = long(dy) * 100000 + std::abs(cell.GetLeft() + cell.GetWidth() / 2 - centre);
    if (score < bestScore) {
      bestScore = score;
      best = p;
    }
  }
  return best;
}

void KeyboardPlay::StepCard(int direction) {
  const int count = table_.GetCell(focus_.pile).GetCount();
  // The next card in that direction that can be lifted with the cards on it (Free Cell lifts
  // its top card or its whole run, nothing between).
  for (int i = focus_.index + direction; count > 0 && i >= 0 && i < count; i += direction) {
    if (IsFocusIndex(focus_.pile, i)) {
      focus_.index = i;
      return;
    }
  }
  // Up goes on to the pile above, Down to the pile below.
  const int pile = PileInDirection(direction < 0 ? -1 : 1);
  if (pile >= 0) FocusPile(pile);
}

void KeyboardPlay::Announce(const std::string& text) const { table_.Announce(text); }

void KeyboardPlay::Activate() {
  CardGame& game = *table_.GetGame();
  const model::Rules& rules = *game.GetRules();
  const TableCell& cell = table_.GetCell(focus_.pile);
  if (game.PlaysByClicks()) {
    game.CountPlayed();
    game.CardClick(cell.GetWrapper(focus_.index), focus_.pile, focus_.index);
    return;
  }
  if (held_.pile >= 0) {
    PutDown();
    return;
  }
  if (rules.Piles()[size_t(focus_.pile)].role == model::PileRole::Stock) {
    game.CountPlayed();
    game.KeyboardStock();
    return;
  }
  if (!CanLift(focus_.pile, focus_.index)) {
    table_.Beep();
    if (focus_.index >= 0)
      Announce("Can't pick up the " +
               tabletext::CardText(game.GetPosition().At(focus_.pile, focus_.index)));
    return;
  }
  held_ = focus_;
  const model::Position& position = game.GetPosition();
  const int count = position.Size(held_.pile) - held_.index;
  const std::string first = model::CardName(position.At(held_.pile, held_.index));
  Announce(count == 1 ? "Holding the " + first
                      : "Holding " + std::to_string(count) + " cards from the " + first);
}

void KeyboardPlay::PutDown() {
  CardGame& game = *table_.GetGame();
  if (focus_.pile == held_.pile) {
    Cancel();
    return;
  }
  const model::Move move = model::Move::Cards(held_.pile, held_.index, focus_.pile);
  const model::Position before = game.GetPosition();
  game.CountPlayed();
  // Let go before the move: a move that wins asks its question (and paints the table) before
  // it returns.
  const Place held = held_;
  held_ = {};
  const model::Verdict verdict = game.KeyboardMove(move);
  if (verdict) {
    focus_.index = table_.GetCell(focus_.pile).GetCount() - 1;
  } else {
    held_ = held;
    Announce(tabletext::DescribeRefusal(*game.GetRules(), before, move, verdict.message));
  }
}

void KeyboardPlay::Cancel() {
  table_.GetGame()->CancelSelection();
  if (held_.pile < 0) return;
  held_ = {};
  Announce("Put back");
}

void KeyboardPlay::ToFoundation() {
  CardGame& game = *table_.GetGame();
  const model::Position& position = game.GetPosition();
  const int pile = focus_.pile;
  if (position.Empty(pile)) {
    table_.Beep();
    return;
  }
  if (const std::optional<model::Move> move = game.FoundationMoveFor(pile)) {
    held_ = {};
    game.CountPlayed();
    game.KeyboardMove(*move);
    return;
  }
  table_.Beep();
  Announce("No foundation takes the " + tabletext::CardText(position.Top(pile)));
}

bool KeyboardPlay::Handle(TableKey key) {
  CardGame* game = table_.GetGame();
  if (!game || !game->GetRules()) return false;
  Validate();
  if (focus_.pile < 0) return false;
  shown_ = true;
  switch (key) {
    case TableKey::Left:
      StepPile(-1, false);
      break;
    case TableKey::Right:
      StepPile(1, false);
      break;
    case TableKey::PreviousOfKind:
      StepPile(-1, true);
      break;
    case TableKey::NextOfKind:
      StepPile(1, true);
      break;
    case TableKey::Up:
      StepCard(-1);
      break;
    case TableKey::Down:
      StepCard(1);
      break;
    case TableKey::Activate:
      Activate();
      break;
    case TableKey::Cancel:
      Cancel();
      break;
    case TableKey::Stock:
      game->CountPlayed();
      game->KeyboardStock();
      break;
    case TableKey::ToFoundation:
      ToFoundation();
      break;
  }
  Validate();
  return true;
}
