#pragma once

// Runs the real game in a pseudo-terminal (or with pipes) and plays it the
// way a player would: single keys, typed lines, Ctrl-C, Ctrl-Z. Every wait
// has a deadline, so a broken game fails the test instead of hanging it.

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nerok_e2e {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = std::chrono::seconds(5);

inline const std::string kStartMenuEnd =
    "Waehle, indem du die entsprechende Taste auf der Tastatur drueckst.";
inline const std::string kTutorialLine = "Druecke die entsprechenden Tasten auf deiner Tastatur";
inline const std::string kPressAKey = "Druecke eine Taste um fortzufahren.";
inline const std::string kCommandMenuEnd = "Waehle deine Handlung.";
inline const std::string kLightShade = "\xe2\x96\x91";
// Said on standard error while a kept game waits for --resume.
inline const std::string kKeptNotice =
    "nerok: Ein unterbrochenes Spiel ist aufbewahrt; \"nerok --resume\" setzt es fort.";

enum class Input {
  kTerminal,    // a pseudo-terminal, the game its session leader
  kPipes,       // standard input, output and error are pipes
  kJobControl,  // a pseudo-terminal with a small shell that stops and continues the game
  // A pseudo-terminal with an interactive bash, in which the game is started
  // by a typed command line, as a player starts it.
  kInteractiveShell,
};

struct Launch {
  double pauseScale = 0;
  Input input = Input::kTerminal;
  std::string saveSetting{};  // NEROK_SAVE, unset when empty
  // Further NAME=value settings; one for NEROK_PAUSE_SCALE replaces pauseScale.
  std::vector<std::string> settings{};
  int columns = 80;                      // of the pseudo-terminal
  std::vector<std::string> arguments{};  // after the program's name
  // Run as the user nobody when the tests run as root, for whom no folder
  // is read-only; the game's folder is then open to everyone.
  bool unprivileged = false;
};

// One run of the game binary.
class GameRun {
 public:
  explicit GameRun(Launch launch);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Waits until text appears in the output after what earlier waits found.
  bool waitFor(std::string_view text, Clock::duration timeout = kTimeout);
  // Waits until the game blocks waiting for input (after a menu has been
  // printed, the game still has to start reading before it sees a key).
  bool waitUntilReading(Clock::duration timeout = kTimeout);
  void send(std::string_view bytes);
  void closeInput();
  // The wait status once the game has ended, or nothing on timeout.
  std::optional<int> waitExit(Clock::duration timeout = kTimeout);
  // The job-control shell reports that the game has stopped.
  bool waitStopped(Clock::duration timeout = kTimeout);
  void continueGame();

  void signalGame(int sig) { ::kill(gamePid_, sig); }
  // Waits until the game is blocked in a write (to a halted terminal).
  bool waitUntilWriting(Clock::duration timeout = kTimeout);
  // To every process of the game's process group, as a terminal's hang-up
  // or a shutdown sends it.
  void signalGroup(int sig) { ::kill(-::getpgid(gamePid_), sig); }
  // Closes the pseudo-terminal's master side: the window is closed, the
  // connection dropped.
  void closeTerminal();
  // The pseudo-terminal's own side, opened anew (for flow control).
  int openTerminalSide() const;
  // Waits until the game's process has ended, also when it is not the
  // test's own child (under a shell).
  bool waitGameGone(Clock::duration timeout = kTimeout);
  // Gives the pseudo-terminal another width; the kernel tells the game.
  void resize(int columns);
  termios modes() const;
  const termios& modesBefore() const { return before_; }
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  // Where the next waitFor starts looking.
  std::size_t seen() const { return seen_; }
  // The working directory the game was started in.
  const std::filesystem::path& folder() const { return folder_; }

 private:
  // Reads what arrives until the deadline or until something was read.
  void readSome(Clock::time_point deadline);

  std::filesystem::path folder_;
  pid_t childPid_ = -1;
  pid_t gamePid_ = -1;
  int inputFd_ = -1;
  int outputFd_ = -1;
  int errorFd_ = -1;
  int terminalFd_ = -1;
  int reportFd_ = -1;   // from the job-control shell
  int controlFd_ = -1;  // to the job-control shell
  termios before_{};
  std::string output_;
  std::string errors_;
  std::size_t seen_ = 0;
  std::optional<int> status_;
};

bool isRaw(const termios& t);
// Modes change asynchronously to what the test sees; polls for a while.
bool becomesRaw(const GameRun& game, bool raw);
void expectModesRestored(const GameRun& game);
// From the start menu through a new game (captain Hans, ship Nerok, officer
// Kai) to the command menu, until the game reads its key. Fails the test
// with a fatal failure when a step does not come.
void playNewGameToCommandMenu(GameRun& game);
// The output as the screen shows its text: without colour codes and other
// control sequences, and with line ends as "\n".
std::string plainText(std::string_view output);
std::int64_t msSince(Clock::time_point start);
bool endsWith(std::string_view text, std::string_view end);
// The whole file, or "" when there is none.
std::string contentsOf(const std::filesystem::path& path);
// A save file's contents with one line (counted from 1) replaced, or
// removed when text is nullptr.
std::string withLine(const std::string& contents, int number, const char* text);
// The first place in the output where a character stands on the terminal's
// own background instead of one the game chose, or where a line ends with a
// background still on (it would fill the rest of the line), shown with what
// comes before it; empty when there is none. Follows the colour codes
// (ESC [ ... m) the output sends.
std::string backgroundFault(std::string_view output);

}  // namespace nerok_e2e
