// Save files of games in progress from arbitrary bytes. The first byte names the game the file
// is read for; the rest is the file without its checksum, which the target appends (so that
// the fuzzer reaches past it), and the bytes as they are are read too. A save either is
// refused or reads back as exactly the bytes it came from, every position one the rules can
// play on.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ByteReader.h"
#include "GameRegistry.h"
#include "SavedGame.h"

namespace {

void Check(std::span<const uint8_t> bytes, const model::GameInfo& game) {
  const std::optional<SavedGame> saved = DecodeSavedGame(bytes, game.name);
  if (!saved) return;
  const std::vector<uint8_t> again = EncodeSavedGame(*saved);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
  std::vector<model::Move> moves;
  game.rules.LegalMoves(saved->position, moves);
  game.rules.IsWon(saved->position);
  game.rules.StatusText(saved->position);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto games = model::Games();
  const model::GameInfo& game = games[data[0] % games.size()];
  const std::span<const uint8_t> body(data + 1, size - 1);
  Check(body, game);
  ByteWriter withSum;
  withSum.WriteBytes(body);
  withSum.WriteU32(SavedGameChecksum(body));
  Check(withSum.Bytes(), game);
  return 0;
}
