#include "DealHistory.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>

#include "ByteReader.h"
#include "GameFiles.h"
#include "StatsStore.h"

namespace {

constexpr char kFieldSeparator = '\t';
constexpr size_t kFields = 6;
constexpr char kWon = 'W';
constexpr char kLost = 'L';

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::optional<DealHistory::Record> ParseLine(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (fields.size() <= kFields) {
    const size_t tab = line.find(kFieldSeparator, start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (fields.size() != kFields) return std::nullopt;
  DealHistory::Record record;
  if (!ParseNumber(fields[0], record.when) || fields[1].empty() || fields[2].size() != 1 ||
      (fields[2][0] != kWon && fields[2][0] != kLost) || !ParseNumber(fields[3], record.ms) ||
      !ParseNumber(fields[4], record.moves) || !ParseNumber(fields[5], record.deal))
    return std::nullopt;
  record.game = std::string(fields[1]);
  record.won = fields[2][0] == kWon;
  return record;
}

// The file's records; false when it exists but cannot be read within the bounds.
bool ReadFile(std::vector<DealHistory::Record>& records) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(DealHistory::FilePath(), bytes, DealHistory::kMaxFileBytes)) {
    records.clear();
    return errno == ENOENT;
  }
  records = DealHistory::Parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return true;
}

bool WriteFile(const std::vector<DealHistory::Record>& records) {
  if (!GameFiles::MakeFolder()) return false;
  const std::string text = DealHistory::Format(records);
  return WriteFileAtomically(DealHistory::FilePath(),
                             {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace

std::string DealHistory::FilePath() { return GameFiles::Folder() + "/" + kFileName; }

bool DealHistory::Add(const Record& record) {
  const StatsStore::Lock lock;
  std::vector<Record> records;
  if (!lock.IsLocked() || !ReadFile(records)) return false;
  records.push_back(record);
  Trim(records);
  return WriteFile(records);
}

std::vector<DealHistory::Record> DealHistory::Read(const std::string& game) {
  std::vector<Record> records;
  ReadFile(records);
  std::erase_if(records, [&](const Record& r) { return r.game != game; });
  return records;
}

bool DealHistory::Reset(const std::string& game) {
  const StatsStore::Lock lock;
  std::vector<Record> records;
  if (!lock.IsLocked() || !ReadFile(records)) return false;
  const size_t before = records.size();
  std::erase_if(records, [&](const Record& r) { return r.game == game; });
  return records.size() == before || WriteFile(records);
}

std::vector<DealHistory::Record> DealHistory::Parse(std::string_view text) {
  std::vector<Record> records;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (std::optional<Record> record = ParseLine(text.substr(start, end - start)))
      records.push_back(std::move(*record));
    start = end + 1;
  }
  return records;
}

std::string DealHistory::Format(const std::vector<Record>& records) {
  std::string text;
  for (const Record& r : records) {
    text += std::to_string(r.when);
    text += kFieldSeparator;
    text += r.game;
    text += kFieldSeparator;
    text += r.won ? kWon : kLost;
    text += kFieldSeparator;
    text += std::to_string(r.ms);
    text += kFieldSeparator;
    text += std::to_string(r.moves);
    text += kFieldSeparator;
    text += std::to_string(r.deal);
    text += '\n';
  }
  return text;
}

void DealHistory::Trim(std::vector<Record>& records, size_t maxPerGame) {
  std::map<std::string, size_t> left;
  for (const Record& r : records) ++left[r.game];
  std::erase_if(records, [&](const Record& r) {
    size_t& count = left[r.game];
    if (count <= maxPerGame) return false;
    --count;
    return true;
  });
}

DealHistory::Summary DealHistory::Summarise(const std::vector<Record>& records) {
  Summary summary;
  uint64_t totalMs = 0;
  uint64_t wins = 0;
  int streak = 0;
  for (const Record& r : records) {
    if (!r.won) {
      streak = 0;
      continue;
    }
    summary.longestStreak = std::max(summary.longestStreak, ++streak);
    summary.bestMs = std::min(summary.bestMs.value_or(r.ms), r.ms);
    summary.fewestMoves = std::min(summary.fewestMoves.value_or(r.moves), r.moves);
    totalMs += r.ms;
    ++wins;
  }
  summary.currentStreak = streak;
  if (wins) summary.averageMs = totalMs / wins;
  return summary;
}
