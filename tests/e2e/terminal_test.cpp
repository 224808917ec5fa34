// Runs the real game in a pseudo-terminal (or with pipes) and plays it the
// way a player would: single keys, typed lines, Ctrl-C, Ctrl-Z. Every wait
// has a deadline, so a broken game fails the test instead of hanging it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kTimeout = 5s;

const std::string kStartMenuEnd =
    "Waehle, indem du die entsprechende Taste auf der Tastatur drueckst.";
const std::string kTutorialLine = "Druecke die entsprechenden Tasten auf deiner Tastatur";
const std::string kPressAKey = "Druecke eine Taste um fortzufahren.";
const std::string kLightShade = "\xe2\x96\x91";

enum class Input {
  kTerminal,    // a pseudo-terminal, the game its session leader
  kPipes,       // standard input, output and error are pipes
  kJobControl,  // a pseudo-terminal with a small shell that stops and continues the game
};

struct Launch {
  double pauseScale = 0;
  Input input = Input::kTerminal;
  std::string saveSetting{};  // NEROK_SAVE, unset when empty
  // Further NAME=value settings; one for NEROK_PAUSE_SCALE replaces pauseScale.
  std::vector<std::string> settings{};
  int columns = 80;  // of the pseudo-terminal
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

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Runs in the forked child: exec the game in the folder with a clean
// environment and the signal handling a shell gives a foreground job (the
// test itself may run as a background job that ignores Ctrl-C).
[[noreturn]] void execGame(const std::filesystem::path& folder, char* const* env) {
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) {
    ::signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  char name[] = "nerok";
  char* argv[] = {name, nullptr};
  ::execve(NEROK_BINARY, argv, env);
  ::_exit(127);
}

// The job-control shell: the game runs in a process group of its own in
// front of the terminal, as a shell starts a job, so that Ctrl-Z really
// stops it. The shell reports each stop and continues the game when told.
[[noreturn]] void runShell(char* const* env, const std::filesystem::path& folder, int report,
                           int control) {
  ::signal(SIGTTOU, SIG_IGN);
  pid_t game = ::fork();
  if (game == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    execGame(folder, env);
  }
  ::setpgid(game, game);
  ::tcsetpgrp(STDIN_FILENO, game);
  if (::write(report, &game, sizeof game) != sizeof game) ::_exit(125);
  for (;;) {
    int status = 0;
    if (::waitpid(game, &status, WUNTRACED) < 0) ::_exit(124);
    if (WIFSTOPPED(status)) {
      char c = 's';
      if (::write(report, &c, 1) != 1 || ::read(control, &c, 1) != 1) {
        ::kill(game, SIGKILL);
        ::_exit(123);
      }
      ::tcsetpgrp(STDIN_FILENO, game);
      ::kill(game, SIGCONT);
      continue;
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
}

GameRun::GameRun(Launch launch) {
  char pattern[] = "/tmp/nerok-e2e-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
  folder_ = pattern;

  std::vector<std::string> envText = {
      "TERM=xterm-256color",
      "LANG=C.UTF-8",
      "LC_ALL=C.UTF-8",
      "PATH=/usr/bin:/bin",
      "NEROK_PAUSE_SCALE=" + std::to_string(launch.pauseScale),
  };
  if (!launch.saveSetting.empty()) envText.push_back("NEROK_SAVE=" + launch.saveSetting);
  for (const std::string& setting : launch.settings) {
    const std::string name = setting.substr(0, setting.find('=') + 1);
    std::erase_if(envText, [&](const std::string& entry) { return entry.starts_with(name); });
    envText.push_back(setting);
  }
  std::vector<char*> env;
  for (std::string& entry : envText) env.push_back(entry.data());
  env.push_back(nullptr);

  if (launch.input == Input::kPipes) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
      throw std::runtime_error("no pipes");
    }
    childPid_ = ::fork();
    if (childPid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      execGame(folder_, env.data());
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    inputFd_ = in[1];
    outputFd_ = out[0];
    errorFd_ = err[0];
    gamePid_ = childPid_;
    return;
  }

  int master = -1;
  int slave = -1;
  winsize size{24, static_cast<unsigned short>(launch.columns), 0, 0};
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  ::tcgetattr(slave, &before_);
  int report[2] = {-1, -1};
  int control[2] = {-1, -1};
  if (launch.input == Input::kJobControl &&
      (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(control, O_CLOEXEC) != 0)) {
    throw std::runtime_error("no pipes");
  }
  childPid_ = ::fork();
  if (childPid_ == 0) {
    ::close(master);
    if (::login_tty(slave) != 0) ::_exit(122);
    if (launch.input == Input::kJobControl) runShell(env.data(), folder_, report[1], control[0]);
    execGame(folder_, env.data());
  }
  ::close(slave);
  terminalFd_ = inputFd_ = outputFd_ = master;
  gamePid_ = childPid_;
  if (launch.input == Input::kJobControl) {
    ::close(report[1]);
    ::close(control[0]);
    reportFd_ = report[0];
    controlFd_ = control[1];
    pollfd p{reportFd_, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1 ||
        ::read(reportFd_, &gamePid_, sizeof gamePid_) != sizeof gamePid_) {
      throw std::runtime_error("the shell did not start the game");
    }
  }
}

GameRun::~GameRun() {
  if (!status_) {
    if (gamePid_ != childPid_) ::kill(gamePid_, SIGKILL);
    ::kill(childPid_, SIGKILL);
    ::waitpid(childPid_, nullptr, 0);
  }
  if (terminalFd_ < 0) {
    closeFd(inputFd_);
    closeFd(outputFd_);
  }
  closeFd(terminalFd_);
  closeFd(errorFd_);
  closeFd(reportFd_);
  closeFd(controlFd_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void GameRun::readSome(Clock::time_point deadline) {
  std::vector<pollfd> fds;
  if (outputFd_ >= 0) fds.push_back({outputFd_, POLLIN, 0});
  if (errorFd_ >= 0) fds.push_back({errorFd_, POLLIN, 0});
  const auto left = std::max<std::int64_t>(
      0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count());
  if (fds.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::int64_t>(left, 10)));
    return;
  }
  if (::poll(fds.data(), fds.size(), static_cast<int>(left)) <= 0) return;
  for (const pollfd& p : fds) {
    if (p.revents == 0) continue;
    char buffer[4096];
    ssize_t n = ::read(p.fd, buffer, sizeof buffer);
    if (n > 0) {
      (p.fd == errorFd_ ? errors_ : output_).append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      // The other end is closed (a pseudo-terminal reports EIO then).
      if (p.fd == errorFd_) {
        closeFd(errorFd_);
      } else if (terminalFd_ >= 0) {
        outputFd_ = -1;  // the master stays open for its modes
      } else {
        closeFd(outputFd_);
      }
    }
  }
}

bool GameRun::waitFor(std::string_view text, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (auto at = output_.find(text, seen_); at != std::string::npos) {
      seen_ = at + text.size();
      return true;
    }
    if (Clock::now() >= deadline) return false;
    readSome(deadline);
  }
}

bool GameRun::waitUntilReading(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  const std::string path = "/proc/" + std::to_string(gamePid_) + "/syscall";
  while (Clock::now() < deadline) {
    std::ifstream file(path);
    if (!file.is_open()) {
      // No view into the process: give it time to get there.
      readSome(Clock::now() + 100ms);
      return true;
    }
    long number = -1;
    if (file >> number) {
#ifdef SYS_poll
      if (number == SYS_poll) return true;
#endif
      if (number == SYS_ppoll) return true;
    }
    readSome(Clock::now() + 2ms);
  }
  return false;
}

void GameRun::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(inputFd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ASSERT_GT(n, 0) << "the game does not take input";
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void GameRun::closeInput() { closeFd(inputFd_); }

std::optional<int> GameRun::waitExit(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!status_) {
    int status = 0;
    if (::waitpid(childPid_, &status, WNOHANG) == childPid_) {
      status_ = status;
    } else if (Clock::now() >= deadline) {
      return std::nullopt;
    } else {
      readSome(Clock::now() + 5ms);  // keep the output flowing
    }
  }
  // Whatever the game wrote last.
  while (outputFd_ >= 0 || errorFd_ >= 0) {
    const std::size_t before = output_.size() + errors_.size();
    readSome(Clock::now() + 50ms);
    if (output_.size() + errors_.size() == before) break;
  }
  return status_;
}

bool GameRun::waitStopped(Clock::duration timeout) {
  pollfd p{reportFd_, POLLIN, 0};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  char c = 0;
  return ::poll(&p, 1, static_cast<int>(ms)) == 1 && ::read(reportFd_, &c, 1) == 1 && c == 's';
}

void GameRun::continueGame() {
  char c = 'c';
  ASSERT_EQ(::write(controlFd_, &c, 1), 1);
}

void GameRun::resize(int columns) {
  winsize size{24, static_cast<unsigned short>(columns), 0, 0};
  ASSERT_EQ(::ioctl(terminalFd_, TIOCSWINSZ, &size), 0);
}

termios GameRun::modes() const {
  termios t{};
  // On Linux the master reports the modes of its terminal.
  EXPECT_EQ(::tcgetattr(terminalFd_, &t), 0);
  return t;
}

bool isRaw(const termios& t) {
  return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO) && (t.c_lflag & ISIG) && t.c_cc[VMIN] == 1 &&
         t.c_cc[VTIME] == 0;
}

