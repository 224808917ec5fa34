/*
 * Prints paced output to the console, one line per count.
 */
#include "game/pacing.h"

namespace nerok {

void emptyLines(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.newLine();
}

// A count of zero or less prints nothing.
void dotLines(Console& console, int count, int pauseMs) {
  for (int i = 0; i < count; ++i) {
    console.pause(pauseMs);
    console.printLine(".");
  }
}

}  // namespace nerok
