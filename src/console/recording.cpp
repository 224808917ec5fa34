/*
 * Reads and writes the text form of a recording. parseRecording runs a Parser over the text line
 * by line: the first line is the header, the first non-blank, non-comment line after it must be
 * the seed, then resumed, language and catalog lines may come, and every other line is a key, load
 * or save line. Parser keeps the line number for messages, whether the head has ended, and the
 * last step seen, so that lines stay in step order across keys and file accesses. The writing
 * side, formatRecording and the recordingLine overloads, uses keyNotation and the same field
 * layout that the parser reads.
 */
#include "console/recording.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "console/console.h"
#include "console/terminal_utf8.h"

namespace nerok {
namespace {

// An Alt+key or escape sequence is at most this long (Escape included).
constexpr std::size_t kMaxEscapeKey = 33;

struct NamedKey {
  std::string_view name;
  std::string_view key;
};
// keyNotation writes these names and keyFromNotation accepts them; <Less> exists because a lone
// "<" would look like the start of a notation.
constexpr NamedKey kNamedKeys[] = {
    {"<Space>", " "},         {"<Less>", "<"},
    {"<Enter>", kKeyEnter},   {"<Backspace>", kKeyBackspace},
    {"<Escape>", kKeyEscape}, {"<Tab>", "\t"},
};

constexpr std::string_view kBlanks = " \t";

// Quotes a piece of the file for a message, shortened and with bytes that
// would not print shown as \xNN.
std::string quoted(std::string_view text) {
  // At most 40 bytes are shown, then "..." marks the cut; quote and backslash also go out as \xNN,
  // so they cannot be mistaken for the quoting.
  constexpr std::size_t kLongest = 40;
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (text.size() > kLongest) out += "...";
  return out + "\"";
}

// Splits on runs of blanks and tabs; an all-blank line gives no fields. parse only passes lines
// with a non-blank character, so f[0] exists in every handler after the header.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return out;
    line.remove_prefix(start);
    // For the last field find_first_of gives npos, which min turns into the length of the rest.
    const std::size_t end = std::min(line.find_first_of(kBlanks), line.size());
    out.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
}

// A whole number written in decimal digits only, at most max.
std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t max) {
  // Only digits pass, so "+5" and "" fail; from_chars then reports anything past 2^64 - 1, and max
  // bounds the rest.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The state of one parse. The head lines (resumed, language, catalog) are accepted only while
// bodySeen_ is false, and lastStep_ orders keys and file accesses together.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}
  Recording parse();

 private:
  // Throws the error for the current line.
  [[noreturn]] void fail(const std::string& message) const;
  void header(std::string_view line);
  void seed(std::string_view line);
  void resumedLine();
  // language and catalog, from version 4 on.
  void languageLine(const std::vector<std::string_view>& f, std::string_view line);
  void catalogLine(const std::vector<std::string_view>& f, std::string_view line);
  // Before the first key, load or save line: the head is complete.
  void bodyBegins();
  void keyLine(std::string_view line);
  void loadLine(const std::vector<std::string_view>& f, std::string_view line);
  void saveLine(const std::vector<std::string_view>& f, std::string_view line);
  // The step of a load or save line; it may be 0, before the first step.
  std::uint64_t fileStep(const std::vector<std::string_view>& f);
  // Each line's step is at least that of the line before.
  void checkOrder(std::uint64_t step);

  std::string_view text_;
  std::size_t lineNumber_ = 0;
  bool lastLineOpen_ = false;  // the current line is the last and has no line end
  bool seedSeen_ = false;
  bool bodySeen_ = false;  // a key, load or save line came
  std::uint64_t lastStep_ = 0;
  Recording recording_;
};

void Parser::fail(const std::string& message) const {
  const std::string where = "line " + std::to_string(lineNumber_);
  if (lastLineOpen_) throw RecordingError(where + " is cut off: " + message);
  throw RecordingError(where + ": " + message);
}