// Modes change asynchronously to what the test sees; polls for a while.
bool becomesRaw(const GameRun& game, bool raw) {
  const auto deadline = Clock::now() + kTimeout;
  while (Clock::now() < deadline) {
    if (isRaw(game.modes()) == raw) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

void expectModesRestored(const GameRun& game) {
  const termios after = game.modes();
  const termios& before = game.modesBefore();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
}

// The output as the screen shows its text: without colour codes and other
// control sequences, and with line ends as "\n".
std::string plainText(std::string_view output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
      i += 2;
      while (i < output.size() && (output[i] < 0x40 || output[i] > 0x7e)) ++i;
    } else if (output[i] != '\r') {
      text += output[i];
    }
  }
  return text;
}

std::int64_t msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The first place in the output where a character stands on the terminal's
// own background instead of one the game chose, or where a line ends with a
// background still on (it would fill the rest of the line), shown with what
// comes before it; empty when there is none. Follows the colour codes
// (ESC [ ... m) the output sends.
std::string backgroundFault(std::string_view output) {
  bool background = false;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const char c = output[i];
    if (c == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7e)) ++end;
      if (end < output.size() && output[end] == 'm') {
        std::string_view params = output.substr(i + 2, end - i - 2);
        if (params.empty()) background = false;
        while (!params.empty()) {
          const std::size_t semicolon = params.find(';');
          const int code = std::atoi(std::string(params.substr(0, semicolon)).c_str());
          if (code == 0 || code == 49) background = false;
          if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) background = true;
          if (semicolon == std::string_view::npos) break;
          params.remove_prefix(semicolon + 1);
        }
      }
      i = end;
      continue;
    }
    const bool lineEnd = c == '\n';
    const bool visible = static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    if ((lineEnd && background) || (visible && !background)) {
      const std::size_t from = i < 40 ? 0 : i - 40;
      return (lineEnd ? "line end on a background: " : "no background: ") +
             std::string(output.substr(from, i + 1 - from));
    }
  }
  return {};
}

