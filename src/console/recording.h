#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_step.h"

namespace nerok {

// A recorded game: the seed of the random source and every key with the
// step in which it arrived. As text, one item a line:
//
//   nerok-recording 1
//   seed 1234
//   # step operation ms key
//   3 choice 1870 1
//   5 pause 250 H
//   6 line 912 <Enter>
//
// The first line names the format and its version, the second the seed.
// Then one line per key, in the order the keys arrived: the step, its
// operation (pause, wait, poll, choice, line), the ms into it, and the key.
// Blank lines and lines that begin with # are ignored.
struct Recording {
  std::uint64_t seed = 0;
  std::vector<RecordedKey> keys;
};

inline constexpr std::string_view kRecordingFormat = "nerok-recording";
inline constexpr int kRecordingVersion = 1;
// Bounds of the numbers in a key line. A longer wait for a key is recorded
// as a day; so a replay never waits longer, and its clock cannot run over.
inline constexpr std::uint64_t kMaxRecordedStep = 1'000'000'000'000'000;  // 10^15
inline constexpr std::int64_t kMaxRecordedMs = 86'400'000;                // a day

// What is wrong with a recording, with the line where it was found.
class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a recording; throws RecordingError when the text is not one: no
// header, a newer version, no seed, a line that is not a key line, numbers
// out of range, a key no keyboard gives, keys out of order. A last line that
// breaks off without its line end is reported as cut off.
Recording parseRecording(std::string_view text);

// The first lines of a recording, and the line for one key.
std::string recordingHeader(std::uint64_t seed);
std::string recordingLine(const RecordedKey& key);

// A key as it is written in a recording: a printable ASCII character as
// itself; <Space>, <Less> (for "<"), <Enter>, <Backspace>, <Escape>, <Tab>;
// any other key as its bytes in hexadecimal, <0xe4> for the Latin-1 a
// umlaut. Back from the notation: nothing for what is no key.
std::string keyNotation(std::string_view key);
std::optional<std::string> keyFromNotation(std::string_view notation);

// Whether the key is one that the terminal's key decoder can put into the
// key buffer: a printable Latin-1 character, Enter, Backspace, Tab, Escape,
// a key without a character (^ and a letter), an escape sequence or Alt+key,
// or the mark of a character outside Latin-1 with its UTF-8 bytes.
bool isKeyboardKey(std::string_view key);

}  // namespace nerok
