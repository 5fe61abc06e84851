/*
 * Ties the table widget to a PlayAdvisor: the table's position and deal signals feed the advisor
 * and restart a single-shot idle timer, whose timeout starts the background search. The advisor's
 * change callback refreshes the verdict panel and searches ahead. The helper also answers the
 * table's requests for a deal number while Winnable deals only is set, reading and writing that
 * setting through SettingsStore in the game's key.
 */
#include "PlayHelper.h"

#include "CardGame.h"
#include "GameRegistry.h"
#include "GameTable.h"
#include "SettingsStore.h"
#include "CardWrapper.h"
#include "TableCell.h"
#include "TableText.h"
#include "TableWidget.h"
#include "WinnableDeals.h"

#include <QLabel>

#include <string>
#include <vector>

namespace {
// For example, level 2 of a game with levels gives "WinnableOnly2"; without levels the level is
// ignored and the name is "WinnableOnly".
std::string WinnableOnlyName(const model::GameInfo& game, int level) {
  std::string name = PlayHelper::kWinnableOnlyValue;
  if (game.HasLevels()) name += std::to_string(level);
  return name;
}
}  // namespace

PlayHelper::PlayHelper(TableWidget& table, QLabel& panel, QObject* parent)
    : QObject(parent),
      table_(table),
      panel_(panel),
      advisor_([this](std::function<void()> task) {
        // Queued to this object: it runs on the user-interface thread, and never after the
        // helper (and the advisor it belongs to) is gone.
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }) {
  // Hidden until a standing is known; ShowStanding decides from then on.
  panel_.hide();
  idle_.setSingleShot(true);
  idle_.setInterval(kIdleMs);
  // Every change restarts this timer, so the search begins only after kIdleMs without a new
  // position.
  connect(&idle_, &QTimer::timeout, this, [this] {
    advisor_.SearchInBackground();
    ShowStanding();
    SearchAhead();
  });
  advisor_.SetOnChange([this] {
    ShowStanding();
    SearchAhead();
  });
  connect(&table_, &TableWidget::PositionShown, this, &PlayHelper::PositionShown);
  connect(&table_, &TableWidget::DealChanged, this, &PlayHelper::TakeDeal);
  // Cleared again in the destructor, so that the table never calls into a helper that is gone.
  table_.SetDealChooser([this](uint32_t limit) { return ChooseDeal(limit); });
}

PlayHelper::~PlayHelper() { table_.SetDealChooser(nullptr); }

CardGame* PlayHelper::Game() const {
  CardGame* game = table_.GetTable().GetGame();
  // A game without rules counts as no game; every caller checks for null.
  return game && game->GetRules() ? game : nullptr;
}

void PlayHelper::PositionShown() {
  if (CardGame* game = Game()) advisor_.SetPosition(game->GetPosition());
  ShowStanding();
  idle_.start();
}

void PlayHelper::TakeDeal() {
  CardGame* game = Game();
  const model::GameInfo* info = game ? model::GameNamed(game->GetName()) : nullptr;
  if (!game || !info) {
    advisor_.SetDeal(nullptr, {});
  } else {
    // A numbered deal's start is rebuilt from its number and the level it was dealt at; with deal
    // number 0 the current position serves as the start.
    const model::Position start = game->GetDealNumber() != 0
                                      ? info->DealFor(game->GetDealNumber(), game->GetDealtLevel())
                                      : game->GetPosition();
    advisor_.SetDeal(game->GetRules(), start);
    // The advisor gets the start first, then the position now on the table.
    advisor_.SetPosition(game->GetPosition());
  }
  ShowStanding();
  idle_.start();
  emit DealChanged();
}

QString PlayHelper::StandingText(PlayAdvisor::Standing standing) {
  switch (standing) {
    case PlayAdvisor::Standing::Winnable:
      return tr("Winnable");
    case PlayAdvisor::Standing::NoLongerWinnable:
      return tr("No longer winnable");
    case PlayAdvisor::Standing::CannotBeWon:
      return tr("Cannot be won");
    case PlayAdvisor::Standing::Unknown:
      break;
  }
  // Unknown gives an empty text, which ShowStanding turns into a hidden panel.
  return QString();
}

void PlayHelper::ShowStanding() {
  const QString text = StandingText(advisor_.GetStanding());
  if (panel_.text() != text) panel_.setText(text);
  panel_.setVisible(!text.isEmpty());
}

void PlayHelper::ShowHint() {
  CardGame* game = Game();
  if (!game) return;
  // Whatever the hint's search finds is up to date before the panel is shown again.
  advisor_.SetPosition(game->GetPosition());
  const std::optional<model::Move> move = advisor_.Hint();
  // The same hint twice is announced twice.
  table_.ShowStatus(std::string());
  if (!move) {
    // With no move, the hint marks of an earlier hint are removed from the table.
    table_.GetTable().ClearHint();
    table_.ShowStatus(tr("No move is possible.").toStdString());
    return;
  }
  game->ShowHint(*move);
  FocusHint();
  table_.ShowStatus(HintText(*game, *move).toStdString());
}