TEST(Terminal, MenusTakeSingleKeysAndTheBannerIsBrightWhiteOnBlue) {
  GameRun game({});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  EXPECT_TRUE(isRaw(game.modes())) << "no line buffering, no echo, signals kept";
  EXPECT_FALSE(isRaw(game.modesBefore()));

  EXPECT_NE(game.output().find("\x1b[94;40mWILLKOMMEN"), std::string::npos) << "light blue";
  EXPECT_NE(game.output().find("\x1b[97;44m" + std::string(74, '>')), std::string::npos);
  EXPECT_NE(game.output().find(std::string(74, '>') + "\x1b[49m\r\n"), std::string::npos)
      << "the blue ends with each line of the banner";

  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");  // no Enter
  ASSERT_TRUE(game.waitFor(kTutorialLine));
  ASSERT_TRUE(game.waitFor(kPressAKey));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("x");
  ASSERT_TRUE(game.waitFor(kStartMenuEnd)) << "back in the start menu after one key";
  EXPECT_EQ(game.output().find('x'), std::string::npos) << "keys are not echoed";
}

TEST(Terminal, TheLanguageSettingsChooseTheStartMenusLanguage) {
  const std::string english = "Choose by pressing the matching key on your keyboard.";
  struct Case {
    std::vector<std::string> settings;  // beside LANG=C.UTF-8 and LC_ALL=C.UTF-8
    bool inEnglish;
  };
  const Case cases[] = {
      {{"LANGUAGE=en"}, true},
      {{"LANG=en_GB.UTF-8", "LC_ALL="}, true},
      {{"LANG=de_DE.UTF-8", "LC_ALL="}, false},
      {{"LC_ALL=C", "LANG=C"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::string settings;
    for (const std::string& s : c.settings) settings += s + " ";
    GameRun game({.settings = c.settings});
    ASSERT_TRUE(game.waitFor(c.inEnglish ? english : kStartMenuEnd)) << settings << game.output();
    EXPECT_EQ(game.output().find(c.inEnglish ? kStartMenuEnd : english), std::string::npos)
        << settings;
    // The title banner is the same in both languages.
    EXPECT_NE(game.output().find(">----NN-----NN-----EEEEEEEE-----RRRRRRR"), std::string::npos)
        << settings;
    EXPECT_EQ(game.output().find("nerok:"), std::string::npos) << settings << game.output();
    game.signalGame(SIGTERM);
    ASSERT_TRUE(game.waitExit()) << settings;
  }
}

TEST(Terminal, TheEndOfTheInputIsNamedInEnglishToo) {
  GameRun game({.input = Input::kPipes, .settings = {"LANGUAGE=en"}});
  ASSERT_TRUE(game.waitFor("Choose by pressing the matching key on your keyboard."));
  ASSERT_TRUE(game.waitUntilReading());
  game.closeInput();
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_EQ(game.errors(), "nerok: Input ended; the game was not saved.\n");
}

TEST(Terminal, SignalsEndTheGameAndGiveTheTerminalBack) {
  struct Case {
    const char* what;
    int signal;
    bool fromKeyboard;  // Ctrl-C typed on the terminal
  };
  const std::vector<Case> cases = {
      {"Ctrl-C", SIGINT, true},
      {"SIGTERM", SIGTERM, false},
      {"SIGHUP", SIGHUP, false},
  };
  for (const Case& c : cases) {
    GameRun game({});
    ASSERT_TRUE(game.waitFor(kStartMenuEnd)) << c.what;
    ASSERT_TRUE(game.waitUntilReading()) << c.what;
    if (c.fromKeyboard) {
      game.send("\x03");
    } else {
      game.signalGame(c.signal);
    }
    std::optional<int> status = game.waitExit();
    ASSERT_TRUE(status) << c.what;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal)
        << c.what << ": ends by the signal, status " << *status;
    expectModesRestored(game);
    EXPECT_TRUE(endsWith(game.output(), "\x1b[0m")) << c.what << ": colours reset";
  }
}

TEST(Terminal, AKeyDuringAPauseCutsItShortAndTheNextMenuDiscardsIt) {
  // Pauses at a quarter of their length: the 1000 ms pauses of the intro
  // take 250 ms.
  GameRun game({.pauseScale = 0.25});
  ASSERT_TRUE(game.waitFor("WILLKOMMEN"));
  const auto pressed = Clock::now();
  game.send("t");
  ASSERT_TRUE(game.waitFor("ZU"));
  EXPECT_LT(msSince(pressed), 150) << "the pause after WILLKOMMEN ended early";
  ASSERT_TRUE(game.waitFor(std::string(74, '>')));
  EXPECT_GE(msSince(pressed), 240) << "the pause after ZU ran out: the key was noticed already";

  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  // The 't' still waited in the key buffer; the menu dropped it.
  EXPECT_FALSE(game.waitFor(kTutorialLine, 300ms));
  game.send("t");
  EXPECT_TRUE(game.waitFor(kTutorialLine));
}

TEST(Terminal, NewGameWithLineEditingThenQuit) {
  GameRun game({.pauseScale = 0.25});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("1");
  ASSERT_TRUE(game.waitFor("Bestaetigt."));
  // Typed during the pause before "Du startest alleine."; it cuts that pause
  // short, and the 400 ms pause (100 ms here) before the prompt still runs.
  const auto typed = Clock::now();
  game.send("H");
  ASSERT_TRUE(game.waitFor("Du startest alleine."));
  ASSERT_TRUE(game.waitFor("Wie ist dein Name?     Eingabe: "));
  EXPECT_GE(msSince(typed), 80) << "the key came before the prompt";
  ASSERT_TRUE(game.waitFor("H")) << "the early key is the first character";
  game.send("ax\x7fns\r");
  ASSERT_TRUE(game.waitFor("ax\b \bns\x1b[49m\r\n")) << "Backspace erases on screen";

  ASSERT_TRUE(game.waitFor("Du taufst dein Schiff: "));
  game.send("Nerok\r");
  ASSERT_TRUE(game.waitFor("2 - Nein."));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("2");
  ASSERT_TRUE(game.waitFor("Du sitzt alleine in deinem Jaeger, Hans."));
  ASSERT_TRUE(game.waitFor("Du nennst ihn "));
  game.send("Foo");
  ASSERT_TRUE(game.waitFor("Foo"));
  game.send("\x1b");  // alone: an Escape, not the start of a sequence
  ASSERT_TRUE(game.waitFor("\b \b\b \b\b \b")) << "Escape erases the whole line";
  game.send("Kai\r");

  std::string bar;
  for (int i = 0; i < 27; ++i) bar += "\x1b[97;40m" + kLightShade + "\x1b[49m\r\n";
  ASSERT_TRUE(game.waitFor(bar + "\r\n")) << "27 light-shade blocks";
  ASSERT_TRUE(game.waitFor("Turmwaffe: Nein"));
  ASSERT_TRUE(game.waitFor(kPressAKey));
  game.send(" ");
  ASSERT_TRUE(game.waitFor("Kai: Erwarte Befehle.")) << "the officer's name after Escape";
  ASSERT_TRUE(game.waitFor("Waehle deine Handlung."));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("8");
  ASSERT_TRUE(game.waitFor("Moechtest du das Spiel jetzt beenden?"));
  ASSERT_TRUE(game.waitFor("2 - Nein."));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("1");
  ASSERT_TRUE(game.waitFor("Du hast das Spiel beendet."));
  // The final pause takes 1000 ms here; a key ends it at its next step.
  const auto pressed = Clock::now();
  game.send("x");
  std::optional<int> status = game.waitExit();
  EXPECT_LT(msSince(pressed), 600);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  expectModesRestored(game);
  EXPECT_TRUE(endsWith(game.output(), "\x1b[0m"));
  // Intro, banners, menus, typed lines and erasing, the status display: on
  // a light terminal theme text on the terminal's own background could be
  // white on white.
  EXPECT_EQ(backgroundFault(game.output()), "");
}

TEST(Terminal, CtrlZStopsTheGameWithTheTerminalGivenBackAndFgResumesIt) {
  GameRun game({.input = Input::kJobControl});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(becomesRaw(game, true));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("\x1a");
  ASSERT_TRUE(game.waitStopped());
  EXPECT_TRUE(becomesRaw(game, false)) << "the shell gets its modes back";
  ASSERT_TRUE(game.waitFor("\x1b[0m")) << "and its colours";
  const std::size_t reset = game.seen();

  game.continueGame();
  EXPECT_TRUE(becomesRaw(game, true)) << "raw again after fg";
  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");
  ASSERT_TRUE(game.waitFor(kTutorialLine));
  const std::size_t colourAgain = game.output().find("\x1b[97;40m", reset);
  EXPECT_LT(colourAgain, game.output().find(kTutorialLine, reset))
      << "the colour is sent again after the stop";

  game.send("\x03");
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGINT) << *status;
  expectModesRestored(game);
}