Recording Parser::parse() {
  // Only a wholly empty text fails here; a text of one line end reaches header with an empty line
  // and fails there.
  if (text_.empty()) throw RecordingError("the file is empty");
  std::string_view rest = text_;
  while (!rest.empty()) {
    // Each pass takes one line; when no further line end follows, the rest is the last line,
    // marked open, and the loop ends after it.
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    lastLineOpen_ = end == std::string_view::npos;
    rest.remove_prefix(lastLineOpen_ ? rest.size() : end + 1);
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF line ends
    if (lineNumber_ == 1) {
      header(line);
      continue;
    }
    const std::size_t first = line.find_first_not_of(kBlanks);
    // Blank and comment lines are skipped before the seed check, so comments may stand between
    // header and seed.
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (!seedSeen_) {
      seed(line);
      continue;
    }
    const std::vector<std::string_view> f = fields(line);
    // resumed counts only as the sole field; "resumed x" goes on to the body lines and fails as a
    // malformed key line.
    if (f.size() == 1 && f[0] == "resumed") {
      resumedLine();
      continue;
    }
    if (f[0] == "language") {
      languageLine(f, line);
      continue;
    }
    if (f[0] == "catalog") {
      catalogLine(f, line);
      continue;
    }
    // Any other line ends the head; after it resumed, language and catalog lines fail.
    bodyBegins();
    // Load and save lines are told apart by the second field; everything else is read as a key
    // line.
    if (f.size() >= 2 && f[1] == "load") {
      loadLine(f, line);
    } else if (f.size() >= 2 && f[1] == "save") {
      saveLine(f, line);
    } else {
      keyLine(line);
    }
  }
  // A text of only the header and comments has no seed.
  if (!seedSeen_) throw RecordingError("the recording has no seed line: it is cut off");
  // Runs the head check even when no body line came, so a version 4 file of header and seed alone
  // still needs its language.
  bodyBegins();
  return std::move(recording_);
}

void Parser::header(std::string_view line) {
  const std::vector<std::string_view> f = fields(line);
  if (f.empty() || f[0] != kRecordingFormat) {
    fail("not a recording of nerok: the first line must be \"" + std::string(kRecordingFormat) +
         " " + std::to_string(kRecordingVersion) + "\"");
  }
  // Exactly two fields are needed; bounding the version at a million keeps the cast to int below
  // from overflowing.
  const std::optional<std::uint64_t> version =
      f.size() == 2 ? wholeNumber(f[1], 1'000'000) : std::nullopt;
  if (!version || *version == 0) fail("no valid format version in " + quoted(line));
  if (*version > static_cast<std::uint64_t>(kRecordingVersion)) {
    fail("the recording is of format version " + std::to_string(*version) +
         ", newer than this nerok reads (version " + std::to_string(kRecordingVersion) + ")");
  }
  recording_.version = static_cast<int>(*version);
}

void Parser::seed(std::string_view line) {
  const std::vector<std::string_view> f = fields(line);
  // A seed line with extra fields, or a number past 2^64 - 1, fails at the next check.
  if (f[0] != "seed") fail("expected the seed line \"seed <number>\", found " + quoted(line));
  const std::optional<std::uint64_t> value =
      f.size() == 2 ? wholeNumber(f[1], UINT64_MAX) : std::nullopt;
  if (!value) fail("the seed must be one whole number from 0 to 18446744073709551615");
  recording_.seed = *value;
  seedSeen_ = true;
}

void Parser::resumedLine() {
  // header has already set the version, which every version check here and in the other head and
  // body handlers reads.
  if (recording_.version < 3) {
    fail("a resumed line, which recordings of format version " +
         std::to_string(recording_.version) + " do not have");
  }
  // A second resumed line, or one after the first key, load or save line, fails.
  if (recording_.resumed || bodySeen_) {
    fail("the resumed line belongs once, among the lines right after the seed");
  }
  recording_.resumed = true;
}

void Parser::languageLine(const std::vector<std::string_view>& f, std::string_view line) {
  if (recording_.version < kLanguageVersion) {
    fail("a language line, which recordings of format version " +
         std::to_string(recording_.version) + " do not have");
  }
  if (!recording_.language.empty() || bodySeen_) {
    fail("the language line belongs once, among the lines right after the seed");
  }
  // A language code as in a locale's name: en, de, pt_BR, sr@latin.
  constexpr std::string_view kCodeCharacters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.@";
  // Up to 35 characters from the locale-name set; nothing beyond the form is checked. As a field
  // is never empty, a stored language is never empty, which the once-only check above relies on.
  if (f.size() != 2 || f[1].size() > 35 ||
      f[1].find_first_not_of(kCodeCharacters) != std::string_view::npos) {
    fail("expected a language line \"language <code>\" such as \"language en\", found " +
         quoted(line));
  }
  recording_.language = std::string(f[1]);
}

