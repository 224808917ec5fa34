/*
 * Turns fuzz input bytes into key presses on a scripted console, and builds such inputs.
 * applyScript takes the little-endian seed from the first bytes, then walks the rest through a
 * Reader. Each operation byte dispatches to a kind of press: decoded raw bytes, typed lines and
 * numbers, timed, repeated or confirming keys. Any other byte becomes one key through keyOfByte.
 * ScriptWriter appends the same encoding, one operation per call, so seed corpus and test scripts
 * replay through applyScript.
 */
#include "driver/key_script.h"

#include <stdexcept>
#include <vector>

#include "console/terminal_keys.h"
#include "console/terminal_utf8.h"

namespace nerok::fuzz {
namespace {

// The kOpNoChar operand is taken modulo this count of 11 entries; operand byte 13 picks index 2,
// "\x1b[C".
constexpr std::size_t kNoCharCount = std::size(kKeysWithoutCharacter);

// The key the terminal makes of a control byte it has no meaning for.
std::string controlKey(std::uint8_t byte) {
  // Adding 0x40 names the control byte by its caret letter: 0x0b gives "^K", 0x00 gives "^@".
  return std::string("^") + static_cast<char>(byte + 0x40);
}

// The bytes of the input after the seed, read one at a time; reading past
// the end gives zero bytes and leaves the reader at the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  // Returning zero past the end lets a cut-off operation run with zero operands; a kOpNumber with
  // two bytes left gets zero upper bytes.
  std::uint8_t next() { return done() ? 0 : bytes_[at_++]; }
  std::span<const std::uint8_t> take(std::size_t n) {
    // Clamping to what remains means a length prefix larger than the rest of the input takes only
    // the bytes that are there.
    const std::size_t count = std::min(n, bytes_.size() - at_);
    std::span<const std::uint8_t> taken = bytes_.subspan(at_, count);
    at_ += count;
    return taken;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::string keyOfByte(std::uint8_t byte) {
  // The low nibble of a high byte indexes the 16 menu keys: 0x9e gives index 14, Enter.
  if (byte >= 0x80) return std::string(kMenuKeys[byte & 0x0f]);
  if (byte >= 0x20 && byte < 0x7f) return std::string(1, static_cast<char>(byte));
  switch (byte) {
    case '\r':
    case '\n':
      return std::string(kKeyEnter);
    case '\b':
    case 0x7f:
      return std::string(kKeyBackspace);
    case '\t':
      return "\t";
    case 0x1b:
      return std::string(kKeyEscape);
    default:
      return controlKey(byte);
  }
}

ScriptSummary applyScript(std::span<const std::uint8_t> input, ScriptedConsole& console) {
  ScriptSummary summary;
  // Missing seed bytes count as zero, so input {0x01, 0x02} gives seed 0x0201.
  for (std::size_t i = 0; i < kSeedBytes; ++i) {
    const std::uint64_t byte = i < input.size() ? input[i] : 0;
    summary.seed |= byte << (8 * i);
  }
  Reader in(input.size() > kSeedBytes ? input.subspan(kSeedBytes)
                                      : std::span<const std::uint8_t>());
  std::int64_t timedAt = 0;
  auto press = [&](std::string_view key) {
    console.press(key);
    ++summary.keys;
  };
  // Only the first event can ask for the prepared save; a later 0x0e falls to the default case and
  // presses "^N".
  if (input.size() > kSeedBytes && input[kSeedBytes] == kOpPreparedSave) {
    summary.preparedSave = true;
    in.next();
  }
  while (!in.done()) {
    const std::uint8_t op = in.next();
    switch (op) {
      case kOpRaw: {
        std::span<const std::uint8_t> bytes = in.take(in.next());
        // Each raw operation gets its own decoder, and flush turns bytes still pending, such as a
        // lone Escape, into keys, so nothing carries into the next operation.
        KeyDecoder decoder(Charset::kUtf8);
        std::vector<std::string> keys = decoder.feed(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        for (std::string& key : decoder.flush()) keys.push_back(std::move(key));
        for (const std::string& key : keys) press(key);
        break;
      }
      case kOpLine: {
        std::span<const std::uint8_t> bytes = in.take(in.next());
        for (std::uint8_t b : bytes) press(std::string(1, static_cast<char>(b)));
        press(kKeyEnter);
        break;
      }
      case kOpNumber: {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in.next()) << (8 * i);
        // The int32 cast prints values with the top bit set as negative: bytes ff ff ff ff type
        // "-1".
        for (char c : std::to_string(static_cast<std::int32_t>(value))) press(std::string(1, c));
        press(kKeyEnter);
        break;
      }
      case kOpTimed: {
        const std::uint8_t delay = in.next();
        // The virtual time adds up over all timed keys from zero: delay 0 waits 25 ms, delay 255
        // waits 6400 ms. These keys bypass press, so both counts rise here.
        timedAt += (static_cast<std::int64_t>(delay) + 1) * kTimedStepMs;
        console.pressAt(timedAt, keyOfByte(in.next()));
        ++summary.keys;
        ++summary.timedKeys;
        break;
      }
      case kOpNoChar:
        press(kKeysWithoutCharacter[in.next() % kNoCharCount]);
        break;
      case kOpRepeat: {
        // The low nibble plus two gives 2 to 17 presses.
        const int times = (in.next() & 0x0f) + 2;
        const std::string key = keyOfByte(in.next());
        for (int i = 0; i < times; ++i) press(key);
        break;
      }
      case kOpConfirm:
        press("J");
        press("A");
        press(kKeyEnter);
        break;
      default:
        press(keyOfByte(op));
        break;
    }
  }
  return summary;
}

ScriptWriter::ScriptWriter(std::uint64_t seed) {
  for (std::size_t i = 0; i < kSeedBytes; ++i)
    bytes_ += static_cast<char>((seed >> (8 * i)) & 0xff);
}

ScriptWriter& ScriptWriter::key(std::string_view key) {
  if (key.size() == 1) {
    const auto c = static_cast<unsigned char>(key[0]);
    if ((c >= 0x20 && c < 0x7f) || c == '\r' || c == 0x7f || c == '\t' || c == 0x1b) {
      bytes_ += static_cast<char>(c);
      return *this;
    }
    // Latin-1 characters from 0xa0 up go out as UTF-8 raw bytes, which the decoder turns back into
    // one key.
    if (c >= 0xa0) return raw(encodeUtf8(c));
  }
  if (key.size() > 1 && key[0] == kForeignCharMark) return raw(key.substr(1));
  if (key.size() > 1 && key[0] == '\x1b') return raw(key);
  // "^@" to "^_" are sent as their control byte inside a raw operation, so that "^A" (0x01) is not
  // read as kOpRaw.
  if (key.size() == 2 && key[0] == '^' && key[1] >= '@' && key[1] <= '_') {
    return raw(std::string(1, static_cast<char>(key[1] - 0x40)));
  }
  throw std::invalid_argument("no encoding for this key");
}

ScriptWriter& ScriptWriter::keys(std::string_view characters) {
  for (char c : characters) key(std::string_view(&c, 1));
  return *this;
}

ScriptWriter& ScriptWriter::line(std::string_view text) {
  if (text.size() > 255) throw std::invalid_argument("a typed line holds at most 255 bytes");
  bytes_ += static_cast<char>(kOpLine);
  bytes_ += static_cast<char>(text.size());
  bytes_ += text;
  return *this;
}

ScriptWriter& ScriptWriter::number(std::int32_t value) {
  bytes_ += static_cast<char>(kOpNumber);
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((bits >> (8 * i)) & 0xff);
  return *this;
}

ScriptWriter& ScriptWriter::keyAfter(std::int64_t ms, std::string_view key) {
  // The division truncates: 60 ms gives 2 steps, stored as delay byte 1, replayed 50 ms after the
  // previous timed key.
  const std::int64_t steps = ms / kTimedStepMs;
  if (key.size() != 1 || steps < 1 || steps > 256) {
    throw std::invalid_argument("a timed key is one byte, 25 to 6400 ms after the last");
  }
  bytes_ += static_cast<char>(kOpTimed);
  bytes_ += static_cast<char>(steps - 1);
  bytes_ += key[0] == '\r' ? '\r' : key[0];
  return *this;
}

ScriptWriter& ScriptWriter::repeat(int times, std::string_view key) {
  if (times < 2 || times > 17 || key.size() != 1) {
    throw std::invalid_argument("a repeat presses one byte's key 2 to 17 times");
  }
  bytes_ += static_cast<char>(kOpRepeat);
  // applyScript adds the two back after masking the low nibble.
  bytes_ += static_cast<char>(times - 2);
  bytes_ += key[0];
  return *this;
}

ScriptWriter& ScriptWriter::preparedSave() {
  bytes_ += static_cast<char>(kOpPreparedSave);
  return *this;
}

ScriptWriter& ScriptWriter::confirm() {
  bytes_ += static_cast<char>(kOpConfirm);
  return *this;
}

ScriptWriter& ScriptWriter::raw(std::string_view terminalBytes) {
  if (terminalBytes.size() > 255) throw std::invalid_argument("at most 255 raw bytes");
  bytes_ += static_cast<char>(kOpRaw);
  bytes_ += static_cast<char>(terminalBytes.size());
  bytes_ += terminalBytes;
  return *this;
}

ScriptWriter& ScriptWriter::menuByte(int index) {
  // The masked index with the high bit set selects kMenuKeys: index 14 writes 0x8e, Enter.
  bytes_ += static_cast<char>(0x80 | (index & 0x0f));
  return *this;
}

}  // namespace nerok::fuzz