TEST(Terminal, FgShowsTheLineBeingTypedAgain) {
  GameRun game({.input = Input::kJobControl});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("1");
  const std::string prompt = "Wie ist dein Name?     Eingabe: ";
  ASSERT_TRUE(game.waitFor(prompt));
  game.send("Ha");
  ASSERT_TRUE(game.waitFor("Ha"));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("\x1a");
  ASSERT_TRUE(game.waitStopped());
  ASSERT_TRUE(game.waitFor("\x1b[0m"));

  game.continueGame();
  ASSERT_TRUE(game.waitFor(prompt + "Ha")) << "the prompt and the typed letters once more";
  ASSERT_TRUE(game.waitUntilReading());
  game.send("ns\r");
  ASSERT_TRUE(game.waitFor("ns\x1b[49m\r\n"));
  ASSERT_TRUE(game.waitFor("Du taufst dein Schiff: "));
  // Shown once, and once more after the stop: the keys typed after it do
  // not bring the line back again.
  std::size_t prompts = 0;
  for (std::size_t at = 0; (at = game.output().find(prompt, at)) != std::string::npos; ++at)
    ++prompts;
  EXPECT_EQ(prompts, 2u);
}

TEST(Terminal, CtrlZWithoutAShellThatStopsJobsLeavesTheGameRunning) {
  // A session leader's stop signal is discarded by the kernel; the game must
  // take the terminal back at once rather than play on in cooked mode.
  GameRun game({});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("\x1a");
  ASSERT_TRUE(game.waitFor("\x1b[0m"));
  EXPECT_TRUE(becomesRaw(game, true));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");
  EXPECT_TRUE(game.waitFor(kTutorialLine));
}

