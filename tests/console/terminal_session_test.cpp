#include "console/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace nerok {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A pseudo-terminal whose slave becomes the standard input of the death
// test's child; the master, kept here, shows the modes the child left.
class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
    ASSERT_TRUE(before_.c_lflag & ICANON);
  }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }

  // In the child: the session on the terminal, then the crash.
  [[noreturn]] void crashInSession(void (*crash)()) {
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::dup2(slave_, STDIN_FILENO);
    // A shell starts its background jobs with SIGQUIT ignored, and the
    // session rightly leaves an ignored signal ignored; what is tested here
    // is a signal that ends the process.
    ::signal(SIGQUIT, SIG_DFL);
    TerminalSession session(false);
    termios raw{};
    ::tcgetattr(STDIN_FILENO, &raw);
    if (raw.c_lflag & ICANON) std::_Exit(3);  // not in raw mode: not what is tested
    crash();
    std::_Exit(4);
  }

  void expectModesRestored() {
    termios after{};
    ASSERT_EQ(::tcgetattr(master_, &after), 0);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_cc[VMIN], before_.c_cc[VMIN]);
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_{};
};

void writeThroughNull() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}
void callAbort() { std::abort(); }
void sendQuit() { ::kill(::getpid(), SIGQUIT); }
void sendSegv() { ::kill(::getpid(), SIGSEGV); }

TEST_F(CrashTest, TheProcessDiesByItsSignalWithTheTerminalRestored) {
  ::testing::FLAGS_gtest_death_test_style = "fast";
  struct Case {
    const char* what;
    void (*crash)();
    int signal;
  };
  std::vector<Case> cases = {
      {"abort()", callAbort, SIGABRT},
      {"SIGQUIT", sendQuit, SIGQUIT},
  };
  // Under a sanitizer the earlier handling of SIGSEGV is the sanitizer's
  // report, which exits instead.
  if (!kSanitized) {
    cases.push_back({"SIGSEGV sent by kill", sendSegv, SIGSEGV});
    cases.push_back({"a write through a null pointer", writeThroughNull, SIGSEGV});
  }
  for (const Case& c : cases) {
    EXPECT_EXIT(crashInSession(c.crash), ::testing::KilledBySignal(c.signal), "") << c.what;
    expectModesRestored();
  }
}

// SIGTERM and SIGHUP only note themselves and wake the wait; the program
// ends the session, keeps its game and then ends by the signal.
TEST_F(CrashTest, HangUpAndKillAreNotedAndEndTheProcessOnceTheSessionHasEnded) {
  ::testing::FLAGS_gtest_death_test_style = "fast";
  for (int sig : {SIGHUP, SIGTERM}) {
    auto endedInSession = [this](int sig) {
      ::dup2(slave_, STDIN_FILENO);
      ::signal(sig, SIG_DFL);  // not ignored, as under nohup
      {
        TerminalSession session(false);
        ::kill(::getpid(), sig);
        if (TerminalSession::endingSignal() != sig) std::_Exit(5);
        pollfd woken{TerminalSession::wakeupFd(), POLLIN, 0};
        if (::poll(&woken, 1, 0) != 1) std::_Exit(6);
      }
      // A second one while the game is kept is noted too.
      ::kill(::getpid(), sig);
      endBySignal(sig);
    };
    EXPECT_EXIT(endedInSession(sig), ::testing::KilledBySignal(sig), "") << sig;
    expectModesRestored();
  }
}

TEST(TerminalSession, KeepsIgnoredSignalsIgnoredAndGivesTheHandlersBack) {
  auto handlerOf = [](int sig) {
    struct sigaction action {};
    ::sigaction(sig, nullptr, &action);
    return action.sa_handler;
  };
  auto* const hangUpBefore = ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
  auto* const termBefore = handlerOf(SIGTERM);
  auto* const pipeBefore = handlerOf(SIGPIPE);
  {
    TerminalSession session(false);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(handlerOf(SIGTERM), termBefore);
    EXPECT_EQ(handlerOf(SIGPIPE), SIG_IGN);
  }
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(handlerOf(SIGTERM), termBefore);
  EXPECT_EQ(handlerOf(SIGPIPE), pipeBefore);
  ::signal(SIGHUP, hangUpBefore);
}

// Standard input or output comes from or goes to fd while the test runs;
// gtest's own output waits.
class StreamOn {
 public:
  StreamOn(int stream, int fd) : stream_(stream), saved_(::dup(stream)) {
    std::fflush(stdout);
    ::dup2(fd, stream_);
  }
  ~StreamOn() {
    ::dup2(saved_, stream_);
    ::close(saved_);
  }
  StreamOn(const StreamOn&) = delete;
  StreamOn& operator=(const StreamOn&) = delete;

 private:
  int stream_;
  int saved_;
};

