// Continues fuzz inputs as save files through the game's own load, plays a
// tour of orders on whatever they hold, and aborts when a rule of GameWatch
// breaks: among them, that every state reached saves and reads back
// unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/fuzz_play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string savePath = nerok::fuzz::temporarySavePath();
  const nerok::fuzz::PlayReport report = nerok::fuzz::playSaveFile({data, size}, savePath);
  if (!report.violations.empty()) {
    for (const std::string& violation : report.violations) {
      std::fprintf(stderr, "nerok save rule: %s\n", violation.c_str());
    }
    std::abort();
  }
  return 0;
}