TEST(Terminal, PipedInputIsReadAsItComesAndItsEndEndsTheGame) {
  GameRun game({.input = Input::kPipes});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("t");
  ASSERT_TRUE(game.waitFor(kTutorialLine));
  ASSERT_TRUE(game.waitFor(kPressAKey));
  ASSERT_TRUE(game.waitUntilReading());
  game.send("x");
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());

  const auto closed = Clock::now();
  game.closeInput();
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_LT(msSince(closed), 500) << "ends promptly at the end of input";
  EXPECT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_FALSE(game.errors().empty());
  EXPECT_TRUE(endsWith(game.errors(), "\n")) << game.errors();
  EXPECT_EQ(game.output().find('\x1b'), std::string::npos) << "no colour codes into a pipe";
  EXPECT_NE(game.output().find("\n"), std::string::npos);
}

// A setting that holds no value of its kind is named in one line on
// standard error, and the game starts as if it were not set.
TEST(Terminal, AWrongSeedIsNamedOnceAndTheGameStartsAnyway) {
  GameRun game({.input = Input::kPipes, .settings = {"NEROK_SEED=18446744073709551616"}});
  ASSERT_TRUE(game.waitFor(kStartMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
  game.closeInput();
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  EXPECT_EQ(game.errors(),
            "nerok: NEROK_SEED='18446744073709551616' is not a whole number from 0 to "
            "18446744073709551615; using a seed from the clock instead\n"
            "nerok: Eingabe beendet, Spiel nicht gespeichert.\n");
}

TEST(Terminal, AWrongPauseScaleIsNamedOnceAndThePausesKeepTheirLength) {
  GameRun game({.input = Input::kPipes, .settings = {"NEROK_PAUSE_SCALE=1.5x"}});
  ASSERT_TRUE(game.waitFor("WILLKOMMEN"));
  // The pause after it lasts 1000 ms at the normal pace; without waiting,
  // ZU would follow at once.
  EXPECT_FALSE(game.waitFor("ZU", 300ms)) << "the pause after WILLKOMMEN runs";
  game.send("t");
  ASSERT_TRUE(game.waitFor("ZU")) << "a key cuts the pause short";
  // The rest of the intro would take seconds at this pace.
  game.signalGame(SIGTERM);
  std::optional<int> status = game.waitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  EXPECT_EQ(game.errors(),
            "nerok: NEROK_PAUSE_SCALE='1.5x' is not a number from 0 to 1000; using the normal "
            "pace instead\n");
}

TEST(Terminal, NerokSaveTakesTheSaveFileOutOfTheWorkingDirectory) {
  char pattern[] = "/tmp/nerok-e2e-save-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path saves = pattern;
  const std::filesystem::path target = saves / "stand.sav";
  {
    GameRun game({.input = Input::kPipes, .saveSetting = target.string()});
    ASSERT_TRUE(game.waitFor(kStartMenuEnd));
    ASSERT_TRUE(game.waitUntilReading());
    game.send("1");
    ASSERT_TRUE(game.waitFor("Wie ist dein Name?     Eingabe: "));
    game.send("Hans\r");
    ASSERT_TRUE(game.waitFor("Du taufst dein Schiff: "));
    game.send("Nerok\r");
    ASSERT_TRUE(game.waitFor("2 - Nein."));
    ASSERT_TRUE(game.waitUntilReading());
    game.send("2");
    ASSERT_TRUE(game.waitFor("Du nennst ihn "));
    game.send("Kai\r");
    ASSERT_TRUE(game.waitFor(kPressAKey));
    ASSERT_TRUE(game.waitUntilReading());
    game.send(" ");
    ASSERT_TRUE(game.waitFor("Waehle deine Handlung."));
    ASSERT_TRUE(game.waitUntilReading());
    game.send("9");
    ASSERT_TRUE(game.waitFor("Spiel wurde gespeichert."));
    ASSERT_TRUE(game.waitFor("2 - Nein."));
    ASSERT_TRUE(game.waitUntilReading());
    game.send("1");
    std::optional<int> status = game.waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_FALSE(std::filesystem::exists(game.folder() / "save.txt"));
  }
  std::ifstream saved(target, std::ios::binary);
  std::string contents((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(contents.find("\"Hans\"\r\n"), std::string::npos) << contents;
  EXPECT_EQ(std::count(contents.begin(), contents.end(), '\n'), 49);
  std::filesystem::remove_all(saves);
}

TEST(Terminal, LinesBreakAtABlankToTheWidthOfTheTerminalAsItChanges) {
  struct Case {
    const char* what;
    Input input;
    int resizeTo;  // 0: not resized
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"a pipe: no width, no wrap", Input::kPipes, 0,
       "Sollte das Spiel einmal nicht sofort reagieren, dann druecke so oft bis das Spiel es "
       "tut.\n"},
      {"80 columns", Input::kTerminal, 0,
       "Sollte das Spiel einmal nicht sofort reagieren, dann druecke so oft bis das \n"
       "Spiel es tut.\n"},
      {"narrowed to 40 columns while the game waits", Input::kTerminal, 40,
       "Sollte das Spiel einmal nicht sofort \n"
       "reagieren, dann druecke so oft bis das \n"
       "Spiel es tut.\n"},
  };
  for (const Case& c : cases) {
    GameRun game({.input = c.input});
    ASSERT_TRUE(game.waitFor(kStartMenuEnd)) << c.what;
    ASSERT_TRUE(game.waitUntilReading()) << c.what;
    if (c.resizeTo > 0) game.resize(c.resizeTo);
    game.send("t");
    ASSERT_TRUE(game.waitFor(kPressAKey)) << c.what;
    EXPECT_NE(plainText(game.output()).find(c.shown), std::string::npos)
        << c.what << ":\n"
        << plainText(game.output());
  }
}

// The bytes follow the locale's character set; a locale that is not
// installed still names it. Without one the terminal may show nothing
// beyond ASCII: the game's umlauts, a typed one included, and its shade
// blocks then get stand-ins.
TEST(Terminal, TheLocalesCharacterSetDecidesWhatTheGameSends) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    std::string typed;  // a name with an umlaut and a Backspace
    std::string echo;
    std::string name;
    std::string shade;
    bool asciiOnly;
  };
  const std::vector<Case> cases = {
      {"the C locale: ASCII",
       {"LC_ALL=C", "LANG=C"},
       "H\xc3\xa4x\x7fns\r",
       "Haex\b \bns",
       "Haens",
       "#",
       true},
      {"a UTF-8 locale that is not installed",
       {"LC_ALL=", "LANG=xx_XX.UTF-8"},
       "H\xc3\xa4x\x7fns\r",
       "H\xc3\xa4x\b \bns",
       "H\xc3\xa4ns",
       kLightShade,
       false},
      {"a Latin-1 locale that is not installed",
       {"LC_ALL=", "LANG=xx_XX.ISO-8859-1"},
       "H\xe4x\x7fns\r",
       "H\xe4x\b \bns",
       "H\xe4ns",
       "#",
       false},
  };
  for (const Case& c : cases) {
    GameRun game({.settings = c.settings});
    ASSERT_TRUE(game.waitFor(kStartMenuEnd)) << c.what;
    ASSERT_TRUE(game.waitUntilReading()) << c.what;
    game.send("1");
    ASSERT_TRUE(game.waitFor("Wie ist dein Name?     Eingabe: ")) << c.what;
    game.send(c.typed);
    ASSERT_TRUE(game.waitFor(c.echo)) << c.what;
    ASSERT_TRUE(game.waitFor("Du taufst dein Schiff: ")) << c.what;
    game.send("Nerok\r");
    ASSERT_TRUE(game.waitFor("2 - Nein.")) << c.what;
    ASSERT_TRUE(game.waitUntilReading()) << c.what;
    game.send("2");
    ASSERT_TRUE(game.waitFor("Du sitzt alleine in deinem Jaeger, " + c.name + ".")) << c.what;
    ASSERT_TRUE(game.waitFor("Du nennst ihn ")) << c.what;
    game.send("Kai\r");
    ASSERT_TRUE(game.waitFor(kPressAKey)) << c.what;
    std::string bar;
    for (int i = 0; i < 27; ++i) bar += c.shade + "\n";
    EXPECT_NE(plainText(game.output()).find(bar), std::string::npos) << c.what;
    if (c.asciiOnly) {
      const std::string& output = game.output();
      const auto beyond = std::find_if(output.begin(), output.end(), [](char b) {
        return static_cast<unsigned char>(b) >= 0x80;
      });
      EXPECT_EQ(beyond, output.end()) << c.what << ":\n" << plainText(output);
    }
    game.signalGame(SIGTERM);
    ASSERT_TRUE(game.waitExit()) << c.what;
  }
}

}  // namespace
