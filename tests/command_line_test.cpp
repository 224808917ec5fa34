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

const Case kCases[] = {
    {{}, Action::kPlay, "", ""},
    {{"--help"}, Action::kHelp, "", ""},
    {{"-h"}, Action::kHelp, "", ""},
    {{"--version"}, Action::kVersion, "", ""},
    {{"-V"}, Action::kVersion, "", ""},
    // The first of --help and --version wins; what follows is not read.
    {{"-V", "--help"}, Action::kVersion, "", ""},
    {{"--help", "--nonsense"}, Action::kHelp, "", ""},
    {{"--replay", "spiel.rec"}, Action::kReplay, "spiel.rec", ""},
    {{"--replay=spiel.rec"}, Action::kReplay, "spiel.rec", ""},
    {{"--replay", "--help"}, Action::kReplay, "--help", ""},  // a file may be named so
    {{"--replay", "a", "-h"}, Action::kHelp, "", ""},
    {{"--replay"}, Action::kError, "", "nerok: option '--replay' needs a file; try 'nerok --help'"},
    {{"--replay="},
     Action::kError,
     "",
     "nerok: option '--replay' needs a file; try 'nerok --help'"},
    {{"--replay", ""},
     Action::kError,
     "",
     "nerok: option '--replay' needs a file; try 'nerok --help'"},
    {{"--replay", "a", "--replay", "b"},
     Action::kError,
     "",
     "nerok: option '--replay' given more than once; try 'nerok --help'"},
    {{"--replayx"}, Action::kError, "", "nerok: unknown option '--replayx'; try 'nerok --help'"},
    {{"--nonsense", "--help"},
     Action::kError,
     "",
     "nerok: unknown option '--nonsense'; try 'nerok --help'"},
    {{"-v"}, Action::kError, "", "nerok: unknown option '-v'; try 'nerok --help'"},
    {{"-hV"}, Action::kError, "", "nerok: unknown option '-hV'; try 'nerok --help'"},
    {{"--Help"}, Action::kError, "", "nerok: unknown option '--Help'; try 'nerok --help'"},
    {{"--"}, Action::kError, "", "nerok: unknown option '--'; try 'nerok --help'"},
    {{"help"}, Action::kError, "", "nerok: unexpected argument 'help'; try 'nerok --help'"},
    {{"-"}, Action::kError, "", "nerok: unexpected argument '-'; try 'nerok --help'"},
    {{""}, Action::kError, "", "nerok: unexpected argument ''; try 'nerok --help'"},
    {{"--replay", "a", "b"},
     Action::kError,
     "",
     "nerok: unexpected argument 'b'; try 'nerok --help'"},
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
  for (const char* name :
       {"-h, --help", "-V, --version", "--replay FILE", "NEROK_SEED", "NEROK_PAUSE_SCALE",
        "NEROK_SAVE", "NEROK_RECORD", "NO_COLOR", "save.txt"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(usage.back(), '\n');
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