void Parser::catalogLine(const std::vector<std::string_view>& f, std::string_view line) {
  if (recording_.version < kLanguageVersion) {
    fail("a catalog line, which recordings of format version " +
         std::to_string(recording_.version) + " do not have");
  }
  if (!recording_.catalog.empty() || bodySeen_) {
    fail("the catalog line belongs once, among the lines right after the seed");
  }
  // Lowercase hexadecimal only, at most 64 digits; a stored catalog is likewise never empty, so
  // its once-only check holds.
  if (f.size() != 2 || f[1].size() > 64 ||
      f[1].find_first_not_of("0123456789abcdef") != std::string_view::npos) {
    fail("expected a catalog line \"catalog <hexadecimal fingerprint>\", found " + quoted(line));
  }
  recording_.catalog = std::string(f[1]);
}

void Parser::bodyBegins() {
  // Runs its check once, at the first body line or at the end of parse, whichever comes first.
  if (bodySeen_) return;
  bodySeen_ = true;
  if (recording_.version >= kLanguageVersion && recording_.language.empty()) {
    fail("a recording of format version " + std::to_string(recording_.version) +
         " names its language after the seed (\"language de\" or \"language en\")");
  }
}

void Parser::keyLine(std::string_view line) {
  const std::vector<std::string_view> f = fields(line);
  // A seed line after the head lands here and gets its own message.
  if (f[0] == "seed") fail("a second seed line");
  if (f.size() != 4) {
    fail("expected a key line \"<step> <operation> <ms> <key>\", found " + quoted(line));
  }
  RecordedKey key;
  const std::optional<std::uint64_t> step = wholeNumber(f[0], kMaxRecordedStep);
  // Key steps start at 1; step 0 is left to load and save lines, which may come before the first
  // step.
  if (!step || *step == 0) {
    fail("the step " + quoted(f[0]) + " is not a whole number from 1 to " +
         std::to_string(kMaxRecordedStep));
  }
  key.at.step = *step;
  bool known = false;
  // The index into kStepKindNames is taken as the StepKind value, which holds while the array
  // lists the names in enum order.
  for (std::size_t i = 0; i < kStepKindNames.size(); ++i) {
    if (f[1] == kStepKindNames[i]) {
      key.at.kind = static_cast<StepKind>(i);
      known = true;
    }
  }
  if (!known) {
    fail(quoted(f[1]) + " is no console operation (pause, wait, poll, choice or line)");
  }
  // Times above a day fail here, while recordingLine writes longer times as kMaxRecordedMs.
  const std::optional<std::uint64_t> ms =
      wholeNumber(f[2], static_cast<std::uint64_t>(kMaxRecordedMs));
  if (!ms) {
    fail("the time " + quoted(f[2]) + " is not a whole number of ms from 0 to " +
         std::to_string(kMaxRecordedMs));
  }
  key.at.ms = static_cast<std::int64_t>(*ms);
  std::optional<std::string> typed = keyFromNotation(f[3]);
  if (!typed) fail("the key " + quoted(f[3]) + " is no key a keyboard gives");
  key.key = std::move(*typed);

  if (!recording_.keys.empty()) {
    const KeyStep& before = recording_.keys.back().at;
    // Keys may not go back in step, nor in ms within one step; equal ms in one step are allowed,
    // so several keys typed before a step's first look can all stand at 0.
    if (key.at.step < before.step || (key.at.step == before.step && key.at.ms < before.ms)) {
      fail("out of order: step " + std::to_string(key.at.step) + " at " +
           std::to_string(key.at.ms) + " ms comes after step " + std::to_string(before.step) +
           " at " + std::to_string(before.ms) + " ms");
    }
    // A step has one operation, so every key in it must name the same one.
    if (key.at.step == before.step && key.at.kind != before.kind) {
      fail("step " + std::to_string(key.at.step) + " is a " +
           std::string(stepKindName(key.at.kind)) + " here but a " +
           std::string(stepKindName(before.kind)) + " in the line before");
    }
  }
  // checkOrder also compares against load and save lines, which the key-only check above does not
  // see.
  checkOrder(key.at.step);
  recording_.keys.push_back(std::move(key));
}

void Parser::checkOrder(std::uint64_t step) {
  // Equal steps are allowed, so a save and a key, or several keys, may share a step.
  if (step < lastStep_) {
    fail("out of order: step " + std::to_string(step) + " comes after step " +
         std::to_string(lastStep_));
  }
  lastStep_ = step;
}

std::uint64_t Parser::fileStep(const std::vector<std::string_view>& f) {
  // A version 1 recording has no load or save lines, so either kind fails there, with the version
  // in the message.
  if (!recording_.recordsFiles()) {
    fail("a " + std::string(f[1]) + " line, which recordings of format version " +
         std::to_string(recording_.version) + " do not have");
  }
  const std::optional<std::uint64_t> step = wholeNumber(f[0], kMaxRecordedStep);
  if (!step) {
    fail("the step " + quoted(f[0]) + " is not a whole number from 0 to " +
         std::to_string(kMaxRecordedStep));
  }
  checkOrder(*step);
  return *step;
}

