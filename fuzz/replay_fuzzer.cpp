// Reads fuzz inputs as recordings. What reads as one must write back to the
// same text's meaning, and replays on the scripted console without a crash
// or a broken rule of GameWatch, whether or not it fits the game; what does
// not read as one must be refused with a RecordingError, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/recording.h"
#include "driver/fuzz_play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string savePath = nerok::fuzz::temporarySavePath();
  nerok::Recording recording;
  try {
    recording = nerok::parseRecording({reinterpret_cast<const char*>(data), size});
  } catch (const nerok::RecordingError&) {
    return 0;
  }
  const nerok::Recording again = nerok::parseRecording(nerok::formatRecording(recording));
  if (again.seed != recording.seed || again.keys != recording.keys ||
      again.files != recording.files || again.version != recording.version ||
      again.resumed != recording.resumed || again.language != recording.language ||
      again.catalog != recording.catalog) {
    std::fputs("nerok recording: does not read back as written\n", stderr);
    std::abort();
  }
  const nerok::fuzz::PlayReport report = nerok::fuzz::playRecording(recording, savePath);
  if (!report.violations.empty()) {
    for (const std::string& violation : report.violations) {
      std::fprintf(stderr, "nerok game rule: %s\n", violation.c_str());
    }
    std::abort();
  }
  return 0;
}
