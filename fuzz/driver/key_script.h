#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/scripted_console.h"

namespace nerok::fuzz {

// The byte encoding of a fuzz input that plays the game.
//
// The first 8 bytes are the seed of the random source (little-endian; a
// shorter input is padded with zero bytes). Every byte after them is one
// event for the scripted console:
//
//   0x20..0x7e  the key of that character ("1", "a", "J", " ", ...)
//   0x80..0xff  a menu key: kMenuKeys[byte & 15] ("0".."9", "a", "k", "d",
//               "t", Enter, " "), so that random bytes mostly answer menus
//   0x0d, 0x0a  Enter          0x08, 0x7f  Backspace
//   0x09        Tab            0x1b        Escape
//   0x01 n b*n  raw terminal bytes, decoded into keys as the terminal does
//               (UTF-8: arrows, Alt+key, characters beyond Latin-1)
//   0x02 n b*n  a typed line: each of the n bytes as a key, then Enter
//   0x03 b*4    a typed number: the int32 (little-endian) in decimal, Enter
//   0x04 d k    key k pressed at a virtual time, (d + 1) * 25 ms after the
//               previous timed key (the first counts from the start)
//   0x05 k      a key without a character: kKeysWithoutCharacter[k % size]
//   0x06 n k    key k pressed (n & 15) + 2 times
//   0x07        "J", "A", Enter: the confirmation that ramming and boarding ask
//   0x0e        as the first event only: before the program starts, the save
//               file holds a prepared game with ten dimension capsules, which
//               "0" in the start menu continues (elsewhere 0x0e is "^N")
//   other control bytes: the key the terminal makes of them ("^@", "^K", ...)
//
// An operand k is read as a single key (operations are not nested): the
// byte's key from the table above, with 0x01..0x07 as their control keys.
// An operation cut off by the end of the input uses what is there.

inline constexpr std::size_t kSeedBytes = 8;

inline constexpr std::string_view kMenuKeys[16] = {"0", "1", "2", "3", "4", "5", "6",  "7",
                                                   "8", "9", "a", "k", "d", "t", "\r", " "};

inline constexpr std::string_view kKeysWithoutCharacter[] = {
    "\x1b[A",
    "\x1b[B",
    "\x1b[C",
    "\x1b[D",
    "\x1b[3~",
    "\x1bOP",
    "\x1b[[A",
    "\x1b"
    "a",
    "\x1b"
    "1",
    "^C",
    "^~",
};

enum Op : std::uint8_t {
  kOpRaw = 0x01,
  kOpLine = 0x02,
  kOpNumber = 0x03,
  kOpTimed = 0x04,
  kOpNoChar = 0x05,
  kOpRepeat = 0x06,
  kOpConfirm = 0x07,
  kOpPreparedSave = 0x0e,
};

inline constexpr std::int64_t kTimedStepMs = 25;

// What a script did to the console, for statistics and tests.
struct ScriptSummary {
  std::uint64_t seed = 0;
  std::size_t keys = 0;       // key presses scripted, timed ones included
  std::size_t timedKeys = 0;  // of those, pressed at a virtual time
  bool preparedSave = false;  // the play starts with the prepared save file
};

// The key a single byte stands for, as an operand.
std::string keyOfByte(std::uint8_t byte);

// Reads the seed and puts every event of the input into the console.
ScriptSummary applyScript(std::span<const std::uint8_t> input, ScriptedConsole& console);

// Writes inputs in the encoding above; used for the seed corpus and tests.
class ScriptWriter {
 public:
  explicit ScriptWriter(std::uint64_t seed);

  // One key: a printable ASCII character, Enter, Backspace, Tab or Escape
  // as its byte, anything else (Latin-1, keys without a character) as raw
  // terminal bytes.
  ScriptWriter& key(std::string_view key);
  // Several single-character keys, one per character.
  ScriptWriter& keys(std::string_view characters);
  ScriptWriter& line(std::string_view text);
  ScriptWriter& number(std::int32_t value);
  ScriptWriter& keyAfter(std::int64_t ms, std::string_view key);
  ScriptWriter& repeat(int times, std::string_view key);
  ScriptWriter& confirm();
  ScriptWriter& raw(std::string_view terminalBytes);
  ScriptWriter& menuByte(int index);
  // Only as the first event: start with the prepared save file.
  ScriptWriter& preparedSave();

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace nerok::fuzz
