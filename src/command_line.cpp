#include "command_line.h"

namespace nerok {
namespace {

constexpr std::string_view kReplayOption = "--replay";

CommandLine only(CommandLine::Action action) {
  CommandLine result;
  result.action = action;
  return result;
}

CommandLine error(const std::string& what) {
  CommandLine result;
  result.action = CommandLine::Action::kError;
  result.error = "nerok: " + what + "; try 'nerok --help'";
  return result;
}

CommandLine replay(std::string_view file) {
  if (file.empty()) return error("option '--replay' needs a file");
  CommandLine result;
  result.action = CommandLine::Action::kReplay;
  result.replayFile = file;
  return result;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") return only(CommandLine::Action::kHelp);
    if (argument == "--version" || argument == "-V") return only(CommandLine::Action::kVersion);
    // The file comes as the next argument or after "=", as in "--replay=x".
    std::string_view file;
    if (argument == kReplayOption) {
      if (i + 1 == arguments.size()) return error("option '--replay' needs a file");
      file = arguments[++i];
    } else if (argument.starts_with(kReplayOption) && argument[kReplayOption.size()] == '=') {
      file = argument.substr(kReplayOption.size() + 1);
    } else if (argument.starts_with("-") && argument != "-") {
      return error("unknown option '" + std::string(argument) + "'");
    } else {
      return error("unexpected argument '" + std::string(argument) + "'");
    }
    if (result.action == CommandLine::Action::kReplay) {
      return error("option '--replay' given more than once");
    }
    result = replay(file);
    if (result.action == CommandLine::Action::kError) return result;
  }
  return result;
}

std::string usageText() {
  return R"(Usage: nerok [--replay FILE]
       nerok --help | --version

Nerok is a single-player, turn-based space adventure for the text terminal,
played in German with single keys. Without options the game starts.

Options:
  -h, --help           show this help and exit
  -V, --version        show the version and exit
      --replay FILE    play back a game recorded with NEROK_RECORD, at the
                       recorded pace; your keys are ignored except Ctrl-C

Environment:
  NEROK_SEED=N         seed the random source with the unsigned integer N
                       instead of the clock
  NEROK_PAUSE_SCALE=X  make every pause X times as long (0 = no waiting)
  NEROK_SAVE=PATH      save and load the game at PATH
  NEROK_RECORD=FILE    record the game as it is played into FILE, for a bug
                       report
  NO_COLOR             when set and not empty: no colour codes

The saved game is save.txt in the folder the game was started from, unless
NEROK_SAVE names another file. See the manual page nerok(6).
)";
}

std::string versionLine() { return std::string("nerok ") + NEROK_VERSION; }

}  // namespace nerok
