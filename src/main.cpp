#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "console/terminal_console.h"
#include "game/game.h"
#include "game/random.h"
#include "game/save_file.h"
#include "places.h"
#include "replay_main.h"

int main(int argc, char** argv) {
  using namespace nerok;
  const CommandLine command =
      parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  switch (command.action) {
    case CommandLine::Action::kHelp:
      std::fputs(usageText().c_str(), stdout);
      return EXIT_SUCCESS;
    case CommandLine::Action::kVersion:
      std::printf("%s\n", versionLine().c_str());
      return EXIT_SUCCESS;
    case CommandLine::Action::kError:
      std::fprintf(stderr, "%s\n", command.error.c_str());
      return kExitUsage;
    case CommandLine::Action::kReplay:
      return replayRecording(command.replayFile.c_str());
    case CommandLine::Action::kPlay:
      break;
  }

  try {
    TerminalConsole console;
    const std::uint64_t seed = seedFromEnvironmentOrClock();
    SeededRandom random(seed);
    Game game(console, random);
    game.setSavePath(savePathFromEnvironment());
    const GameRecorder recorder(console, seed, game);
    if (!recorder.ready()) return kExitUsage;
    game.run(placeTable(), Place::Intro);
  } catch (const InputEnded&) {
    std::fputs("nerok: Eingabe beendet, Spiel nicht gespeichert.\n", stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
