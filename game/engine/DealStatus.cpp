#include "DealStatus.h"

#include "KlondikeRules.h"
#include "SpiderRules.h"

namespace {
constexpr uint64_t kMsPerSecond = 1000;
constexpr uint64_t kSecondsPerMinute = 60;
constexpr char kGap[] = "   ";
}  // namespace

std::string DealStatus::FormatClock(uint64_t ms) {
  const uint64_t seconds = ms / kMsPerSecond;
  const uint64_t rest = seconds % kSecondsPerMinute;
  return std::to_string(seconds / kSecondsPerMinute) + (rest < 10 ? ":0" : ":") +
         std::to_string(rest);
}

std::string DealStatus::Text(const model::Rules& rules, const model::Position& position,
                             uint64_t ms, uint32_t moves) {
  std::string text = FormatClock(ms) + kGap + std::to_string(moves) + (moves == 1 ? " move" : " moves");
  if (!rules.Fits(position)) return text;
  if (dynamic_cast<const model::SpiderRules*>(&rules)) {
    text += kGap;
    text += "Deals left: " +
            std::to_string((position.Size(model::SpiderRules::kStock) + model::SpiderRules::kColumnCount - 1) /
                           model::SpiderRules::kColumnCount);
  } else if (dynamic_cast<const model::KlondikeRules*>(&rules)) {
    text += kGap;
    text += "Pass " + std::to_string(position.Counter(model::KlondikeRules::kPasses) + 1);
  }
  return text;
}
