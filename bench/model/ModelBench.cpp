// The cost of a move in the game model: generating the legal moves of a position and applying
// each one to a copy, per game, from positions met in seeded random playouts. The baseline,
// measured in the same run, is a copy of the packed position: the unit a solver pays for
// every position it stores. Compare "moves/s" with "copies/s": the goal is at most 5 copies'
// worth of time per move.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "GameRegistry.h"

namespace {

std::vector<model::Position> PlayoutPositions(const model::GameInfo& game) {
  std::vector<model::Position> positions;
  std::mt19937 random(99);
  std::vector<model::Move> moves;
  const int levels = std::max<int>(1, int(game.levels.size()));
  for (uint32_t seed = 1; positions.size() < 2000; ++seed) {
    model::Position p = game.rules.Deal(seed, int(seed) % levels);
    for (int step = 0; step < 120; ++step) {
      game.rules.LegalMoves(p, moves);
      if (moves.empty() || game.rules.IsWon(p)) break;
      positions.push_back(p);
      game.rules.Apply(p, moves[random() % moves.size()]);
    }
  }
  return positions;
}

void MovesGeneratedAndApplied(benchmark::State& state, const model::GameInfo* game) {
  const std::vector<model::Position> positions = PlayoutPositions(*game);
  std::vector<model::Move> moves;
  size_t next = 0;
  int64_t applied = 0;
  for (auto _ : state) {
    const model::Position& p = positions[next];
    next = (next + 1) % positions.size();
    game->rules.LegalMoves(p, moves);
    for (const model::Move& m : moves) {
      model::Position copy = p;
      game->rules.Apply(copy, m);
      benchmark::DoNotOptimize(copy);
    }
    applied += int64_t(moves.size());
  }
  state.counters["moves/s"] = benchmark::Counter(double(applied), benchmark::Counter::kIsRate);
}

// The baseline: one copy of a packed position.
void PackedPositionCopy(benchmark::State& state, const model::GameInfo* game) {
  const std::vector<model::Position> positions = PlayoutPositions(*game);
  std::vector<model::PackedPosition> packed;
  for (const model::Position& p : positions) packed.push_back(p.Pack(game->rules.PlayCounters()));
  size_t next = 0;
  for (auto _ : state) {
    model::PackedPosition copy = packed[next];
    benchmark::DoNotOptimize(copy);
    next = (next + 1) % packed.size();
  }
  state.counters["copies/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

const int kRegistered = [] {
  for (const model::GameInfo& game : model::Games()) {
    std::string name = game.name;
    std::erase(name, ' ');
    benchmark::RegisterBenchmark(("PackedPositionCopy/" + name).c_str(), PackedPositionCopy, &game);
    benchmark::RegisterBenchmark(("MoveGeneratedAndApplied/" + name).c_str(),
                                 MovesGeneratedAndApplied, &game);
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
