/*
 * Parses the text of a PySolFC config.txt into a PysolConfig, line by line, with small string_view
 * helpers that split, trim and convert fields without copying. Every refusal writes one message
 * that names the line and quotes the offending text through Quoted. The result is built in a local
 * and moved into `out` only after every check has passed.
 */
#include "PysolConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr std::string_view kMagic = "solitaire cardset";
constexpr int kMaxVersion = 7;
constexpr int kFrenchType = 1;
constexpr int kFrenchCards = 52;
constexpr int kMaxCards = 1000;
constexpr size_t kRequiredLines = 5;
constexpr const char* kReadableExtensions[] = {".gif", ".png", ".jpg", ".jpeg", ".bmp"};

// Carriage returns are trimmed too, so a file with CRLF line ends parses like one with LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Always yields at least one part, each trimmed: "a;;b" gives "a", "", "b", and an empty string
// gives one empty part.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = s.find(separator);
    parts.push_back(Trim(s.substr(0, at)));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// Splits on spaces and tabs and drops the empty pieces: "88 \t 124  8" gives 88, 124, 8.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  for (std::string_view part : Split(s, ' ')) {
    for (std::string_view word : Split(part, '\t')) {
      if (!word.empty()) words.push_back(word);
    }
  }
  return words;
}

// The whole field must be a number: "12px" and an empty field are refused, and a value outside
// int's range fails in from_chars.
bool ToInt(std::string_view s, int& value) {
  const auto [end, status] = std::from_chars(s.data(), s.data() + s.size(), value);
  return status == std::errc() && end == s.data() + s.size();
}

bool HasControlCharacters(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A file name inside the cardset's folder: no folder part, nothing hidden, nothing odd.
bool IsPlainFileName(std::string_view s) {
  return !s.empty() && s.size() <= PysolConfig::kMaxNameLength && s.find('/') == std::string_view::npos &&
         s.find('\\') == std::string_view::npos && s.front() != '.' && !HasControlCharacters(s);
}

// Keeps at most 40 characters, shows control characters as '?' and adds "..." when the text was
// longer.
std::string Quoted(std::string_view s) {
  std::string text(s.substr(0, 40));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "\"" + text + (s.size() > 40 ? "...\"" : "\"");
}

std::string Lower(std::string_view s) {
  std::string text(s);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

bool PysolConfig::Parse(std::string_view text, PysolConfig& out, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "config.txt is larger than " + std::to_string(kMaxBytes / 1024) + " KiB";
    return false;
  }
  if (text.find('\0') != std::string_view::npos) {
    error = "config.txt is not a text file";
    return false;
  }
  std::vector<std::string_view> lines = Split(text, '\n');
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() < kRequiredLines) {
    error = "config.txt has " + std::to_string(lines.size()) + " lines, a cardset's has at least " +
            std::to_string(kRequiredLines);
    return false;
  }

  PysolConfig config;
  const std::vector<std::string_view> head = Split(lines[0], ';');
  const std::string_view title = head[0];
  // For "PySolFC solitaire cardset;4;.gif;1;52" the title ends with the magic text, the version is
  // 4 and the extension is .gif.
  if (title.size() < kMagic.size() || title.substr(title.size() - kMagic.size()) != kMagic || head.size() < 3) {
    error = "config.txt line 1 does not describe a PySolFC cardset: " + Quoted(lines[0]);
    return false;
  }
  if (!ToInt(head[1], config.version) || config.version < 1 || config.version > kMaxVersion) {
    error = "config.txt line 1: unknown cardset version " + Quoted(head[1]);
    return false;
  }
  // The extension is lower-cased before the comparison, so ".GIF" is accepted and stored as
  // ".gif".
  config.extension = Lower(head[2]);
  if (std::none_of(std::begin(kReadableExtensions), std::end(kReadableExtensions),
                   [&](const char* e) { return config.extension == e; })) {
    error = "config.txt line 1: pictures of type " + Quoted(head[2]) + " cannot be read (gif, png, jpg, bmp can)";
    return false;
  }
  // Type and card count are optional and default to French cards and 52.
  int type = kFrenchType;
  if (head.size() > 3 && (!ToInt(head[3], type) || type != kFrenchType)) {
    error = "config.txt line 1: cardset type " + Quoted(head[3]) + " is not French cards (type 1)";
    return false;
  }
  int cards = kFrenchCards;
  if (head.size() > 4 && (!ToInt(head[4], cards) || cards < kFrenchCards || cards > kMaxCards)) {
    error = "config.txt line 1: a cardset of " + Quoted(head[4]) + " cards; 52 or more are needed";
    return false;
  }

  const std::vector<std::string_view> naming = Split(lines[1], ';');
  // The name is the second field when there is one: "x;My Cards" gives "My Cards"; a line with no
  // ';' is used whole.
  const std::string_view name = naming.size() > 1 ? naming[1] : naming[0];
  if (name.empty() || name.size() > kMaxNameLength || HasControlCharacters(name)) {
    error = "config.txt line 2: the cardset's name " + Quoted(name) + " is empty, too long or not text";
    return false;
  }
  config.name = std::string(name);

  const std::vector<std::string_view> size = Words(lines[2]);
  if (size.size() < 2 || !ToInt(size[0], config.width) || !ToInt(size[1], config.height) ||
      config.width < kMinSide || config.width > kMaxSide || config.height < kMinSide || config.height > kMaxSide) {
    error = "config.txt line 3: card size " + Quoted(lines[2]) + " is not two numbers from " +
            std::to_string(kMinSide) + " to " + std::to_string(kMaxSide);
    return false;
  }

  if (!IsPlainFileName(lines[4])) {
    error = "config.txt line 5: the back " + Quoted(lines[4]) + " is not a file name in the cardset's folder";
    return false;
  }
  config.back = std::string(lines[4]);
  if (lines.size() > 5) {
    for (std::string_view back : Split(lines[5], ';')) {
      // Empty entries, such as the one a trailing ';' leaves, are skipped.
      if (back.empty()) continue;
      if (!IsPlainFileName(back)) {
        error = "config.txt line 6: the back " + Quoted(back) + " is not a file name in the cardset's folder";
        return false;
      }
      if (config.backs.size() == kMaxBacks) {
        error = "config.txt line 6 lists more than " + std::to_string(kMaxBacks) + " backs";
        return false;
      }
      config.backs.emplace_back(back);
    }
  }
  out = std::move(config);
  return true;
}
