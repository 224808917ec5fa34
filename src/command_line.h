#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nerok {

// What the program's arguments ask for.
struct CommandLine {
  // kResume: play, continuing the game kept at an interruption.
  enum class Action { kPlay, kResume, kHelp, kVersion, kReplay, kError };
  Action action = Action::kPlay;
  // The recording to play back, for kReplay.
  std::string replayFile;
  // For kError: one line naming the argument that is wrong, with a hint to
  // --help, without the line end.
  std::string error;
};

// The exit status for arguments the program does not understand.
inline constexpr int kExitUsage = 2;

// Reads the arguments after the program's name from left to right. A run
// does one thing: play, continue the kept game, replay a file, show the help
// or show the version, so --resume, --help, --version and --replay each
// stand alone; given twice, or together, they are an error, as is any argument that is no option
// (the game takes none). "--" ends the options: every argument after it is such an argument. The
// first wrong argument from the left is the one the error names.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The text --help prints.
std::string usageText();

// The line --version prints: "nerok <version>".
std::string versionLine();

}  // namespace nerok
