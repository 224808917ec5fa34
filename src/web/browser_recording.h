#pragma once

#include <cstdint>
#include <string>

#include "console/buffered_console.h"
#include "game/save_store.h"
#include "recorded_saves.h"

namespace nerok {

// The recording of the game in the page, in the same format as the
// terminal's NEROK_RECORD file: the head with the seed and the language,
// then a line for every key and for every load and save, each handed to
// the page at once (nerokIo.record). The page keeps the lines in memory
// and offers them as a file for a bug report (web/page/recording.js);
// nothing is stored or sent by itself.
class PageRecorder {
 public:
  // played: the store the game loads from and saves to; the game is given
  // store() in its place.
  PageRecorder(BufferedConsole& console, SaveStore& played, std::uint64_t seed);
  PageRecorder(const PageRecorder&) = delete;
  PageRecorder& operator=(const PageRecorder&) = delete;

  SaveStore& store() { return saves_; }

 private:
  void toPage(const std::string& lines) const;

  bool stopped_ = false;
  SaveRecorder saves_;
};

}  // namespace nerok