void Parser::loadLine(const std::vector<std::string_view>& f, std::string_view line) {
  RecordedFileAccess load;
  load.step = fileStep(f);
  load.kind = RecordedFileAccess::Kind::kLoad;
  // "none" as the only field after load means there was no file; contents stays empty, which
  // recordingLine writes back as load none.
  if (f.size() == 3 && f[2] == "none") {
    recording_.files.push_back(std::move(load));
    return;
  }
  // Three fields are a load of an empty file ("5 load 0"); four carry the bytes.
  if (f.size() != 3 && f.size() != 4) {
    fail(
        "expected a load line \"<step> load <bytes> <hexadecimal>\" or \"<step> load none\", "
        "found " +
        quoted(line));
  }
  // The size is read up to 2^64 - 1 so that a huge number gets the size message rather than a
  // generic one.
  const std::optional<std::uint64_t> size = wholeNumber(f[2], UINT64_MAX);
  if (!size) fail("the size " + quoted(f[2]) + " is not a whole number of bytes");
  // Bounding the size first keeps 2 * *size below from overflowing.
  if (*size > kMaxRecordedFileSize) {
    fail("a save file of " + std::to_string(*size) + " bytes, larger than a recording holds (" +
         std::to_string(kMaxRecordedFileSize) + " bytes)");
  }
  const std::string_view hex = f.size() == 4 ? f[3] : std::string_view();
  // Example: size 3 needs exactly 6 digits; "5 load 0" with no fourth field passes with an empty
  // hex.
  if (hex.size() != 2 * *size) {
    fail("the save file of " + std::to_string(*size) + " bytes needs " + std::to_string(2 * *size) +
         " hexadecimal digits, the line has " + std::to_string(hex.size()));
  }
  std::string contents;
  contents.reserve(*size);
  // Upper and lower case digits are both accepted here, while recordingLine writes lower case.
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]);
    const int low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) {
      fail("the save file holds " + quoted(hex.substr(i, 2)) + ", which is no hexadecimal byte");
    }
    contents += static_cast<char>(high * 16 + low);
  }
  load.contents = std::move(contents);
  recording_.files.push_back(std::move(load));
}

void Parser::saveLine(const std::vector<std::string_view>& f, std::string_view line) {
  RecordedFileAccess save;
  save.step = fileStep(f);
  save.kind = RecordedFileAccess::Kind::kSave;
  if (f.size() != 3 || (f[2] != "ok" && f[2] != "failed")) {
    fail("expected a save line \"<step> save ok\" or \"<step> save failed\", found " +
         quoted(line));
  }
  save.saved = f[2] == "ok";
  recording_.files.push_back(std::move(save));
}

}  // namespace

Recording parseRecording(std::string_view text) { return Parser(text).parse(); }

std::string recordingHeader(const Recording& recording) {
  // The seed is always written, language and catalog only from kLanguageVersion on, resumed
  // whenever it is set, then comment lines that describe the line forms.
  std::string header = std::string(kRecordingFormat) + " " + std::to_string(recording.version) +
                       "\nseed " + std::to_string(recording.seed) + "\n";
  if (recording.version >= kLanguageVersion) {
    // An empty language is written as "de", so a header of version 4 or later always names one and
    // passes the parser's language check.
    header += "language " + (recording.language.empty() ? "de" : recording.language) + "\n";
    if (!recording.catalog.empty()) header += "catalog " + recording.catalog + "\n";
  }
  if (recording.resumed) header += "resumed\n";
  header += "# step operation ms key\n";
  // The comment for load and save lines appears only from version 2, which has them.
  if (recording.version >= 2) header += "# step save ok, or step load bytes hexadecimal\n";
  return header;
}

// Leaves language empty, so for version 4 and later this header names "de".
std::string recordingHeader(std::uint64_t seed, int version, bool resumed) {
  Recording head;
  head.seed = seed;
  head.version = version;
  head.resumed = resumed;
  return recordingHeader(head);
}

std::string recordingLine(const RecordedKey& key) {
  // A time over a day is written as kMaxRecordedMs, the most the parser accepts.
  return std::to_string(key.at.step) + " " + std::string(stepKindName(key.at.kind)) + " " +
         std::to_string(std::min(key.at.ms, kMaxRecordedMs)) + " " + keyNotation(key.key) + "\n";
}

