/*
 * Starts the game binary in a fresh temporary folder and gives tests a handle on its input,
 * output, process and terminal. The game can run over plain pipes, on a pseudo-terminal, inside an
 * interactive bash, or under a small job-control shell that reports each stop on a pipe and waits
 * for a byte before continuing the game. readSome is the single place output is gathered: it polls
 * the open descriptors into output_ and errors_. The waits loop on it so the game never blocks on
 * a full pipe. Other waits read /proc to tell whether the game is blocked reading, blocked
 * writing, or gone. Free helpers strip or check ANSI escape sequences and compare terminal modes.
 */
#include "game_run.h"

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

namespace nerok_e2e {
namespace {

using namespace std::chrono_literals;

// Resets the descriptor to -1 so later calls, including the destructor's, skip it.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Runs in the forked child: exec the game in the folder with a clean
// environment and the signal handling a shell gives a foreground job (the
// test itself may run as a background job that ignores Ctrl-C).
[[noreturn]] void execGame(const std::filesystem::path& folder, char* const* env, char* const* argv,
                           bool unprivileged) {
  // Drops to the id named kNobody only when running as root. setgid must come first, since after
  // setuid the process may no longer change its group. Distinct exit codes 121, 126 and 127 tell
  // which step failed.
  constexpr uid_t kNobody = 65534;
  if (unprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    ::_exit(121);
  }
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  // Ignored signals and the signal mask survive execve, so both are reset to what a foreground job
  // normally gets.
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) {
    ::signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(NEROK_BINARY, argv, env);
  ::_exit(127);
}

// The job-control shell: the game runs in a process group of its own in
// front of the terminal, as a shell starts a job, so that Ctrl-Z really
// stops it. The shell reports each stop and continues the game when told.
[[noreturn]] void runShell(char* const* env, char* const* argv, const std::filesystem::path& folder,
                           int report, int control) {
  ::signal(SIGTTOU, SIG_IGN);
  // Both the child and the shell call setpgid and tcsetpgrp, so the game's group owns the terminal
  // whichever runs first. The shell ignores SIGTTOU so that tcsetpgrp from the background does not
  // stop it.
  pid_t game = ::fork();
  if (game == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    execGame(folder, env, argv, false);
  }
  ::setpgid(game, game);
  ::tcsetpgrp(STDIN_FILENO, game);
  // The game's pid is the first message on the report pipe, and the constructor waits for it.
  if (::write(report, &game, sizeof game) != sizeof game) ::_exit(125);
  for (;;) {
    int status = 0;
    // WUNTRACED makes waitpid return on a stop as well as on exit.
    if (::waitpid(game, &status, WUNTRACED) < 0) ::_exit(124);
    if (WIFSTOPPED(status)) {
      // Writes 's' for each stop, then blocks until continueGame writes a byte. The terminal goes
      // back to the game's group before SIGCONT. If either pipe fails, the game is killed.
      char c = 's';
      if (::write(report, &c, 1) != 1 || ::read(control, &c, 1) != 1) {
        ::kill(game, SIGKILL);
        ::_exit(123);
      }
      ::tcsetpgrp(STDIN_FILENO, game);
      ::kill(game, SIGCONT);
      // Exits like a shell would: with the game's exit code, or 128 plus the signal number.
      continue;
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
}

// The game started by the interactive shell: its child running the game's
// binary, once there is one.
pid_t gameUnder(pid_t shell) {
  // This file lists the children of the shell's main thread, whose id equals its pid.
  const std::string path =
      "/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children";
  std::ifstream children(path);
  pid_t child = 0;
  while (children >> child) {
    std::error_code error;
    const auto exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
    // Matching the executable skips a forked bash that has not yet exec'd the game, so callers
    // keep polling until the exec is done.
    if (!error && std::filesystem::equivalent(exe, NEROK_BINARY, error)) return child;
  }
  return 0;
}

// Shell single-quoting: each ' becomes '\'', so "it's" yields 'it'\''s'.
std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

GameRun::GameRun(Launch launch) {
  char pattern[] = "/tmp/nerok-e2e-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
  folder_ = pattern;

  // Defaults for every launch. A setting with the same "NAME=" prefix replaces the default, so
  // "LANG=de_DE.UTF-8" removes "LANG=C.UTF-8".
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
  // These pointers point into envText, argv and the strings above, which must outlive the fork and
  // exec below.
  std::vector<char*> env;
  for (std::string& entry : envText) env.push_back(entry.data());
  env.push_back(nullptr);
  std::string name = "nerok";
  std::vector<char*> argv = {name.data()};
  for (std::string& argument : launch.arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The folder is opened to everyone so the game can still write there after dropping to the
  // unprivileged id.
  if (launch.unprivileged) {
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
  }

  // O_CLOEXEC closes the unused pipe ends at exec, while the dup2 copies on 0, 1 and 2 stay open.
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
      execGame(folder_, env.data(), argv.data(), launch.unprivileged);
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
  // 24 rows, with the requested width the game sees as its column count.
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
  // bash starts without profile or rc files, so the environment stays exactly envText.
  std::string shell = "/bin/bash";
  std::string interactive = "-i";
  std::string noRc = "--norc";
  std::string noProfile = "--noprofile";
  std::vector<char*> shellArgv = {shell.data(), noProfile.data(), noRc.data(), interactive.data(),
                                  nullptr};
  childPid_ = ::fork();
  if (childPid_ == 0) {
    ::close(master);
    // login_tty makes the slave the child's controlling terminal and its stdin, stdout and stderr.
    if (::login_tty(slave) != 0) ::_exit(122);
    if (launch.input == Input::kInteractiveShell) {
      if (::chdir(folder_.c_str()) != 0) ::_exit(126);
      for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) {
        ::signal(sig, SIG_DFL);
      }
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execve(shell.c_str(), shellArgv.data(), env.data());
      ::_exit(127);
    }
    if (launch.input == Input::kJobControl) {
      runShell(env.data(), argv.data(), folder_, report[1], control[0]);
    }
    execGame(folder_, env.data(), argv.data(), launch.unprivileged);
  }
  ::close(slave);
  // On a terminal one master descriptor serves both directions, and only terminalFd_ owns it.
  terminalFd_ = inputFd_ = outputFd_ = master;
  gamePid_ = childPid_;
  if (launch.input == Input::kInteractiveShell) {
    std::string command = quoted(NEROK_BINARY);
    for (const std::string& argument : launch.arguments) command += " " + quoted(argument);
    // Types the command as a user would, with \r as Enter. The loop keeps draining output so
    // bash's echo cannot block, until the game appears under the shell.
    send(command + "\r");
    const auto deadline = Clock::now() + kTimeout;
    while ((gamePid_ = gameUnder(childPid_)) == 0) {
      if (Clock::now() >= deadline) throw std::runtime_error("the shell did not start the game");
      readSome(Clock::now() + 5ms);
    }
  }
  // Closes the parent's copies of the child's pipe ends, then waits up to 5 s for the pid written
  // by runShell.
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
  // status_ is set only once the child has been reaped. Otherwise the game is killed, and when it
  // is a grandchild under a shell it is killed separately.
  if (!status_) {
    if (gamePid_ != childPid_) ::kill(gamePid_, SIGKILL);
    ::kill(childPid_, SIGKILL);
    ::waitpid(childPid_, nullptr, 0);
  }
  // In pipe mode input and output are separate descriptors. On a terminal they alias the master,
  // which is closed once below.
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

// One poll round reads at most 4096 bytes from each ready descriptor, then returns.
void GameRun::readSome(Clock::time_point deadline) {
  std::vector<pollfd> fds;
  if (outputFd_ >= 0) fds.push_back({outputFd_, POLLIN, 0});
  if (errorFd_ >= 0) fds.push_back({errorFd_, POLLIN, 0});
  // Rounding up means a deadline under 1 ms away still waits 1 ms rather than spinning. A past
  // deadline gives 0.
  const auto left = std::max<std::int64_t>(
      0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count());
  if (fds.empty()) {
    // With nothing to poll it sleeps at most 10 ms, so callers' loops still advance toward their
    // deadlines.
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
        // The master stays open so modes() and resize still work after the game closes its side.
        outputFd_ = -1;  // the master stays open for its modes
      } else {
        closeFd(outputFd_);
      }
    }
  }
}

// The search starts at seen_ and moves past each match, so output "ab ab" satisfies waitFor("ab")
// twice and a third wait only on new output.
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
  // The first field of /proc/<pid>/syscall is the number of the system call the task is blocked
  // in. poll or ppoll is taken to mean the game waits for input.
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

// Unlike waitUntilReading, this does not drain output, so a game blocked writing to a full pipe
// stays blocked while it is checked.
bool GameRun::waitUntilWriting(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  const std::string path = "/proc/" + std::to_string(gamePid_) + "/syscall";
  while (Clock::now() < deadline) {
    std::ifstream file(path);
    long number = -1;
    if (file >> number && number == SYS_write) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

void GameRun::send(std::string_view bytes) {
  // Loops over partial writes and retries EINTR. A failed ASSERT returns only from send.
  while (!bytes.empty()) {
    ssize_t n = ::write(inputFd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ASSERT_GT(n, 0) << "the game does not take input";
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void GameRun::closeInput() { closeFd(inputFd_); }

void GameRun::closeTerminal() {
  closeFd(terminalFd_);
  // Both aliased the master just closed.
  inputFd_ = outputFd_ = -1;
}

// O_NOCTTY keeps the test from taking this terminal as its controlling one. The caller owns the
// returned descriptor.
int GameRun::openTerminalSide() const {
  return ::open(::ptsname(terminalFd_), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

bool GameRun::waitGameGone(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  const std::string stat = "/proc/" + std::to_string(gamePid_) + "/stat";
  for (;;) {
    // The game can be reaped only when it is the direct child. Otherwise its shell collects it,
    // and a zombie counts as gone.
    if (gamePid_ == childPid_ && !status_) {
      int status = 0;
      if (::waitpid(childPid_, &status, WNOHANG) == childPid_) status_ = status;
    }
    std::ifstream file(stat);
    std::string pid, name, state;
    // Gone, or a zombie that its shell has not collected yet.
    if (!(file >> pid >> name >> state) || state == "Z") return true;
    if (Clock::now() >= deadline) return false;
    readSome(Clock::now() + 5ms);
  }
}

std::optional<int> GameRun::waitExit(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  // status_ holds the raw wait status, and the loop keeps reading so the game cannot block on
  // output while exiting.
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

// Meaningful only under the job-control shell, whose report pipe carries an 's' per stop.
bool GameRun::waitStopped(Clock::duration timeout) {
  pollfd p{reportFd_, POLLIN, 0};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  char c = 0;
  return ::poll(&p, 1, static_cast<int>(ms)) == 1 && ::read(reportFd_, &c, 1) == 1 && c == 's';
}

void GameRun::continueGame() {
  // Any byte lets runShell continue the game.
  char c = 'c';
  ASSERT_EQ(::write(controlFd_, &c, 1), 1);
}

void GameRun::resize(int columns) {
  winsize size{24, static_cast<unsigned short>(columns), 0, 0};
  // Setting the size on the master changes the window size the game reads from its terminal.
  ASSERT_EQ(::ioctl(terminalFd_, TIOCSWINSZ, &size), 0);
}

termios GameRun::modes() const {
  termios t{};
  // On Linux the master reports the modes of its terminal.
  EXPECT_EQ(::tcgetattr(terminalFd_, &t), 0);
  return t;
}

// Raw here means no line editing or echo, one byte per read with no timer, and signals kept so
// Ctrl-C and Ctrl-Z still act.
bool isRaw(const termios& t) {
  return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO) && (t.c_lflag & ISIG) && t.c_cc[VMIN] == 1 &&
         t.c_cc[VTIME] == 0;
}

// Polls every 5 ms until kTimeout.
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
  // Also demands canonical mode with echo, so a terminal that started raw cannot pass.
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
}

std::string plainText(std::string_view output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    // Skips a CSI sequence: ESC [ and parameter bytes up to the final byte in 0x40..0x7e, which
    // the loop's ++i passes. "\x1b[1;31mHi\r\n" yields "Hi\n".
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

// Before each single-key answer it waits until the game blocks on input, so keys are not read by
// an earlier prompt.
void playNewGameToCommandMenu(GameRun& game) {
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
  ASSERT_TRUE(game.waitFor(kCommandMenuEnd));
  ASSERT_TRUE(game.waitUntilReading());
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Lines end in "\r\n". Line number (counted from 1) is replaced by text, or dropped when text is
// null. withLine("a\r\nb\r\n", 2, "c") gives "a\r\nc\r\n".
std::string withLine(const std::string& contents, int number, const char* text) {
  std::string out;
  std::size_t start = 0;
  for (int line = 1; start < contents.size(); ++line) {
    const std::size_t end = contents.find("\r\n", start) + 2;
    if (line != number) {
      out += contents.substr(start, end - start);
    } else if (text != nullptr) {
      out += std::string(text) + "\r\n";
    }
    start = end;
  }
  return out;
}

// Follows SGR background state through the output. Every visible character must sit on a
// background colour, and every line end must not. "\x1b[44mA\x1b[0m\n" passes.
std::string backgroundFault(std::string_view output) {
  bool background = false;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const char c = output[i];
    if (c == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7e)) ++end;
      if (end < output.size() && output[end] == 'm') {
        std::string_view params = output.substr(i + 2, end - i - 2);
        // "ESC[m" with no parameters is a reset.
        if (params.empty()) background = false;
        while (!params.empty()) {
          const std::size_t semicolon = params.find(';');
          const int code = std::atoi(std::string(params.substr(0, semicolon)).c_str());
          if (code == 0 || code == 49) background = false;
          // Codes 40 to 47 and 100 to 107 set a background; 0 and 49 clear it.
          if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) background = true;
          if (semicolon == std::string_view::npos) break;
          params.remove_prefix(semicolon + 1);
        }
      }
      i = end;
      continue;
    }
    const bool lineEnd = c == '\n';
    // Blanks and any byte of 0x80 or above, such as UTF-8 continuation bytes, count as visible.
    // Controls and DEL do not.
    const bool visible = static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    if ((lineEnd && background) || (visible && !background)) {
      const std::size_t from = i < 40 ? 0 : i - 40;
      return (lineEnd ? "line end on a background: " : "no background: ") +
             std::string(output.substr(from, i + 1 - from));
    }
  }
  return {};
}

}  // namespace nerok_e2e
