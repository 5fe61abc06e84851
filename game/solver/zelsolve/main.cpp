// zelsolve: solves ranges of deals of one game and prints a line per deal and a summary.
// See zelsolve.1.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FreeCellRules.h"
#include "GameRegistry.h"
#include "MoveText.h"
#include "Solver.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kVerifyFailed = 1;
constexpr int kMaxThreads = 64;
constexpr uint64_t kMaxDeals = 100'000'000;

const char kUsage[] =
    "usage: zelsolve --game NAME --deals A-B [--level L] [--max-states N] [--max-ms N]\n"
    "                [--max-mib N] [--threads N] [--search-threads N] [--verify] [--show N]\n"
    "                [--seeded] [--quiet] [--cpu] [--hint]\n"
    "games:";

struct Options {
  const model::GameInfo* game = nullptr;
  uint32_t first = 0;
  uint32_t last = 0;
  int level = 0;
  solver::Limits limits;
  int threads = 1;
  bool verify = false;
  std::optional<uint32_t> show;
  bool seeded = false;  // Free Cell: the game's own seeded deals instead of the classic numbers
  bool quiet = false;
  bool hint = false;  // the hint of each deal instead of its solution
};

struct DealResult {
  solver::Result result;
  double ms = 0;
  // The processor time of the deal's search: of the solving thread, and of the search's own
  // second thread when it has one and deals are solved one at a time.
  double cpuMs = 0;
  std::string fault;  // what --verify found wrong; empty when the line replays
  std::string hint;   // --hint: the hint's text, empty when there is none
  bool done = false;
};

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int Usage(const char* message = nullptr) {
  if (message) std::fprintf(stderr, "zelsolve: %s\n", message);
  std::fprintf(stderr, "%s", kUsage);
  for (const model::GameInfo& g : model::Games()) std::fprintf(stderr, " \"%s\"", g.name);
  std::fprintf(stderr, "\n");
  return kUsageError;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseRange(std::string_view text, uint32_t& first, uint32_t& last) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    if (!ParseNumber(text, first)) return false;
    last = first;
    return true;
  }
  return ParseNumber(text.substr(0, dash), first) && ParseNumber(text.substr(dash + 1), last) && first <= last;
}

const char* VerdictName(solver::Verdict v) {
  switch (v) {
    case solver::Verdict::Won:
      return "won";
    case solver::Verdict::Lost:
      return "lost";
    case solver::Verdict::Unknown:
      break;
  }
  return "unknown";
}

model::Position DealOf(const Options& o, uint32_t number) {
  if (!o.seeded && std::string_view(o.game->name) == "Free Cell") return model::FreeCellRules::DealClassic(number);
  return o.game->rules.Deal(number, o.level);
}

// Replays `moves` from `start`: every move must be legal where it is made, and the last must
// win. Empty when it does; else what went wrong.
std::string Replay(const model::Rules& rules, model::Position p, const std::vector<model::Move>& moves) {
  for (size_t i = 0; i < moves.size(); ++i) {
    if (!rules.Check(p, moves[i]))
      return "move " + std::to_string(i + 1) + " (" + solver::MoveText(rules, p, moves[i]) + ") is illegal";
    rules.Apply(p, moves[i]);
  }
  return rules.IsWon(p) ? std::string() : "the line ends in a position that is not won";
}

