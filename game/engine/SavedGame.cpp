/*
 * Turns a game in progress into the save file's bytes and back, and refuses on reading any file
 * that does not match the layout exactly. Encoding writes the header fields, the current position,
 * then the undo and redo histories cut to their latest kMaxSteps each, and ends with a checksum of
 * every byte before it. Decoding checks size, magic and checksum before it parses anything, then
 * reads the header and the positions. Last, it checks that every position fits the game's rules
 * and holds exactly the cards of the deal named by its number and level.
 */
#include "SavedGame.h"

#include <algorithm>
#include <cstring>

#include "ByteReader.h"
#include "GameRegistry.h"

namespace {

constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;
// Bits of the flags byte; any other bit set makes the file unreadable.
constexpr uint8_t kCountedPlayedFlag = 1;
constexpr uint8_t kCountedWonFlag = 2;
constexpr uint8_t kKnownFlags = kCountedPlayedFlag | kCountedWonFlag;
constexpr size_t kChecksumBytes = 4;
// The 64-bit clock is split into two 32-bit words, the low one first.
constexpr int kBitsPerWord = 32;

void WritePosition(ByteWriter& out, const model::Position& position) {
  // Counts and pile sizes are written as single bytes, so ReadPosition can rebuild only what fits
  // in one byte each.
  out.WriteU8(uint8_t(position.PileCount()));
  out.WriteU8(uint8_t(position.CounterCount()));
  for (int p = 0; p < position.PileCount(); ++p) {
    out.WriteU8(uint8_t(position.Size(p)));
    for (model::CardId card : position.Pile(p)) out.WriteU16(card.Bits());
  }
  for (int k = 0; k < position.CounterCount(); ++k) out.WriteI32(position.Counter(k));
}

// One position, or nullopt when the bytes run out or a count exceeds the model's bounds.
std::optional<model::Position> ReadPosition(ByteReader& in) {
  uint8_t piles = 0;
  uint8_t counters = 0;
  if (!in.ReadU8(piles) || !in.ReadU8(counters)) return std::nullopt;
  // Checked before the Position is built, so a damaged count never sizes it beyond the model's
  // bounds.
  if (piles > model::Position::kMaxPiles || counters > model::Position::kMaxCounters)
    return std::nullopt;
  model::Position position(piles, counters);
  for (int p = 0; p < piles; ++p) {
    uint8_t size = 0;
    if (!in.ReadU8(size)) return std::nullopt;
    for (int i = 0; i < size; ++i) {
      uint16_t bits = 0;
      // A card the position refuses to take counts as damage, the same as bytes running out.
      if (!in.ReadU16(bits) || !position.Push(p, model::CardId::FromBits(bits)))
        return std::nullopt;
    }
  }
  for (int k = 0; k < counters; ++k) {
    int32_t value = 0;
    if (!in.ReadI32(value)) return std::nullopt;
    position.SetCounter(k, value);
  }
  return position;
}

// The cards of a position without their faces, in a fixed order: two positions hold the same
// cards when these are equal.
std::vector<uint16_t> CardsOf(const model::Position& position) {
  std::vector<uint16_t> cards;
  cards.reserve(size_t(position.CardCount()));
  for (int p = 0; p < position.PileCount(); ++p)
    for (model::CardId card : position.Pile(p)) cards.push_back(card.Identity().Bits());
  std::sort(cards.begin(), cards.end());
  return cards;
}

bool IsValidLevel(const model::GameInfo& info, int32_t level) {
  // A game without levels accepts only level 0; otherwise the level is an index into the game's
  // levels.
  if (!info.HasLevels()) return level == 0;
  return level >= 0 && size_t(level) < info.levels.size();
}

// Appends to `out` and stops at the first position that cannot be read; the caller then drops the
// whole save.
bool ReadSteps(ByteReader& in, uint32_t count, std::vector<model::Position>& out) {
  for (uint32_t i = 0; i < count; ++i) {
    std::optional<model::Position> position = ReadPosition(in);
    if (!position) return false;
    out.push_back(*position);
  }
  return true;
}

}  // namespace

uint32_t SavedGameChecksum(std::span<const uint8_t> bytes) {
  uint32_t hash = kFnvOffset;
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= kFnvPrime;
  }
  return hash;
}

