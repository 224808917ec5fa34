#pragma once

#include <cstdint>
#include <string>

#include "console/key_step.h"
#include "console/recording.h"

namespace nerok {

// Writes a recording as the game goes: the header when it is created, then
// each key's, load's or save's line at once with a single write, so that a
// crash or Ctrl-C leaves everything that came before it in the file.
class RecordingWriter {
 public:
  // Creates or replaces the file and writes the head of the recording
  // (recordingHeader: its version, seed, language, catalog and resumed);
  // throws RecordingError naming the reason when it cannot be created or
  // written.
  RecordingWriter(const std::string& path, const Recording& head);
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Adds the key's line. When writing fails the recording stops there and
  // says so once on standard error; the game goes on.
  void add(const RecordedKey& key);
  // Adds the line of a load or save. A save file larger than
  // kMaxRecordedFileSize stops the recording as a failed write does.
  void add(const RecordedFileAccess& access);

 private:
  void append(const std::string& line);
  // Closes the file and says on standard error why the recording ends.
  void stop(const std::string& why);

  std::string path_;
  int fd_ = -1;
};

// Reads and parses the recording in the file at path; throws RecordingError
// when it cannot be read or is no valid recording.
Recording readRecordingFile(const std::string& path);

}  // namespace nerok
