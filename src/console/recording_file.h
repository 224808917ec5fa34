#pragma once

#include <cstdint>
#include <string>

#include "console/key_step.h"
#include "console/recording.h"

namespace nerok {

// Writes a recording as the game goes: the header when it is created, then
// each key's line at once with a single write, so that a crash or Ctrl-C
// leaves every key that came before it in the file.
class RecordingWriter {
 public:
  // Creates or replaces the file; throws RecordingError naming the reason
  // when it cannot be created or written.
  RecordingWriter(const std::string& path, std::uint64_t seed);
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Adds the key's line. When writing fails the recording stops there and
  // says so once on standard error; the game goes on.
  void add(const RecordedKey& key);

 private:
  std::string path_;
  int fd_ = -1;
};

// Reads and parses the recording in the file at path; throws RecordingError
// when it cannot be read or is no valid recording.
Recording readRecordingFile(const std::string& path);

}  // namespace nerok
