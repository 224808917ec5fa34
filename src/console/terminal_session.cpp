#include "console/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

namespace nerok {
namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;
constexpr char kResetColours[] = "\x1b[0m";

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT};
// Asked to end from outside: the program may have a game to keep first.
constexpr int kNotedSignals[] = {SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers use. They may run at any moment, so they read
// only what is set before they are installed, and flags.
termios gSavedModes{};                  // the modes found at start
termios gRawModes{};                    // the modes for the game
struct sigaction gCrashActions[NSIG];   // what crash signals did before
volatile sig_atomic_t gRawWanted = 0;   // the game holds the terminal in raw mode
volatile sig_atomic_t gColours = 0;     // colour codes are being sent
volatile sig_atomic_t gColourLost = 0;  // the terminal was handed back for a while
volatile sig_atomic_t gLineLost = 0;    // the game was stopped and continued
volatile sig_atomic_t gResized = 0;     // the terminal may have another width
volatile sig_atomic_t gEnding = 0;      // SIGTERM or SIGHUP has come, or the terminal went away
volatile sig_atomic_t gInputEnded = 0;  // standard input came to its end
// Outputs (by descriptor) that took nothing while the program was ending:
// later writes to them give up at once instead of waiting again.
constexpr int kWatchedFds = 3;
volatile sig_atomic_t gGivenUp[kWatchedFds] = {0, 0, 0};
// How long a write may wait for an output once the program is ending. A
// shutdown follows SIGTERM with SIGKILL within seconds, so the game must be
// kept well before then, whatever the terminal does.
constexpr int kEndingStallMs = 250;

// The pipe that wakes a game waiting for input, non-blocking at both ends.
int gWakeupRead = -1;
volatile sig_atomic_t gWakeupWrite = -1;

// Gives the terminal back its modes and colours.
void leaveTerminal() {
  if (gRawWanted) ::tcsetattr(kInputFd, TCSANOW, &gSavedModes);
  if (gColours) writeFully(kOutputFd, kResetColours, sizeof kResetColours - 1);
}

// Takes the terminal back after it was handed to the shell. A game sent to
// the background leaves the modes alone until it is in front again.
void enterTerminal() {
  if (gRawWanted && ::tcgetpgrp(kInputFd) == ::getpgrp()) {
    ::tcsetattr(kInputFd, TCSANOW, &gRawModes);
  }
  gColourLost = 1;
}

void setHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
}

void raiseNow(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

// Ctrl-C, kill and hang-up end the process by the signal, as they end any
// terminal program, once the terminal is restored.
void onEndingSignal(int sig) {
  leaveTerminal();
  setHandler(sig, SIG_DFL, 0);
  raiseNow(sig);
}

void onCrash(int sig, siginfo_t* info, void*) {
  leaveTerminal();
  ::sigaction(sig, &gCrashActions[sig], nullptr);
  // A signal that was sent (abort(), kill) is sent again. After a fault the
  // handler returns: the faulting instruction runs again and meets the
  // earlier handling with the true fault address.
  if (info == nullptr || info->si_code <= 0) raiseNow(sig);
}

void wakeUp() {
  // A full pipe already wakes the game; nothing is lost when this fails.
  const char byte = 0;
  if (gWakeupWrite >= 0 && ::write(gWakeupWrite, &byte, 1) < 0) {
  }
}

void onStop(int) {
  const int savedErrno = errno;
  leaveTerminal();
  setHandler(SIGTSTP, SIG_DFL, 0);
  raiseNow(SIGTSTP);
  // Continued here; or the stop was discarded at once, as it is for a
  // process that no job-control shell looks after.
  setHandler(SIGTSTP, onStop, SA_RESTART);
  enterTerminal();
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  // Only a real stop ends in a continue; the shell has written its own lines
  // in between.
  gLineLost = 1;
  gResized = 1;  // as it may have been while the game was stopped
  enterTerminal();
  wakeUp();
  errno = savedErrno;
}

void onResize(int) { gResized = 1; }

// The game sees the flag at its next wait, or at once when it is waiting.
void onNotedSignal(int sig) {
  const int savedErrno = errno;
  if (gEnding == 0) gEnding = sig;
  wakeUp();
  errno = savedErrno;
}

void leaveTerminalAtExit() { leaveTerminal(); }

}  // namespace

namespace {

std::int64_t monotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Once the program is ending, a write never blocks: an output that stopped
// reading (a terminal halted by flow control, a window that no longer
// drains) would otherwise hold the program until it is killed, before the
// game is kept. The descriptor is made non-blocking only for the write, as
// the terminal is shared with the shell.
bool writeWithoutWaiting(int fd, const char* bytes, std::size_t size, int stallMs) {
  const bool watched = fd >= 0 && fd < kWatchedFds;
  if (watched && gGivenUp[fd]) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::int64_t deadline =
      monotonicMs() + (stallMs < kEndingStallMs ? stallMs : kEndingStallMs);
  bool done = true;
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && monotonicMs() < deadline) {
      // A halted terminal still reports room for output; look again soon.
      ::poll(nullptr, 0, 10);
    } else {
      done = false;
      break;
    }
  }
  if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags);
  if (!done && watched) gGivenUp[fd] = 1;
  return done;
}

}  // namespace

