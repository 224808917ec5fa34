#pragma once

#include <cstdint>

#include "console/buffered_console.h"

namespace nerok {

// NEROK_RECORD=<file>: records the game played on console, with the seed of
// its random source, into that file. Without the setting nothing happens.
// Returns false, having said why on standard error, when the file cannot be
// created: the player asked for a recording, so the game does not start
// without one.
bool recordIfAsked(BufferedConsole& console, std::uint64_t seed);

// nerok --replay FILE: plays the recording back in the terminal at its pace
// times pauseScale, with the player's keys ignored. Returns the
// exit status: 0 when the recorded game or the recording has ended, 1 when
// the replay left the recorded path, 2 when the file is no valid recording
// (then nothing is played).
int replayRecording(const char* path, double pauseScale);

}  // namespace nerok