int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--verify") {
      o.verify = true;
    } else if (arg == "--seeded") {
      o.seeded = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--hint") {
      o.hint = true;
    } else if (arg == "--cpu") {
      o.limits.clock = solver::Limits::Clock::Thread;
    } else if (arg == "--help" || arg == "-h") {
      return Usage();
    } else if ((v = value()) == nullptr) {
      return Usage(("missing value or unknown option: " + std::string(arg)).c_str());
    } else if (arg == "--game") {
      o.game = model::GameNamed(v);
      if (!o.game) return Usage(("no game named \"" + std::string(v) + "\"").c_str());
    } else if (arg == "--deals") {
      if (!ParseRange(v, o.first, o.last)) return Usage("--deals takes A-B or N (A <= B)");
    } else if (arg == "--level") {
      if (!ParseNumber(std::string_view(v), o.level)) return Usage("--level takes a number");
    } else if (arg == "--max-states") {
      if (!ParseNumber(std::string_view(v), o.limits.maxStates) || o.limits.maxStates == 0)
        return Usage("--max-states takes a positive number");
    } else if (arg == "--max-ms") {
      int64_t ms = 0;
      if (!ParseNumber(std::string_view(v), ms) || ms < 0) return Usage("--max-ms takes a number (0: none)");
      o.limits.maxTime = std::chrono::milliseconds(ms);
    } else if (arg == "--max-mib") {
      size_t mib = 0;
      if (!ParseNumber(std::string_view(v), mib) || mib == 0 || mib > (size_t(1) << 20))
        return Usage("--max-mib takes 1 .. 1048576");
      o.limits.maxBytes = mib << 20;
    } else if (arg == "--threads") {
      if (!ParseNumber(std::string_view(v), o.threads) || o.threads < 1 || o.threads > kMaxThreads)
        return Usage("--threads takes 1 .. 64");
    } else if (arg == "--search-threads") {
      if (!ParseNumber(std::string_view(v), o.limits.threads) || o.limits.threads < 1 || o.limits.threads > 2)
        return Usage("--search-threads takes 1 or 2");
    } else if (arg == "--show") {
      uint32_t n = 0;
      if (!ParseNumber(std::string_view(v), n)) return Usage("--show takes a deal number");
      o.show = n;
    } else {
      return Usage(("unknown option: " + std::string(arg)).c_str());
    }
  }
  if (!o.game) return Usage("--game is required");
  if (o.show && o.last == 0 && o.first == 0) o.first = o.last = *o.show;
  if (o.last == 0 && o.first == 0) return Usage("--deals is required");
  if (uint64_t(o.last) - o.first + 1 > kMaxDeals) return Usage("at most 100,000,000 deals at once");
  if (o.game->HasLevels()) {
    if (o.level < 0 || size_t(o.level) >= o.game->levels.size())
      return Usage(("--level for " + std::string(o.game->name) + " takes 0 .. " +
                    std::to_string(o.game->levels.size() - 1)).c_str());
  } else if (o.level != 0) {
    return Usage(("\"" + std::string(o.game->name) + "\" has no levels").c_str());
  }
  if (!o.seeded && std::string_view(o.game->name) == "Free Cell" &&
      (o.first < model::FreeCellRules::kFirstClassicDeal || o.last > model::FreeCellRules::kLastClassicDeal))
    return Usage("classic Free Cell deals are numbered 1 .. 1000000 (--seeded for the game's own)");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const int status = ParseOptions(argc, argv, o); status != 0) return status;
  const model::Rules& rules = o.game->rules;
  const size_t count = size_t(o.last - o.first) + 1;
  std::vector<DealResult> results(count);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<size_t> nextDeal{0};

  // One deal at a time, the process's processor time is the deal's, its search's second thread
  // included.
  const clockid_t cpuClock = o.threads == 1 ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID;
  auto work = [&] {
    solver::Solver solver(rules, o.limits);
    for (size_t k; (k = nextDeal.fetch_add(1)) < count;) {
      const model::Position start = DealOf(o, o.first + uint32_t(k));
      const auto began = std::chrono::steady_clock::now();
      const double cpuBegan = CpuMs(cpuClock);
      DealResult r;
      if (o.hint) {
        const std::optional<model::Move> hint = solver.Hint(start);
        if (hint) {
          r.hint = solver::MoveText(rules, start, *hint);
          if (o.verify && !rules.Check(start, *hint)) r.fault = "the hint " + r.hint + " is illegal";
        }
      } else {
        r.result = solver.Solve(start);
      }
      r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
      r.cpuMs = CpuMs(cpuClock) - cpuBegan;
      if (o.verify && r.result.verdict == solver::Verdict::Won) r.fault = Replay(rules, start, r.result.moves);
      r.done = true;
      std::lock_guard lock(mutex);
      results[k] = std::move(r);
      ready.notify_one();
    }
  };
  const auto began = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (size_t t = 0; t < std::min(size_t(o.threads), count); ++t) workers.emplace_back(work);

  if (!o.quiet) std::printf("# %s%s: %s\n", o.game->name,
                            o.game->HasLevels() ? (", level " + std::to_string(o.level)).c_str() : "",
                            o.hint ? "deal hint move ms cpu-ms" : "deal verdict moves states ms cpu-ms");
  uint64_t won = 0, lost = 0, unknown = 0, faults = 0, states = 0;
  double totalMs = 0, maxMs = 0, totalCpu = 0, maxCpu = 0;
  for (size_t k = 0; k < count; ++k) {
    DealResult r;
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return results[k].done; });
      r = std::move(results[k]);
      results[k] = {};
    }
    const uint32_t number = o.first + uint32_t(k);
    const solver::Result& s = r.result;
    won += s.verdict == solver::Verdict::Won;
    lost += s.verdict == solver::Verdict::Lost;
    unknown += s.verdict == solver::Verdict::Unknown;
    states += s.states;
    totalMs += r.ms;
    maxMs = std::max(maxMs, r.ms);
    totalCpu += r.cpuMs;
    maxCpu = std::max(maxCpu, r.cpuMs);
    if (o.hint && !o.quiet)
      std::printf("%u hint %s %.1f %.1f\n", number, r.hint.empty() ? "none" : r.hint.c_str(), r.ms, r.cpuMs);
    else if (!o.quiet)
      std::printf("%u %s %zu %llu %.1f %.1f\n", number, VerdictName(s.verdict), s.moves.size(),
                  static_cast<unsigned long long>(s.states), r.ms, r.cpuMs);
    if (!r.fault.empty()) {
      ++faults;
      std::printf("deal %u: FAILED VERIFY: %s\n", number, r.fault.c_str());
    }
    if (o.show && *o.show == number) {
      model::Position p = DealOf(o, number);
      for (const model::Move& m : s.moves) {
        std::printf("%s\n", solver::MoveText(rules, p, m).c_str());
        rules.Apply(p, m);
      }
    }
    std::fflush(stdout);
  }
  for (std::thread& t : workers) t.join();
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  const double n = double(count);
  if (o.hint) {
    std::printf("# %zu hints: %.1f ms a deal, longest %.0f ms; processor time %.1f ms a deal, longest %.0f ms\n",
                count, totalMs / n, maxMs, totalCpu / n, maxCpu);
    if (faults) std::printf("# verify: SOME HINTS ILLEGAL\n");
    return faults ? kVerifyFailed : 0;
  }
  std::printf("# %zu deals: won %llu (%.2f%%), lost %llu (%.2f%%), unknown %llu (%.2f%%); decided %.2f%%\n",
              count, static_cast<unsigned long long>(won), 100.0 * double(won) / n,
              static_cast<unsigned long long>(lost), 100.0 * double(lost) / n,
              static_cast<unsigned long long>(unknown), 100.0 * double(unknown) / n,
              100.0 * double(won + lost) / n);
  std::printf("# time: %.0f ms in all (%.1f ms a deal, longest %.0f ms), %.0f ms wall with %d thread(s); %llu states\n",
              totalMs, totalMs / n, maxMs, wallMs, o.threads, static_cast<unsigned long long>(states));
  std::printf("# processor time: %.0f ms in all (%.1f ms a deal, longest %.0f ms)\n", totalCpu, totalCpu / n, maxCpu);
  if (o.verify)
    std::printf("# verify: %llu of %llu solutions replayed%s\n",
                static_cast<unsigned long long>(won - faults), static_cast<unsigned long long>(won),
                faults ? ", SOME FAILED" : " legally to a win");
  return faults ? kVerifyFailed : 0;
}
