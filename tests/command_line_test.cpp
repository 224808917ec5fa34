#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nerok {
namespace {

using Action = CommandLine::Action;

struct Case {
  std::vector<std::string_view> arguments;
  Action action;
  std::string replayFile;
  std::string error;
};

std::string hinted(const std::string& what) { return "nerok: " + what + "; try 'nerok --help'"; }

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
    {{"--", "--help"}, Action::kError, "", hinted("unexpected argument '--help'")},
    {{"--", "--"}, Action::kError, "", hinted("unexpected argument '--'")},
    {{"--", "--replay", "a"}, Action::kError, "", hinted("unexpected argument '--replay'")},

    // Help and version only alone: anything beside them is an error, and the
    // first wrong argument from the left is named.
    {{"--version", "extra"}, Action::kError, "", hinted("unexpected argument 'extra'")},
    {{"--help", "extra"}, Action::kError, "", hinted("unexpected argument 'extra'")},
    {{"extra", "--help"}, Action::kError, "", hinted("unexpected argument 'extra'")},
    {{"--help", "--nonsense"}, Action::kError, "", hinted("unknown option '--nonsense'")},
    {{"--nonsense", "--help"}, Action::kError, "", hinted("unknown option '--nonsense'")},
    {{"--help", "--version"},
     Action::kError,
     "",
     hinted("options '--help' and '--version' cannot be combined")},
    {{"-V", "-h"},
     Action::kError,
     "",
     hinted("options '--version' and '--help' cannot be combined")},
    {{"--replay", "a", "-h"},
     Action::kError,
     "",
     hinted("options '--replay' and '--help' cannot be combined")},
    {{"--version", "--replay=a"},
     Action::kError,
     "",
     hinted("options '--version' and '--replay' cannot be combined")},
    {{"--resume", "--replay", "a"},
     Action::kError,
     "",
     hinted("options '--resume' and '--replay' cannot be combined")},
    {{"--help", "--resume"},
     Action::kError,
     "",
     hinted("options '--help' and '--resume' cannot be combined")},
    {{"--resume", "--resume"},
     Action::kError,
     "",
     hinted("option '--resume' given more than once")},
    {{"--resume", "save.txt"}, Action::kError, "", hinted("unexpected argument 'save.txt'")},
    {{"-h", "--help"}, Action::kError, "", hinted("option '--help' given more than once")},
    {{"--replay", "a", "--replay", "b"},
     Action::kError,
     "",
     hinted("option '--replay' given more than once")},

    {{"--replay"}, Action::kError, "", hinted("option '--replay' needs a file")},
    {{"--replay="}, Action::kError, "", hinted("option '--replay' needs a file")},
    {{"--replay", ""}, Action::kError, "", hinted("option '--replay' needs a file")},
    {{"--replayx"}, Action::kError, "", hinted("unknown option '--replayx'")},
    {{"-v"}, Action::kError, "", hinted("unknown option '-v'")},
    {{"-hV"}, Action::kError, "", hinted("unknown option '-hV'")},
    {{"--Help"}, Action::kError, "", hinted("unknown option '--Help'")},
    {{"---"}, Action::kError, "", hinted("unknown option '---'")},
    {{"help"}, Action::kError, "", hinted("unexpected argument 'help'")},
    {{"-"}, Action::kError, "", hinted("unexpected argument '-'")},
    {{""}, Action::kError, "", hinted("unexpected argument ''")},
    {{"--replay", "a", "b"}, Action::kError, "", hinted("unexpected argument 'b'")},
};

TEST(CommandLineTest, EveryArgumentListGivesItsAction) {
  for (const Case& c : kCases) {
    std::string shown;
    for (std::string_view argument : c.arguments) shown += " [" + std::string(argument) + "]";
    SCOPED_TRACE("nerok" + shown);
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.replayFile, c.replayFile);
    EXPECT_EQ(command.error, c.error);
  }
}

TEST(CommandLineTest, UsageNamesEveryOptionAndSetting) {
  const std::string usage = usageText();
  for (const char* name : {"-h, --help", "-V, --version", "--replay FILE", "--resume", ".recovery",
                           "NEROK_SEED", "NEROK_PAUSE_SCALE", "NEROK_SAVE", "NEROK_RECORD",
                           "NO_COLOR", "LANGUAGE", "LC_MESSAGES", "save.txt"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(usage.back(), '\n');
  EXPECT_TRUE(
      usage.ends_with("\n\nNerok is free software under the MIT license; see the LICENSE file.\n"))
      << "the license stands on the last line";
  std::size_t lineStart = 0;
  while (lineStart < usage.size()) {
    const std::size_t lineEnd = usage.find('\n', lineStart);
    EXPECT_LE(lineEnd - lineStart, 79u)
        << "fits a terminal of 80 columns: " << usage.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
  }
}

}  // namespace
}  // namespace nerok
