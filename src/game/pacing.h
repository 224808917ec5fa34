#pragma once

#include "console/console.h"

namespace nerok {

// The pacing of the game's output: runs of empty lines that move old text
// out of sight, and dots that stand for time passing.

// Prints count empty lines.
void emptyLines(Console& console, int count);

// Prints count dots, each on a line of its own after a pause of pauseMs.
void dotLines(Console& console, int count, int pauseMs);

}  // namespace nerok
