// Plays whole games from the program start on key scripts made from the fuzz
// input (see driver/key_script.h) and aborts when a rule of GameWatch breaks.
// Crashes, sanitizer reports and hangs are caught by the fuzzing engine.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/fuzz_play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string savePath = nerok::fuzz::temporarySavePath();
  const nerok::fuzz::PlayReport report = nerok::fuzz::playGame({data, size}, savePath);
  if (!report.violations.empty()) {
    for (const std::string& violation : report.violations) {
      std::fprintf(stderr, "nerok game rule: %s\n", violation.c_str());
    }
    std::abort();
  }
  return 0;
}
