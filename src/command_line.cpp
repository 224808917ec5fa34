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

// The option that asks for an action, by its long name.
std::string optionFor(CommandLine::Action action) {
  switch (action) {
    case CommandLine::Action::kHelp:
      return "--help";
    case CommandLine::Action::kVersion:
      return "--version";
    case CommandLine::Action::kResume:
      return "--resume";
    default:
      return std::string(kReplayOption);
  }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine result;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || !argument.starts_with("-") || argument == "-") {
      return error("unexpected argument '" + std::string(argument) + "'");
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    CommandLine asked;
    if (argument == "--help" || argument == "-h") {
      asked = only(CommandLine::Action::kHelp);
    } else if (argument == "--version" || argument == "-V") {
      asked = only(CommandLine::Action::kVersion);
    } else if (argument == "--resume") {
      asked = only(CommandLine::Action::kResume);
    } else if (argument == kReplayOption) {
      // The file comes as the next argument or after "=", as in "--replay=x".
      if (i + 1 == arguments.size()) return error("option '--replay' needs a file");
      asked = replay(arguments[++i]);
    } else if (argument.starts_with(kReplayOption) && argument[kReplayOption.size()] == '=') {
      asked = replay(argument.substr(kReplayOption.size() + 1));
    } else {
      return error("unknown option '" + std::string(argument) + "'");
    }
    if (asked.action == CommandLine::Action::kError) return asked;
    if (result.action == asked.action) {
      return error("option '" + optionFor(asked.action) + "' given more than once");
    }
    if (result.action != CommandLine::Action::kPlay) {
      return error("options '" + optionFor(result.action) + "' and '" + optionFor(asked.action) +
                   "' cannot be combined");
    }
    result = asked;
  }
  return result;
}

std::string usageText() {
  return R"(Usage: nerok [--resume | --replay FILE]
       nerok --help | --version

Nerok is a single-player, turn-based space adventure for the text terminal,
played in German, or in English, with single keys. Without options the game
starts.

Options:
  -h, --help           show this help and exit
  -V, --version        show the version and exit
      --resume         continue the game that was kept beside the saved game
                       when it was cut off: a closed terminal, a hang-up or
                       kill (SIGHUP, SIGTERM), or the end of piped input
      --replay FILE    play back a game recorded with NEROK_RECORD or on the
                       web page, in its language, at the recorded pace; your
                       keys are ignored except Ctrl-C

Environment:
  NEROK_SEED=N         seed the random source with the unsigned integer N
                       instead of the clock
  NEROK_PAUSE_SCALE=X  make every pause X times as long (0 = no waiting)
  NEROK_SAVE=PATH      save and load the game at PATH
  NEROK_RECORD=FILE    record the game as it is played into FILE, for a bug
                       report (it holds the keys and names typed)
  NO_COLOR             when set and not empty: no colour codes
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                       the language: English where the first of them that is
                       set asks for it (LANGUAGE=en, LANG=en_GB.UTF-8, ...),
                       German otherwise

The saved game is save.txt in the folder the game was started from, unless
NEROK_SAVE names another file. A game cut off by a closed terminal, a
hang-up or kill is kept beside it, as it was in its last command or fight
menu, under the same name with .recovery appended; the next start says so,
at its beginning and at its end. The final battle and the dimension jump's
guessing round are not kept. The web edition records every game in memory;
"Aufzeichnung herunterladen" ("Download recording") saves it as a file for
--replay. See the manual page nerok(6).

Nerok is free software under the MIT license; see the LICENSE file.
)";
}

std::string versionLine() { return std::string("nerok ") + NEROK_VERSION; }

}  // namespace nerok
