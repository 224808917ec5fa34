#include "console/terminal_keys.h"

#include "console/console.h"
#include "console/terminal_utf8.h"

namespace nerok {
namespace {

constexpr char kEsc = '\x1b';
// A sequence that runs longer than this without its final byte is garbage;
// it is passed on as one key so that it cannot swallow the keys after it.
constexpr std::size_t kMaxSequence = 32;

// A key press that has no character of its own (a control character, or a
// byte that is no character in the terminal's encoding) still counts as a
// key: as a text longer than one character it answers "press a key" and
// cuts a pause short, but never matches a choice or enters a typed line.
std::string keyWithoutCharacter(unsigned char b) {
  return std::string("^") + (b < 0x20 ? static_cast<char>(b + 0x40) : '~');
}

bool isSequenceParameter(unsigned char b) { return b >= 0x20 && b <= 0x3f; }
bool isSequenceFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

// The key for a character the terminal sent as UTF-8. Latin-1 characters
// are their byte, except the degree sign: the byte 0xB0 is drawn as a shade
// block, so a typed degree sign is kept like a foreign character and prints
// back as typed.
void addCharacter(char32_t code, std::string_view utf8, std::vector<std::string>& keys) {
  if (code < 0xa0) {  // C1 controls
    keys.push_back(keyWithoutCharacter(0x80));
    return;
  }
  if (code <= 0xff && code != 0xb0) {
    keys.emplace_back(1, static_cast<char>(code));
  } else {
    keys.push_back(kForeignCharMark + std::string(utf8));
  }
}

}  // namespace

std::vector<std::string> KeyDecoder::feed(std::string_view bytes) {
  pending_ += bytes;
  return decode(false);
}

std::vector<std::string> KeyDecoder::flush() { return decode(true); }

std::vector<std::string> KeyDecoder::decode(bool final) {
  std::vector<std::string> keys;
  std::string_view rest = pending_;
  while (!rest.empty()) {
    std::size_t used = decodeOne(rest, final, keys);
    if (used == 0) break;
    rest.remove_prefix(used);
  }
  pending_ = std::string(rest);
  return keys;
}

std::size_t KeyDecoder::decodeOne(std::string_view bytes, bool final,
                                  std::vector<std::string>& keys) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  const bool afterCr = afterCr_;
  afterCr_ = false;
  if (b == '\n' && afterCr) return 1;
  if (b == '\r' || b == '\n') {
    afterCr_ = b == '\r';
    keys.emplace_back(kKeyEnter);
  } else if (b == 0x7f || b == '\b') {
    keys.emplace_back(kKeyBackspace);
  } else if (b == '\t') {
    keys.emplace_back("\t");
  } else if (b == static_cast<unsigned char>(kEsc)) {
    return decodeEscape(bytes, final, keys);
  } else if (b >= 0x20 && b < 0x7f) {
    keys.emplace_back(1, static_cast<char>(b));
  } else if (b >= 0x80) {
    return decodeHigh(bytes, final, keys);
  } else {
    keys.push_back(keyWithoutCharacter(b));
  }
  return 1;
}

std::size_t KeyDecoder::decodeEscape(std::string_view bytes, bool final,
                                     std::vector<std::string>& keys) {
  if (bytes.size() < 2) {
    if (!final) return 0;
    keys.emplace_back(kKeyEscape);
    return 1;
  }
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second == '[' || second == 'O') {
    // ESC [ params final, or ESC O final. The Linux console sends its
    // function keys F1 to F5 as ESC [ [ letter.
    std::size_t i = 2;
    if (second == '[' && i < bytes.size() && bytes[i] == '[') {
      ++i;
      if (i < bytes.size()) {
        keys.emplace_back(bytes.substr(0, i + 1));
        return i + 1;
      }
    } else {
      while (i < bytes.size() && i < kMaxSequence &&
             isSequenceParameter(static_cast<unsigned char>(bytes[i]))) {
        ++i;
      }
      if (i < bytes.size() && isSequenceFinal(static_cast<unsigned char>(bytes[i]))) {
        keys.emplace_back(bytes.substr(0, i + 1));
        return i + 1;
      }
    }
    if (i == bytes.size() && !final) return 0;
    // Cut off, or broken by a byte that has no place in it: what came so far
    // is one key (ESC [ alone is also what Alt+[ sends).
    keys.emplace_back(bytes.substr(0, i));
    return i;
  }
  if (second == static_cast<unsigned char>(kEsc)) {
    // Escape pressed twice: the first is a key of its own.
    keys.emplace_back(kKeyEscape);
    return 1;
  }
  // Alt+key: Escape and the whole key that follows it as one text.
  std::size_t length = 1;
  if (second >= 0x80 && charset_ != Charset::kLatin1) {
    const Utf8Char c = decodeUtf8(bytes.substr(1));
    if (c.kind == Utf8Char::Kind::kIncomplete && !final) return 0;
    if (c.kind != Utf8Char::Kind::kChar) {
      keys.emplace_back(kKeyEscape);
      return 1;
    }
    length = c.length;
  }
  keys.emplace_back(bytes.substr(0, 1 + length));
  return 1 + length;
}

std::size_t KeyDecoder::decodeHigh(std::string_view bytes, bool final,
                                   std::vector<std::string>& keys) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (charset_ == Charset::kLatin1) {
    keys.push_back(b >= 0xa0 ? std::string(1, static_cast<char>(b)) : keyWithoutCharacter(b));
    return 1;
  }
  const Utf8Char c = decodeUtf8(bytes);
  switch (c.kind) {
    case Utf8Char::Kind::kChar:
      addCharacter(c.code, bytes.substr(0, c.length), keys);
      return c.length;
    case Utf8Char::Kind::kIncomplete:
      if (!final) return 0;
      break;
    case Utf8Char::Kind::kInvalid:
      break;
  }
  keys.push_back(keyWithoutCharacter(b));
  return 1;
}

}  // namespace nerok