bool writeFully(int fd, const char* bytes, std::size_t size, int stallMs) {
  while (size > 0) {
    if (gEnding) return writeWithoutWaiting(fd, bytes, size, stallMs);
    const ssize_t n = ::write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;  // asked to end meanwhile: the next try no longer waits
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, stallMs) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

TerminalSession::TerminalSession(bool colours) {
  inputIsTerminal_ = ::isatty(kInputFd) == 1 && ::tcgetattr(kInputFd, &gSavedModes) == 0;
  if (inputIsTerminal_) {
    gRawModes = gSavedModes;
    gRawModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // Ctrl-S would stop the output until Ctrl-Q, and a player who presses
    // it to save meets a game that seems dead: the game takes no flow
    // control.
    gRawModes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    gRawModes.c_cc[VMIN] = 1;
    gRawModes.c_cc[VTIME] = 0;
  }
  gColours = colours ? 1 : 0;
  gRawWanted = inputIsTerminal_ ? 1 : 0;
  gColourLost = 0;
  gLineLost = 0;
  gResized = 0;
  outputIsTerminal_ = ::isatty(kOutputFd) == 1;

  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(leaveTerminalAtExit) == 0;

  // Installs a handler, unless keepIgnored and the signal is set to be
  // ignored.
  auto install = [this](int sig, const struct sigaction& action, bool keepIgnored) {
    SavedAction saved{sig, {}};
    ::sigaction(sig, nullptr, &saved.action);
    if (keepIgnored && saved.action.sa_handler == SIG_IGN) return;
    savedActions_.push_back(saved);
    if (sig < NSIG) gCrashActions[sig] = saved.action;
    ::sigaction(sig, &action, nullptr);
  };
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  int wakeup[2];
  if (::pipe2(wakeup, O_CLOEXEC | O_NONBLOCK) == 0) {
    gWakeupRead = wakeup[0];
    gWakeupWrite = wakeup[1];
  }
  gEnding = 0;
  gInputEnded = 0;
  for (volatile sig_atomic_t& givenUp : gGivenUp) givenUp = 0;
  action.sa_handler = onEndingSignal;
  for (int sig : kEndingSignals) install(sig, action, true);
  action.sa_handler = onNotedSignal;
  for (int sig : kNotedSignals) install(sig, action, true);
  action.sa_sigaction = onCrash;
  action.sa_flags = SA_SIGINFO;
  for (int sig : kCrashSignals) install(sig, action, false);
  action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;  // a closed output is not worth dying for
  install(SIGPIPE, action, false);
  if (outputIsTerminal_) {
    action.sa_flags = SA_RESTART;
    action.sa_handler = onResize;
    install(SIGWINCH, action, false);
  }
  if (inputIsTerminal_) {
    action.sa_flags = SA_RESTART;
    action.sa_handler = onStop;
    install(SIGTSTP, action, true);
    action.sa_handler = onContinue;
    install(SIGCONT, action, false);
    ::tcsetattr(kInputFd, TCSANOW, &gRawModes);
  }
}

TerminalSession::~TerminalSession() {
  leaveTerminal();
  gRawWanted = 0;
  gColours = 0;
  for (const SavedAction& saved : savedActions_) {
    const bool noted = saved.sig == SIGTERM || saved.sig == SIGHUP;
    // Once the game has ended or is ending, SIGTERM and SIGHUP stay noted:
    // what the program keeps next must not be cut off half-way.
    if (!((gEnding || gInputEnded) && noted)) ::sigaction(saved.sig, &saved.action, nullptr);
  }
  if (gWakeupRead >= 0) {
    // Out of the handlers' reach before it closes.
    const int writeEnd = gWakeupWrite;
    gWakeupWrite = -1;
    ::close(writeEnd);
    ::close(gWakeupRead);
    gWakeupRead = -1;
  }
}

bool TerminalSession::takeColourLost() {
  if (!gColourLost) return false;
  gColourLost = 0;
  return true;
}

bool TerminalSession::takeLineLost() {
  if (!gLineLost) return false;
  gLineLost = 0;
  return true;
}

int TerminalSession::outputColumns() {
  if (outputColumns_ < 0 || gResized) {
    // Cleared before asking: a change while the answer comes is asked again.
    gResized = 0;
    winsize size{};
    outputColumns_ =
        outputIsTerminal_ && ::ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
  }
  return outputColumns_;
}

int TerminalSession::wakeupFd() { return gWakeupRead; }

int TerminalSession::endingSignal() { return gEnding; }

void TerminalSession::noteInputEnded(bool terminalGone) {
  gInputEnded = 1;
  if (terminalGone && gEnding == 0) gEnding = SIGHUP;
}

void endBySignal(int sig) {
  setHandler(sig, SIG_DFL, 0);
  raiseNow(sig);
  std::_Exit(128 + sig);  // not reached unless the signal is blocked elsewhere
}

void TerminalSession::clearWakeup() {
  char buffer[64];
  while (gWakeupRead >= 0 && ::read(gWakeupRead, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace nerok
