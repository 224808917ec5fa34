#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_step.h"

namespace nerok {

inline constexpr std::string_view kRecordingFormat = "nerok-recording";
// The newest format this nerok reads, and the one it writes: version 4
// names the language the game was played in. Version 3 added the line
// "resumed", version 2 the loads and saves of the save file.
inline constexpr int kRecordingVersion = 4;
// A recording made in code without a version is of this one.
inline constexpr int kFreshStartVersion = 2;
// The first version that names its language.
inline constexpr int kLanguageVersion = 4;
// Bounds of the numbers in a line. A longer wait for a key is recorded
// as a day; so a replay never waits longer, and its clock cannot run over.
inline constexpr std::uint64_t kMaxRecordedStep = 1'000'000'000'000'000;  // 10^15
inline constexpr std::int64_t kMaxRecordedMs = 86'400'000;                // a day
// The largest save file a recording holds. The game writes a few kilobytes;
// a file far larger has been edited into something else.
inline constexpr std::size_t kMaxRecordedFileSize = 1u << 20;

// What the game read from or wrote to its save file, and when: after the
// step-th console step began and before the next one. To the recording the
// save file is only bytes.
struct RecordedFileAccess {
  enum class Kind { kLoad, kSave };

  std::uint64_t step = 0;
  Kind kind = Kind::kLoad;
  // A load: the bytes read, or nothing when there was no file to read.
  std::optional<std::string> contents;
  // A save: whether the file was written.
  bool saved = false;

  bool operator==(const RecordedFileAccess&) const = default;
};

// A recorded game: the seed of the random source, every key with the step
// in which it arrived, and every load and save of the save file. As text,
// one item a line:
//
//   nerok-recording 2
//   seed 1234
//   # step operation ms key
//   3 choice 1870 0
//   7 load 12 22686569220d0a3130300d0a
//   21 choice 2410 9
//   22 save ok
//
// The first line names the format and its version, the second the seed.
// In version 4 the line "language <code>" follows ("de" or "en"), for
// English also "catalog <fingerprint>", the catalog's fingerprint. From
// version 3 on the line "resumed" may follow: the game began at the loader,
// continuing a kept game, instead of at the intro. Then, in the order they
// happened, one line per key: the step, its
// operation (pause, wait, poll, choice, line), the ms into it, and the key;
// and one line per load: the step, "load", and the number of bytes read
// followed by the bytes in hexadecimal (nothing more for an empty file), or
// "none" when there was no file; and one line per save: the step, "save",
// and "ok" or "failed". Version 1 has no load and save lines. Blank lines
// and lines that begin with # are ignored.
struct Recording {
  std::uint64_t seed = 0;
  std::vector<RecordedKey> keys;
  std::vector<RecordedFileAccess> files;
  // As read; a recording made in code is of version 2 unless set, and must
  // be of version 3 or later when resumed is set.
  int version = kFreshStartVersion;
  // The game began at the loader (version 3 and later).
  bool resumed = false;
  // The language the game was played in, as its code ("de", "en"); empty
  // in recordings before version 4, which do not name it. A recording of
  // version 4 always names one; the code is only checked for its form, so
  // that a language this nerok lacks can be told apart from nonsense.
  std::string language{};
  // The fingerprint of the catalog the texts came from
  // (MessageCatalog::fingerprint); empty when none was named.
  std::string catalog{};

  // Whether the loads and saves were recorded: a recording of version 1
  // knows nothing of them.
  bool recordsFiles() const { return version >= 2; }
};

// What is wrong with a recording, with the line where it was found.
class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a recording; throws RecordingError when the text is not one: no
// header, a newer version, no seed, a version 4 without its language, a
// language or catalog line out of place or of the wrong form, a line that
// is not a key, load or save line, numbers out of range, a key no keyboard
// gives, a save file that is not hexadecimal, has another size than
// announced or is larger than kMaxRecordedFileSize, lines out of order. A last line that breaks off
// without its line end is reported as cut off.
Recording parseRecording(std::string_view text);

// The first lines of a recording, and the line for one key, load or save.
// A load's contents must be at most kMaxRecordedFileSize bytes.
// The header holds what the recording's version has of the seed, language,
// catalog and resumed; its keys and files are left out.
std::string recordingHeader(const Recording& recording);
// The header of a recording of the version with only a seed (and resumed).
std::string recordingHeader(std::uint64_t seed, int version = kFreshStartVersion,
                            bool resumed = false);
std::string recordingLine(const RecordedKey& key);
std::string recordingLine(const RecordedFileAccess& access);

// The whole recording as text, each load and save after the keys of its step.
std::string formatRecording(const Recording& recording);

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