std::vector<uint8_t> EncodeSavedGame(const SavedGame& game) {
  // With more than kMaxSteps steps the oldest are dropped: 20005 undo steps give undoFirst 5, so
  // steps 5 to 20004 are written. Redo keeps its last steps too, which are the ones to redo first.
  const size_t undoFirst = game.undo.size() > SavedGame::kMaxSteps
                               ? game.undo.size() - SavedGame::kMaxSteps
                               : 0;
  const size_t redoFirst = game.redo.size() > SavedGame::kMaxSteps
                               ? game.redo.size() - SavedGame::kMaxSteps
                               : 0;
  ByteWriter out;
  out.WriteBytes({reinterpret_cast<const uint8_t*>(SavedGame::kMagic), SavedGame::kMagicBytes});
  out.WriteU32(SavedGame::kVersion);
  const size_t nameBytes = std::min(game.game.size(), SavedGame::kMaxNameBytes);
  out.WriteU16(uint16_t(nameBytes));
  out.WriteBytes({reinterpret_cast<const uint8_t*>(game.game.data()), nameBytes});
  out.WriteU32(game.dealNumber);
  out.WriteI32(game.level);
  out.WriteU8(uint8_t((game.countedPlayed ? kCountedPlayedFlag : 0) |
                      (game.countedWon ? kCountedWonFlag : 0)));
  out.WriteU32(uint32_t(game.clockMs));
  out.WriteU32(uint32_t(game.clockMs >> kBitsPerWord));
  out.WriteU32(game.moves);
  // These counts are of the steps actually written, and never exceed kMaxSteps.
  out.WriteU32(uint32_t(game.undo.size() - undoFirst));
  out.WriteU32(uint32_t(game.redo.size() - redoFirst));
  WritePosition(out, game.position);
  for (size_t i = undoFirst; i < game.undo.size(); ++i) WritePosition(out, game.undo[i]);
  for (size_t i = redoFirst; i < game.redo.size(); ++i) WritePosition(out, game.redo[i]);
  // The checksum covers everything written so far, magic included.
  out.WriteU32(SavedGameChecksum(out.Bytes()));
  return std::move(out.Bytes());
}

std::optional<SavedGame> DecodeSavedGame(std::span<const uint8_t> bytes,
                                         const std::string& expectedGame) {
  // The lower bound guarantees that the magic and the checksum can both be taken before anything
  // else is looked at.
  if (bytes.size() > SavedGame::kMaxFileBytes ||
      bytes.size() < SavedGame::kMagicBytes + kChecksumBytes)
    return std::nullopt;
  if (std::memcmp(bytes.data(), SavedGame::kMagic, SavedGame::kMagicBytes) != 0)
    return std::nullopt;
  // Everything but the last four bytes; it is also what the rest of the parse reads, so the
  // checksum bytes are never read as data.
  const std::span<const uint8_t> body = bytes.first(bytes.size() - kChecksumBytes);
  ByteReader tail(bytes.last(kChecksumBytes));
  uint32_t checksum = 0;
  if (!tail.ReadU32(checksum) || checksum != SavedGameChecksum(body)) return std::nullopt;

  ByteReader in(body);
  in.Skip(SavedGame::kMagicBytes);
  uint32_t version = 0;
  uint16_t nameBytes = 0;
  if (!in.ReadU32(version) || version != SavedGame::kVersion || !in.ReadU16(nameBytes) ||
      nameBytes > SavedGame::kMaxNameBytes)
    return std::nullopt;
  const std::span<const uint8_t> name = in.Take(nameBytes);
  SavedGame game;
  game.game.assign(name.begin(), name.end());
  // The name must match the expected game before the registry is asked about it.
  if (in.Failed() || game.game != expectedGame) return std::nullopt;
  const model::GameInfo* info = model::GameNamed(game.game);
  if (!info) return std::nullopt;

  uint8_t flags = 0;
  uint32_t clockLow = 0;
  uint32_t clockHigh = 0;
  uint32_t undoCount = 0;
  uint32_t redoCount = 0;
  // These reads are not checked one by one; the Failed check after them refuses the file when any
  // of them ran out of bytes.
  in.ReadU32(game.dealNumber);
  in.ReadI32(game.level);
  in.ReadU8(flags);
  in.ReadU32(clockLow);
  in.ReadU32(clockHigh);
  in.ReadU32(game.moves);
  in.ReadU32(undoCount);
  in.ReadU32(redoCount);
  // The level is checked against the game the registry knows, and the step counts are bounded
  // before any position is read.
  if (in.Failed() || (flags & ~kKnownFlags) != 0 || !IsValidLevel(*info, game.level) ||
      undoCount > SavedGame::kMaxSteps || redoCount > SavedGame::kMaxSteps)
    return std::nullopt;
  game.countedPlayed = (flags & kCountedPlayedFlag) != 0;
  game.countedWon = (flags & kCountedWonFlag) != 0;
  game.clockMs = uint64_t(clockHigh) << kBitsPerWord | clockLow;

  std::optional<model::Position> current = ReadPosition(in);
  if (!current) return std::nullopt;
  game.position = *current;
  // Bytes left over after the last redo step refuse the file as well.
  if (!ReadSteps(in, undoCount, game.undo) || !ReadSteps(in, redoCount, game.redo) ||
      in.Remaining() != 0)
    return std::nullopt;

  // The deal is rebuilt from its number and level, so a save cannot bring in cards the deal never
  // had.
  const std::vector<uint16_t> dealt = CardsOf(info->DealFor(game.dealNumber, game.level));
  const auto belongs = [&](const model::Position& position) {
    return info->rules.Fits(position) && CardsOf(position) == dealt;
  };
  if (!belongs(game.position) || !std::all_of(game.undo.begin(), game.undo.end(), belongs) ||
      !std::all_of(game.redo.begin(), game.redo.end(), belongs))
    return std::nullopt;
  return game;
}
