#pragma once

#include <csignal>
#include <cstddef>
#include <vector>

namespace nerok {

// Writes all of size bytes to fd, waiting out interruptions and a full
// non-blocking output; gives up, returning false, when the output is gone
// (EPIPE, EIO and the like) or has taken nothing for stallMs. Once the
// program is asked to end, it never blocks: an output that takes nothing
// for a short while is given up for good. Safe to call in a signal handler.
bool writeFully(int fd, const char* bytes, std::size_t size, int stallMs = 1000);

// Holds the terminal for the game while it exists: standard input in raw
// mode (no line buffering, no echo, no flow control by Ctrl-S and Ctrl-Q,
// Ctrl-C and Ctrl-Z still signals) when it
// is a terminal, and the modes and colours given back on every way out:
//   - at the end of the session, and at exit() as a fallback;
//   - on SIGINT and SIGQUIT, which then end the process by the signal as
//     before (signals set to be ignored, as by nohup, stay so);
//   - on SIGTERM and SIGHUP, which only note the signal (endingSignal) and
//     wake the game, so that the program can keep what it must before it
//     ends by the signal (endBySignal), after the session has ended;
//   - on crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), which then
//     take their earlier course (default, or a debugging tool's handler);
//   - on Ctrl-Z, taken back when the game is continued in the foreground.
// It also follows the width of the terminal that standard output shows on.
// Only one session may exist at a time.
// Ends the process by the signal, as if its handler had been the default
// one all along.
[[noreturn]] void endBySignal(int sig);

class TerminalSession {
 public:
  // colours: colour codes are sent, so the reset code is sent on the way out.
  explicit TerminalSession(bool colours);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool inputIsTerminal() const { return inputIsTerminal_; }

  // The width of the terminal that standard output goes to, in columns; 0
  // when output is no terminal or the terminal does not know its width.
  // Asked of the terminal once, and again only after it reported a change
  // of size (SIGWINCH) or the game was continued after a stop: a flag that
  // the signal handler sets, so that nothing polls for it.
  int outputColumns();

  // True once after the terminal came back from the shell (Ctrl-Z and fg):
  // its colours have been reset, so the current colour must be sent again.
  static bool takeColourLost();
  // True once after the game was stopped and continued: the shell has
  // written over the screen, so a line being typed is no longer in view.
  static bool takeLineLost();

  // Becomes readable when a signal has left the game something to do while
  // it waits (it was continued after a stop and must show the line being
  // typed again, or it was asked to end), so that the wait can block without
  // a timeout: a flag alone could be set just after the waiting loop looked
  // at it and just before it went to sleep. -1 when no session.
  static int wakeupFd();
  // Empties it, once the waiting loop has woken up.
  static void clearWakeup();

  // SIGTERM or SIGHUP once one has come, else 0; SIGHUP also once the
  // terminal has gone away (noteInputEnded). After one has come, or the
  // input has ended, the end of the session leaves both signals noted
  // rather than fatal, so that a later one cannot cut short what the
  // program keeps before it ends. From then on no write waits long for an
  // output that takes nothing (writeFully).
  static int endingSignal();
  // The input came to its end. A terminal that went away (a closed window,
  // a dropped connection) is a hang-up, whether its SIGHUP comes before,
  // after or never; the end of a pipe or a file is not.
  static void noteInputEnded(bool terminalGone);

 private:
  struct SavedAction {
    int sig;
    struct sigaction action;
  };
  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;
  int outputColumns_ = -1;                 // not asked yet
  std::vector<SavedAction> savedActions_;  // given back at the end
};

}  // namespace nerok
