#include <cstdio>
#include <cstdlib>

#include "console/terminal_console.h"
#include "game/game.h"
#include "game/random.h"
#include "places.h"

int main() {
  using namespace nerok;
  try {
    TerminalConsole console;
    SeededRandom random(seedFromEnvironmentOrClock());
    Game game(console, random);
    game.run(placeTable(), Place::Intro);
  } catch (const InputEnded&) {
    std::fputs("nerok: Eingabe beendet, Spiel nicht gespeichert.\n", stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
