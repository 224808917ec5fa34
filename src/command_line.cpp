/*
 * Turns the program's arguments into one CommandLine that names a single action, and builds the
 * --help and --version texts. Small helpers make a result holding only an action, an error line or
 * a replay file. parseCommandLine walks the arguments once, left to right, and returns at the
 * first wrong one, with an error text that goes through tr so it appears in the player's language.
 * optionFor turns an action back into its long option name, so errors say '--help' even when '-h'
 * was typed.
 */
#include "command_line.h"

#include "game/language.h"

namespace nerok {
namespace {

// Kept as a string_view so that the exact match and the prefix test for the '--replay=FILE' form
// use the same text and its size.
constexpr std::string_view kReplayOption = "--replay";

CommandLine only(CommandLine::Action action) {
  CommandLine result;
  result.action = action;
  return result;
}

// Every error line starts with 'nerok: ' and ends with the translated hint to --help. The problem
// itself is filled into the template's {problem} slot.
CommandLine error(const std::string& what) {
  CommandLine result;
  result.action = CommandLine::Action::kError;
  result.error = "nerok: " + fill(tr("{problem}; siehe 'nerok --help'"), {{"problem", what}});
  return result;
}

// An empty file name is an error, so both '--replay=' and a separate empty argument are refused
// here rather than later.
CommandLine replay(std::string_view file) {
  if (file.empty()) return error(tr("Option '--replay' braucht eine Datei"));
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
    // kReplay is the only other action that reaches here. Errors return before a name is needed,
    // and kPlay is never named.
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
    // Once '--' has been seen, any argument fails at once, and so does anything that is not an
    // option. A lone '-' counts as such an argument, and so does a second '--'.
    if (optionsEnded || !argument.starts_with("-") || argument == "-") {
      return error(fill(tr("unerwartetes Argument '{argument}'"), {{"argument", argument}}));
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
      if (i + 1 == arguments.size()) return error(tr("Option '--replay' braucht eine Datei"));
      // The next argument is taken as the file whatever it looks like, so '--replay --help'
      // replays a file named '--help'.
      asked = replay(arguments[++i]);
    } else if (argument.starts_with(kReplayOption) && argument[kReplayOption.size()] == '=') {
      asked = replay(argument.substr(kReplayOption.size() + 1));
    } else {
      return error(fill(tr("unbekannte Option '{option}'"), {{"option", argument}}));
    }
    if (asked.action == CommandLine::Action::kError) return asked;
    // A repeated option is caught before the exclusion test, so '-h --help' reports a duplicate
    // named '--help' rather than a clash.
    if (result.action == asked.action) {
      return error(
          fill(tr("Option '{option}' mehrfach angegeben"), {{"option", optionFor(asked.action)}}));
    }
    // Any earlier action other than plain play clashes with a new one: '--help --version' fails,
    // naming '--help' first and '--version' second.
    if (result.action != CommandLine::Action::kPlay) {
      return error(
          fill(tr("'{first}' und '{second}' schliessen sich aus"),
               {{"first", optionFor(result.action)}, {"second", optionFor(asked.action)}}));
    }
    result = asked;
  }
  return result;
}

std::string usageText() {
  // TRANSLATORS: the text of "nerok --help". Every line fits a terminal of
  // 80 columns (at most 79 characters); the option and variable names stay.
  return tr(
      "Aufruf: nerok [--resume | --replay DATEI]\n"
      "        nerok --help | --version\n"
      "\n"
      "Nerok ist ein rundenbasiertes Weltraumabenteuer fuer einen Spieler im\n"
      "Textterminal, auf Deutsch oder Englisch, gesteuert mit einzelnen Tasten.\n"
      "Ohne Optionen beginnt das Spiel.\n"
      "\n"
      "Optionen:\n"
      "  -h, --help           diese Hilfe zeigen und enden\n"
      "  -V, --version        die Version zeigen und enden\n"
      "      --resume         das Spiel fortsetzen, das neben dem Spielstand\n"
      "                       aufbewahrt wurde, als es abbrach: ein geschlossenes\n"
      "                       Terminal, ein Auflegen oder Beenden (SIGHUP, SIGTERM)\n"
      "                       oder das Ende einer Eingabe aus einer Pipe\n"
      "      --replay DATEI   ein mit NEROK_RECORD oder auf der Webseite\n"
      "                       aufgezeichnetes Spiel in seiner Sprache und seinem\n"
      "                       Tempo abspielen; Tasten ausser Strg-C zaehlen nicht\n"
      "\n"
      "Umgebung:\n"
      "  NEROK_SEED=N         den Zufall mit der ganzen Zahl N (ab 0) statt mit\n"
      "                       der Uhr beginnen\n"
      "  NEROK_PAUSE_SCALE=X  jede Pause X-mal so lang machen (0 = kein Warten)\n"
      "  NEROK_SAVE=PFAD      das Spiel unter PFAD speichern und laden\n"
      "  NEROK_RECORD=DATEI   das Spiel beim Spielen in DATEI aufzeichnen, fuer\n"
      "                       einen Fehlerbericht (mit den getippten Tasten und\n"
      "                       Namen)\n"
      "  NO_COLOR             gesetzt und nicht leer: keine Farben\n"
      "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
      "                       die Sprache: Englisch, wo die erste gesetzte davon\n"
      "                       es verlangt (LANGUAGE=en, LANG=en_GB.UTF-8, ...),\n"
      "                       sonst Deutsch\n"
      "\n"
      "Der Spielstand ist save.txt im Ordner, in dem das Spiel gestartet wurde,\n"
      "ausser NEROK_SAVE nennt eine andere Datei. Ein Spiel, das ein geschlossenes\n"
      "Terminal, ein Auflegen oder Beenden unterbricht, wird daneben aufbewahrt, wie\n"
      "es in seinem letzten Befehls- oder Kampfmenue war, unter demselben Namen mit\n"
      "angehaengtem .recovery; der naechste Start sagt es, an seinem Anfang und an\n"
      "seinem Ende. Die Endschlacht und die Suche nach der Sprungzahl des\n"
      "Dimensionssprungs werden nicht aufbewahrt. Die Webausgabe zeichnet jedes\n"
      "Spiel im Speicher auf; \"Aufzeichnung herunterladen\" speichert es als Datei\n"
      "fuer --replay. Mehr in der Handbuchseite nerok(6).\n"
      "\n"
      "Nerok ist freie Software unter der MIT-Lizenz; siehe die Datei LICENSE.\n");
}

std::string versionLine() { return std::string("nerok ") + NEROK_VERSION; }

}  // namespace nerok
