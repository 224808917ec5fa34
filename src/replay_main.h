#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/buffered_console.h"
#include "game/game.h"

namespace nerok {

class SaveRecorder;

// NEROK_RECORD=<file>: while it lives, records the game played on console
// into that file: the seed of its random source, every key, and every load
// and save of the game's saved game. Without the setting nothing happens.
class GameRecorder {
 public:
  // resumed: the game begins at the loader, continuing a kept game.
  GameRecorder(BufferedConsole& console, std::uint64_t seed, Game& game, bool resumed = false);
  ~GameRecorder();
  GameRecorder(const GameRecorder&) = delete;
  GameRecorder& operator=(const GameRecorder&) = delete;

  // False, having said why on standard error, when the file cannot be
  // created: the player asked for a recording, so the game does not start
  // without one.
  bool ready() const { return ready_; }

 private:
  Game& game_;
  SaveStore& played_;  // the store the game used before the recording
  std::unique_ptr<SaveRecorder> saves_;
  bool ready_ = true;
};

// nerok --replay FILE: plays the recording back in the terminal at its pace
// times pauseScale, with the player's keys ignored and the saved game taken
// from the recording, never from a file, in the language the recording
// names (its catalog from localeDir), or, for a recording that names none,
// in the one already chosen. Returns the exit status: 0 when the
// recorded game or the recording has ended, 1 when the replay left the
// recorded path, 2 when the file is no valid recording (then nothing is
// played).
int replayRecording(const char* path, double pauseScale, const std::string& localeDir);

}  // namespace nerok