void PlayHelper::FocusHint() {
  GameTable& table = table_.GetTable();
  KeyboardPlay& keys = table.GetKeyboard();
  const std::vector<GameTable::HintMark>& marks = table.GetHint();
  // Only a keyboard player (focus frame shown) with a hint on the table has its focus moved.
  if (!keys.IsShown() || marks.empty()) return;
  const KeyboardPlay::Place first{marks[0].pile, marks[0].index};
  // Once the first place's cards are held, or its card chosen as the first of a pair, the next
  // hint goes on to the second place.
  const TableCell& cell = table.GetCell(first.pile);
  // A negative or out-of-range index names no card, so nothing counts as chosen there.
  const bool chosen = first.index >= 0 && first.index < cell.GetCount() &&
                      cell.GetWrapper(first.index)->HasFlags(wfSelected);
  const bool onFirst = keys.GetHeld() == first || chosen;
  // For example, with marks [A, B] and A held, the focus goes to B; with a single mark it stays on
  // that mark.
  const GameTable::HintMark& to = onFirst && marks.size() > 1 ? marks[1] : marks[0];
  // The table is told only when FocusOn reports that the focus moved.
  if (keys.FocusOn({to.pile, to.index})) table_.KeyboardFocusChanged();
}

bool PlayHelper::IsWinnableOnly(const std::string& game, int level) {
  const model::GameInfo* info = model::GameNamed(game);
  if (!info) return false;
  SettingsStore store;
  bool on = false;
  // When the game's key cannot be opened, the setting counts as off.
  if (!store.OpenKey(info->StatsKey(), false)) return false;
  store.ReadBool(WinnableOnlyName(*info, level), on);
  store.CloseKey();
  return on;
}

void PlayHelper::SetWinnableOnly(const std::string& game, int level, bool on) {
  const model::GameInfo* info = model::GameNamed(game);
  if (!info) return;
  SettingsStore store;
  // Nothing is written when the key cannot be opened.
  if (!store.OpenKey(info->StatsKey(), true)) return;
  store.WriteBool(WinnableOnlyName(*info, level), on);
  store.CloseKey();
}

bool PlayHelper::IsWinnableOnlyNow() const {
  const CardGame* game = Game();
  // The level of the next deal (GetDealLevel), not the one already dealt, selects the setting.
  return game && IsWinnableOnly(game->GetName(), game->GetDealLevel());
}

void PlayHelper::SetWinnableOnlyNow(bool on) {
  if (const CardGame* game = Game()) SetWinnableOnly(game->GetName(), game->GetDealLevel(), on);
}

std::optional<uint32_t> PlayHelper::ChooseDeal(uint32_t limit) {
  CardGame* game = Game();
  const model::GameInfo* info = game ? model::GameNamed(game->GetName()) : nullptr;
  const int level = game ? game->GetDealLevel() : 0;
  // No number when the game is unknown or the setting is off for its next level.
  if (!info || !IsWinnableOnly(game->GetName(), level)) return std::nullopt;
  GameTable& table = table_.GetTable();
  // Three sources in turn: a deal the background search already proved, then random candidates
  // from the table proved within kProveBudget, then the list proved ahead of time.
  if (const std::optional<uint32_t> ahead = advisor_.TakeAhead(*info, level)) return ahead;
  if (const std::optional<uint32_t> proved = advisor_.ProveDeal(
          *info, level, [&] { return table.DrawDealNumber(limit); }, kProveBudget))
    return proved;
  const std::vector<uint32_t> known = WinnableDeals::Numbers(info->name, level);
  if (known.empty()) return std::nullopt;
  // DrawDealNumber is used as 1-based here: with 5 known numbers, a draw of 3 picks known[2].
  return known[table.DrawDealNumber(uint32_t(known.size())) - 1];
}

void PlayHelper::SearchAhead() {
  CardGame* game = Game();
  const model::GameInfo* info = game ? model::GameNamed(game->GetName()) : nullptr;
  // Searching ahead happens only with the setting on for the next deal's level.
  if (!info || !IsWinnableOnly(game->GetName(), game->GetDealLevel())) return;
  GameTable& table = table_.GetTable();
  const uint32_t limit = info->RandomDealLimit();
  // The advisor starts from one random candidate drawn within the game's random-deal limit.
  advisor_.SearchAhead(*info, game->GetDealLevel(), table.DrawDealNumber(limit), limit);
}

QString PlayHelper::HintText(const CardGame& game, const model::Move& move) {
  const model::Position& position = game.GetPosition();
  const auto top = [&](int pile) {
    return QString::fromStdString(tabletext::CardText(position.Top(pile)));
  };
  switch (move.kind) {
    case model::MoveKind::RemovePair:
      return tr("Hint: pair the %1 with the %2").arg(top(move.from), top(move.to));
    case model::MoveKind::RemoveOne:
      return tr("Hint: remove the %1").arg(top(move.from));
    case model::MoveKind::TurnStock:
      return tr("Hint: turn the stock");
    case model::MoveKind::RecycleWaste:
      return tr("Hint: turn the waste back");
    case model::MoveKind::DealRow:
      return tr("Hint: deal a row");
    case model::MoveKind::CloseUp:
      return tr("Hint: close up the layout");
    // Card moves fall through to the general description of the move.
    case model::MoveKind::Cards:
      break;
  }
  return tr("Hint: %1").arg(QString::fromStdString(
      tabletext::DescribeMove(*game.GetRules(), position, move)));
}