TEST(TerminalSession, AsksTheWidthOnceAndAgainOnlyAfterAResizeOrAContinue) {
  int master = -1;
  int slave = -1;
  winsize wide{24, 80, 0, 0};
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &wide), 0);
  struct sigaction before {};
  ::sigaction(SIGWINCH, nullptr, &before);
  std::vector<int> widths;
  bool handled = false;
  {
    StreamOn output(STDOUT_FILENO, slave);
    StreamOn input(STDIN_FILENO, slave);  // a terminal's game also handles stop and continue
    TerminalSession session(false);
    struct sigaction during {};
    ::sigaction(SIGWINCH, nullptr, &during);
    handled = during.sa_handler != before.sa_handler;
    widths.push_back(session.outputColumns());
    winsize narrow{24, 40, 0, 0};
    ::ioctl(master, TIOCSWINSZ, &narrow);
    widths.push_back(session.outputColumns());  // no signal has come: not asked again
    ::raise(SIGWINCH);
    widths.push_back(session.outputColumns());
    // A resize while the game was stopped sends no signal to it: the width
    // is asked again after the continue.
    winsize middle{24, 60, 0, 0};
    ::ioctl(master, TIOCSWINSZ, &middle);
    ::raise(SIGCONT);
    widths.push_back(session.outputColumns());
  }
  struct sigaction after {};
  ::sigaction(SIGWINCH, nullptr, &after);
  EXPECT_TRUE(handled);
  EXPECT_EQ(widths, (std::vector<int>{80, 80, 40, 60}));
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "the handler is given back";
  ::close(master);
  ::close(slave);

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  int pipeWidth = -1;
  {
    StreamOn onPipe(STDOUT_FILENO, pipe[1]);
    TerminalSession session(false);
    pipeWidth = session.outputColumns();
  }
  EXPECT_EQ(pipeWidth, 0) << "a pipe has no width";
  ::close(pipe[0]);
  ::close(pipe[1]);
}

// writeFully in a child process that an alarm ends after 5 s, so that a
// write error taken for an interruption shows as a failure, not a hang.
// Meanwhile the parent reads what arrives at drain, when it is given, to its
// end. Returns 1 for true, 0 for false, -1 when the child did not end by
// itself.
int writeFullyInAChild(int fd, const std::string& bytes, int stallMs = 1000, int drain = -1,
                       std::string* drained = nullptr) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGPIPE, SIG_IGN);
    ::alarm(5);
    ::_exit(writeFully(fd, bytes.data(), bytes.size(), stallMs) ? 1 : 0);
  }
  if (drain >= 0) {
    ::close(fd);  // the end of the file comes when the child has closed its copy
    char buffer[4096];
    for (ssize_t n; (n = ::read(drain, buffer, sizeof buffer)) > 0;) {
      drained->append(buffer, static_cast<std::size_t>(n));
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WriteFully, WritesEverythingOrGivesUpWhenTheOutputIsGone) {
  const std::string bytes(5000, 'x');

  int live[2];
  ASSERT_EQ(::pipe(live), 0);
  EXPECT_EQ(writeFullyInAChild(live[1], bytes), 1);
  std::string got(bytes.size() + 1, '\0');
  EXPECT_EQ(::read(live[0], got.data(), got.size()), static_cast<ssize_t>(bytes.size()));
  ::close(live[0]);
  ::close(live[1]);

  int closed[2];
  ASSERT_EQ(::pipe(closed), 0);
  ::close(closed[0]);
  EXPECT_EQ(writeFullyInAChild(closed[1], bytes), 0) << "a pipe nobody reads any more";
  ::close(closed[1]);

  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(writeFullyInAChild(full, bytes), 0) << "a device with no room left";
  ::close(full);
}

// Standard output may be non-blocking, set so by a program that shares it.
// Then a full pipe or a terminal held with Ctrl-S takes nothing for a
// while: the rest is sent as room comes, and a stalled output fails rather
// than counting as written.
TEST(WriteFully, WaitsForRoomOnANonBlockingOutputAndGivesUpWhenItStalls) {
  const std::string bytes(256 * 1024, 'x');  // several pipes full

  int emptied[2];
  ASSERT_EQ(::pipe2(emptied, O_NONBLOCK), 0);
  ::fcntl(emptied[0], F_SETFL, 0);  // the reader waits for the bytes
  std::string got;
  EXPECT_EQ(writeFullyInAChild(emptied[1], bytes, 4000, emptied[0], &got), 1);
  EXPECT_EQ(got.size(), bytes.size()) << "a pipe that the reader empties";
  ::close(emptied[0]);

  int stalled[2];
  ASSERT_EQ(::pipe2(stalled, O_NONBLOCK), 0);
  EXPECT_EQ(writeFullyInAChild(stalled[1], bytes, 0), 0) << "a pipe nobody empties";
  ::close(stalled[0]);
  ::close(stalled[1]);
}

}  // namespace
}  // namespace nerok
