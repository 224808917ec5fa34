/*
 * Checks how the fuzz driver turns input bytes into console keys. The first `kSeedBytes` bytes
 * form a little-endian seed, and each later byte is either a key or an opcode (`kOpRaw`,
 * `kOpLine`, `kOpNumber`, `kOpTimed`, `kOpNoChar`, `kOpRepeat`, `kOpConfirm`) followed by its
 * operands. `KeyTap` empties a `ScriptedConsole` in the order the game would read it and marks
 * keys that came after virtual time passed. `ScriptWriter` is checked by writing keys and decoding
 * them back.
 */
#include "driver/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nerok::fuzz {
namespace {

// A scripted console whose keys can be taken out in the order the game
// would get them; a key pressed at a virtual time is shown as key@ms.
class KeyTap : public ScriptedConsole {
 public:
  // Each `awaitInput` call releases the next keys. `InputEnded` marks the end of the script and
  // returns what was collected. All keys then pending are taken, and `pollKey` returns an empty
  // string when none remain.
  std::vector<std::string> drain() {
    std::vector<std::string> keys;
    for (;;) {
      const std::int64_t before = nowMs();
      try {
        awaitInput({});
      } catch (const InputEnded&) {
        return keys;
      }
      // If the clock moved during the wait, the keys were timed ones, so each is tagged with the
      // time it arrived, for example "1@100".
      const bool timed = nowMs() != before;
      for (std::string key = pollKey(); !key.empty(); key = pollKey()) {
        keys.push_back(timed ? key + "@" + std::to_string(nowMs()) : key);
      }
    }
  }
};

// Applies the script to a fresh tap before draining, so keys from one input never mix with
// another's.
std::vector<std::string> keysOf(const std::vector<std::uint8_t>& input) {
  KeyTap tap;
  applyScript(input, tap);
  return tap.drain();
}

struct Case {
  const char* name;
  std::vector<std::uint8_t> events;
  std::vector<std::string> keys;
};

class KeyScriptTest : public ::testing::TestWithParam<Case> {};

// Prepends `kSeedBytes` zero bytes so the case's events start right after the seed and the seed is
// zero.
TEST_P(KeyScriptTest, DecodesToKeys) {
  const Case& c = GetParam();
  std::vector<std::uint8_t> input(kSeedBytes, 0);
  input.insert(input.end(), c.events.begin(), c.events.end());
  EXPECT_EQ(keysOf(input), c.keys);
}

// Some rows with their numbers. Four 0xff bytes after `kOpNumber` type "-1", and a single 0x2a
// types "42". Timed operands 3 and 0 give waits of 100 and 25 ms, so the second key lands at 125.
// A timed key is released only after the on-demand keys before it, so "y" comes before "x@25".
INSTANTIATE_TEST_SUITE_P(
    Events, KeyScriptTest,
    ::testing::Values(
        Case{"Printable", {'a', '1', ' ', '~'}, {"a", "1", " ", "~"}},
        Case{"EditingKeys",
             {'\r', '\n', 0x7f, '\b', '\t', 0x1b},
             {"\r", "\r", "\x7f", "\x7f", "\t", "\x1b"}},
        Case{"ControlBytesAsTheTerminalNamesThem", {0x00, 0x0b, 0x1f}, {"^@", "^K", "^_"}},
        Case{"HighBytesAreMenuKeys",
             {0x80, 0x89, 0x8a, 0x8b, 0x8c, 0x8d, 0x8e, 0x8f, 0xf3},
             {"0", "9", "a", "k", "d", "t", "\r", " ", "3"}},
        Case{"RawLatin1AndBeyond",
             {kOpRaw, 7, 0xc3, 0xa4, 0xe2, 0x98, 0x85, 0xc2, 0xb0},
             {"\xe4", "\x80\xe2\x98\x85", "\x80\xc2\xb0"}},
        Case{"RawSequences",
             {kOpRaw, 7, 0x1b, '[', 'A', 0x1b, 'x', '\r', '\n'},
             {"\x1b[A",
              "\x1b"
              "x",
              "\r"}},
        Case{"RawCutOffAtTheEnd", {kOpRaw, 9, 'o', 0x1b}, {"o", "\x1b"}},
        Case{"TypedLineTakesAnyByte", {kOpLine, 3, 'h', 0xe9, ','}, {"h", "\xe9", ",", "\r"}},
        Case{"TypedNumber", {kOpNumber, 0xff, 0xff, 0xff, 0xff}, {"-", "1", "\r"}},
        Case{"TypedNumberCutOff", {kOpNumber, 0x2a}, {"4", "2", "\r"}},
        Case{"TimedKeysAddUp", {kOpTimed, 3, '1', kOpTimed, 0, 0x8e}, {"1@100", "\r@125"}},
        Case{"TimedKeyWaitsForOnDemandKeys", {kOpTimed, 0, 'x', 'y'}, {"y", "x@25"}},
        Case{"KeysWithoutCharacter",
             {kOpNoChar, 0, kOpNoChar, 5, kOpNoChar, 11},
             {"\x1b[A", "\x1bOP", "\x1b[A"}},
        Case{"Repeat", {kOpRepeat, 0x11, '5'}, {"5", "5", "5"}},
        Case{"RepeatOperandIsOneKey", {kOpRepeat, 0, kOpConfirm}, {"^G", "^G"}},
        Case{"Confirm", {kOpConfirm}, {"J", "A", "\r"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Bytes 1 through 8 give 0x0807060504030201 as the seed. Only the trailing 'a' counts as a key.
TEST(KeyScriptSeedTest, FirstEightBytesLittleEndian) {
  ScriptedConsole console;
  const std::vector<std::uint8_t> input = {1, 2, 3, 4, 5, 6, 7, 8, 'a'};
  const ScriptSummary summary = applyScript(input, console);
  EXPECT_EQ(summary.seed, 0x0807060504030201ULL);
  EXPECT_EQ(summary.keys, 1u);
}

// Two bytes fill the low end of the seed, giving 0x1234, and the missing bytes count as zero. No
// events remain, so the script is already done.
TEST(KeyScriptSeedTest, ShortInputPadsTheSeed) {
  ScriptedConsole console;
  const std::vector<std::uint8_t> input = {0x34, 0x12};
  EXPECT_EQ(applyScript(input, console).seed, 0x1234u);
  EXPECT_TRUE(console.scriptDone());
}

// What the writer encodes reads back as the keys it was given.
TEST(ScriptWriterTest, WrittenKeysReadBack) {
  ScriptWriter w(99);
  w.keys("1a ").key("\r").key("\x7f").key("\x1b").key("\t");
  w.key("\xe4").key("\x80\xe2\x98\x85").key("\x1b[B").key("^C");
  // `number(-36927)` becomes "-36927" plus Enter, `confirm` becomes "J", "A", Enter, and
  // `menuByte(14)` reads back as Enter.
  w.line("Kira").number(-36927).keyAfter(500, "5").repeat(4, "0").confirm().menuByte(14);
  const std::string& bytes = w.bytes();
  const std::vector<std::string> keys =
      keysOf(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  const std::vector<std::string> expected = {
      "1",      "a",  " ",  "\r", "\x7f", "\x1b", "\t", "\xe4", "\x80\xe2\x98\x85",
      "\x1b[B", "^C", "K",  "i",  "r",    "a",    "\r", "-",    "3",
      "6",      "9",  "2",  "7",  "\r",   "0",    "0",  "0",    "0",
      "J",      "A",  "\r", "\r", "5@500"};
  // "5@500" comes last even though it was written before `repeat` and `confirm`, because a timed
  // key waits for every on-demand key.
  EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace nerok::fuzz
