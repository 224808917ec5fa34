/*
 * Checks parseCommandLine against a table of argument lists, and checks the usage text and the
 * error wording in German and in English. Each table row runs on its own under a trace that names
 * its arguments, and it must give exactly the expected action, replay file and error. expectUsage
 * holds the rules that both languages share: every option and setting is named, the license closes
 * the text after a blank line, and no line is longer than 79 characters. While a testing::English
 * object is alive and ready, the same calls return English; otherwise they return German.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/english.h"

namespace nerok {
namespace {

using Action = CommandLine::Action;

// One row: the arguments after the program name, and the action, replay file and error that must
// come back. replayFile and error are empty where none is expected.
struct Case {
  std::vector<std::string_view> arguments;
  Action action;
  std::string replayFile;
  std::string error;
};

// The errors in German, the language the game speaks unless asked otherwise.
std::string hinted(const std::string& what) { return "nerok: " + what + "; siehe 'nerok --help'"; }

// The rows fix the parser's rules. The argument right after "--replay" is taken as its file, even
// "--help" or "--". After "--", any argument is unexpected. Conflicts are named in the order typed
// and with their long names, so {"-V", "-h"} reports '--version' before '--help'. A short and a
// long form of one option count as a repeat. An empty file name is missing, whichever way it is
// given.
const Case kCases[] = {
    {{}, Action::kPlay, "", ""},
    {{"--help"}, Action::kHelp, "", ""},
    {{"-h"}, Action::kHelp, "", ""},
    {{"--version"}, Action::kVersion, "", ""},
    {{"-V"}, Action::kVersion, "", ""},
    {{"--replay", "spiel.rec"}, Action::kReplay, "spiel.rec", ""},
    {{"--replay=spiel.rec"}, Action::kReplay, "spiel.rec", ""},
    {{"--replay", "--help"}, Action::kReplay, "--help", ""},  // a file may be named so
    {{"--replay", "--"}, Action::kReplay, "--", ""},
    {{"--resume"}, Action::kResume, "", ""},
    {{"--resume", "--"}, Action::kResume, "", ""},

    // "--" ends the options; what follows is an argument, and the game takes none.
    {{"--"}, Action::kPlay, "", ""},
    {{"--help", "--"}, Action::kHelp, "", ""},
    {{"--replay", "a", "--"}, Action::kReplay, "a", ""},
    {{"--", "--help"}, Action::kError, "", hinted("unerwartetes Argument '--help'")},
    {{"--", "--"}, Action::kError, "", hinted("unerwartetes Argument '--'")},
    {{"--", "--replay", "a"}, Action::kError, "", hinted("unerwartetes Argument '--replay'")},

    // Help and version only alone: anything beside them is an error, and the
    // first wrong argument from the left is named.
    {{"--version", "extra"}, Action::kError, "", hinted("unerwartetes Argument 'extra'")},
    {{"--help", "extra"}, Action::kError, "", hinted("unerwartetes Argument 'extra'")},
    {{"extra", "--help"}, Action::kError, "", hinted("unerwartetes Argument 'extra'")},
    {{"--help", "--nonsense"}, Action::kError, "", hinted("unbekannte Option '--nonsense'")},
    {{"--nonsense", "--help"}, Action::kError, "", hinted("unbekannte Option '--nonsense'")},
    {{"--help", "--version"},
     Action::kError,
     "",
     hinted("'--help' und '--version' schliessen sich aus")},
    {{"-V", "-h"}, Action::kError, "", hinted("'--version' und '--help' schliessen sich aus")},
    {{"--replay", "a", "-h"},
     Action::kError,
     "",
     hinted("'--replay' und '--help' schliessen sich aus")},
    {{"--version", "--replay=a"},
     Action::kError,
     "",
     hinted("'--version' und '--replay' schliessen sich aus")},
    {{"--resume", "--replay", "a"},
     Action::kError,
     "",
     hinted("'--resume' und '--replay' schliessen sich aus")},
    {{"--help", "--resume"},
     Action::kError,
     "",
     hinted("'--help' und '--resume' schliessen sich aus")},
    {{"--resume", "--resume"}, Action::kError, "", hinted("Option '--resume' mehrfach angegeben")},
    {{"--resume", "save.txt"}, Action::kError, "", hinted("unerwartetes Argument 'save.txt'")},
    {{"-h", "--help"}, Action::kError, "", hinted("Option '--help' mehrfach angegeben")},
    {{"--replay", "a", "--replay", "b"},
     Action::kError,
     "",
     hinted("Option '--replay' mehrfach angegeben")},

    {{"--replay"}, Action::kError, "", hinted("Option '--replay' braucht eine Datei")},
    {{"--replay="}, Action::kError, "", hinted("Option '--replay' braucht eine Datei")},
    {{"--replay", ""}, Action::kError, "", hinted("Option '--replay' braucht eine Datei")},
    {{"--replayx"}, Action::kError, "", hinted("unbekannte Option '--replayx'")},
    {{"-v"}, Action::kError, "", hinted("unbekannte Option '-v'")},
    {{"-hV"}, Action::kError, "", hinted("unbekannte Option '-hV'")},
    {{"--Help"}, Action::kError, "", hinted("unbekannte Option '--Help'")},
    {{"---"}, Action::kError, "", hinted("unbekannte Option '---'")},
    {{"help"}, Action::kError, "", hinted("unerwartetes Argument 'help'")},
    {{"-"}, Action::kError, "", hinted("unerwartetes Argument '-'")},
    {{""}, Action::kError, "", hinted("unerwartetes Argument ''")},
    {{"--replay", "a", "b"}, Action::kError, "", hinted("unerwartetes Argument 'b'")},
};

// The trace wraps each argument in brackets, so {"--replay", ""} shows as "nerok [--replay] []"
// and an empty argument stays visible when a row fails.
TEST(CommandLineTest, EveryArgumentListGivesItsAction) {
  for (const Case& c : kCases) {
    std::string shown;
    for (std::string_view argument : c.arguments) shown += " [" + std::string(argument) + "]";
    SCOPED_TRACE("nerok" + shown);
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.replayFile, c.replayFile);
    EXPECT_EQ(command.error, c.error);
    EXPECT_LE(command.error.size(), 79u) << "fits a terminal of 80 columns";
  }
}

// file is the replay option with its argument in the language under test, such as "--replay
// DATEI"; license is that language's license line.
void expectUsage(const std::string& usage, const char* file, const char* license) {
  for (const char* name : {"-h, --help", "-V, --version", file, "--resume", ".recovery",
                           "NEROK_SEED", "NEROK_PAUSE_SCALE", "NEROK_SAVE", "NEROK_RECORD",
                           "NO_COLOR", "LANGUAGE", "LC_MESSAGES", "save.txt", "nerok(6)"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(usage.back(), '\n');
  // The license must follow a blank line and end the text with one newline, so the text ends
  // "\n\n<license>\n".
  EXPECT_TRUE(usage.ends_with(std::string("\n\n") + license + "\n"))
      << "the license stands on the last line";
  // Each line is measured without its newline, so 79 characters plus the newline fit in 80 columns
  // without wrapping.
  std::size_t lineStart = 0;
  while (lineStart < usage.size()) {
    const std::size_t lineEnd = usage.find('\n', lineStart);
    EXPECT_LE(lineEnd - lineStart, 79u)
        << "fits a terminal of 80 columns: " << usage.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
  }
}

// The first call runs without the English object and must give German. The second runs while that
// object is alive and ready, and the same function must give English.
TEST(CommandLineTest, UsageNamesEveryOptionAndSettingInBothLanguages) {
  expectUsage(usageText(), "--replay DATEI",
              "Nerok ist freie Software unter der MIT-Lizenz; siehe die Datei LICENSE.");
  const testing::English english;
  ASSERT_TRUE(english.ready());
  expectUsage(usageText(), "--replay FILE",
              "Nerok is free software under the MIT license; see the LICENSE file.");
}

// Only the words change with the language. The "nerok: " prefix, the quoted names, the long option
// names in the order typed and the closing hint keep their shape.
TEST(CommandLineTest, ErrorsSpeakEnglishWhereAskedFor) {
  const testing::English english;
  ASSERT_TRUE(english.ready());
  EXPECT_EQ(parseCommandLine({"--frobnicate"}).error,
            "nerok: unknown option '--frobnicate'; try 'nerok --help'");
  EXPECT_EQ(parseCommandLine({"-V", "-h"}).error,
            "nerok: '--version' and '--help' cannot be combined; try 'nerok --help'");
  EXPECT_EQ(parseCommandLine({"--replay="}).error,
            "nerok: option '--replay' needs a file; try 'nerok --help'");
}

}  // namespace
}  // namespace nerok