std::string recordingLine(const RecordedFileAccess& access) {
  std::string line = std::to_string(access.step);
  if (access.kind == RecordedFileAccess::Kind::kSave) {
    return line + (access.saved ? " save ok\n" : " save failed\n");
  }
  // A load without contents is a missing file; an empty file gives "load 0" with no blank after
  // it.
  if (!access.contents) return line + " load none\n";
  line += " load " + std::to_string(access.contents->size());
  if (!access.contents->empty()) line += ' ';
  static constexpr char kHexDigits[] = "0123456789abcdef";
  for (char c : *access.contents) {
    const auto byte = static_cast<unsigned char>(c);
    line += kHexDigits[byte >> 4];
    line += kHexDigits[byte & 0xf];
  }
  return line + "\n";
}

// Merges the two lists by step: each file access goes after every key of its own or an earlier
// step and before the first key of a later step, and accesses after the last key close the text.
// The order holds only when both lists are in step order, as the parser leaves them.
std::string formatRecording(const Recording& recording) {
  std::string text = recordingHeader(recording);
  auto file = recording.files.begin();
  for (const RecordedKey& key : recording.keys) {
    for (; file != recording.files.end() && file->step < key.at.step; ++file) {
      text += recordingLine(*file);
    }
    text += recordingLine(key);
  }
  for (; file != recording.files.end(); ++file) text += recordingLine(*file);
  return text;
}

// Named keys are checked first, so " " becomes <Space> and "<" becomes <Less>; the byte e4 gives
// <0xe4>.
std::string keyNotation(std::string_view key) {
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.key) return std::string(named.name);
  }
  // Bytes from 0x7f up, negative where char is signed, fail this test either way and take the
  // hexadecimal form.
  if (key.size() == 1 && key[0] > 0x20 && key[0] < 0x7f) return std::string(key);
  std::string out = "<0x";
  for (char c : key) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    out += hex;
  }
  return out + ">";
}

std::optional<std::string> keyFromNotation(std::string_view notation) {
  std::string key;
  if (notation.size() == 1) {
    // Printable ASCII only: the file stays plain ASCII text.
    if (notation[0] <= 0x20 || notation[0] >= 0x7f || notation[0] == '<') return std::nullopt;
    key = std::string(notation);
  } else if (notation.size() > 4 && notation.substr(0, 3) == "<0x" && notation.back() == '>') {
    const std::string_view hex = notation.substr(3, notation.size() - 4);
    if (hex.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int high = hexDigit(hex[i]);
      const int low = hexDigit(hex[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      key += static_cast<char>(high * 16 + low);
    }
  } else {
    bool named = false;
    for (const NamedKey& n : kNamedKeys) {
      if (notation == n.name) {
        key = std::string(n.key);
        named = true;
      }
    }
    if (!named) return std::nullopt;
  }
  // All three forms pass through isKeyboardKey, so a well-formed hexadecimal notation of bytes the
  // keyboard cannot give is still refused.
  if (!isKeyboardKey(key)) return std::nullopt;
  return key;
}

bool isKeyboardKey(std::string_view key) {
  if (key.empty()) return false;
  const auto first = static_cast<unsigned char>(key[0]);
  if (key.size() == 1) {
    // One byte: the named control keys, a printable ASCII character, or a byte from 0xa0 up; bytes
    // 0x7f to 0x9f are refused.
    return key == kKeyEnter || key == kKeyBackspace || key == kKeyEscape || key == "\t" ||
           (first >= 0x20 && first < 0x7f) || first >= 0xa0;
  }
  if (first == '^') {
    const auto c = static_cast<unsigned char>(key[1]);
    // A caret followed by exactly one byte from @ to _ or a tilde, such as ^A; a longer caret key
    // is refused.
    return key.size() == 2 && ((c >= 0x40 && c <= 0x5f) || c == '~');
  }
  // After an Escape byte any bytes pass, up to kMaxEscapeKey in all.
  if (key[0] == kKeyEscape[0]) return key.size() <= kMaxEscapeKey;
  if (key[0] == kForeignCharMark) {
    const Utf8Char c = decodeUtf8(key.substr(1));
    // The mark must be followed by exactly one complete UTF-8 character whose code is above 0xff
    // or is 0xb0.
    return c.kind == Utf8Char::Kind::kChar && c.length == key.size() - 1 &&
           (c.code > 0xff || c.code == 0xb0);
  }
  return false;
}

}  // namespace nerok
