#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/terminal_console.h"
#include "game/game.h"
#include "game/random.h"
#include "places.h"
#include "replay_main.h"

int main(int argc, char** argv) {
  using namespace nerok;
  if (argc == 3 && std::string_view(argv[1]) == "--replay") return replayRecording(argv[2]);
  try {
    TerminalConsole console;
    const std::uint64_t seed = seedFromEnvironmentOrClock();
    if (!recordIfAsked(console, seed)) return 2;
    SeededRandom random(seed);
    Game game(console, random);
    game.run(placeTable(), Place::Intro);
  } catch (const InputEnded&) {
    std::fputs("nerok: Eingabe beendet, Spiel nicht gespeichert.\n", stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
