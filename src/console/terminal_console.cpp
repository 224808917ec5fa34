#include "console/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "console/terminal_keys.h"
#include "console/terminal_output.h"
#include "console/terminal_session.h"
#include "console/terminal_settings.h"

namespace nerok {
namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;
// How long a lone Escape waits for the rest of a sequence.
constexpr auto kEscapeWait = std::chrono::milliseconds(30);
// What is read per look at the input is bounded, so that a flood from a
// pipe cannot hold up the game.
constexpr std::size_t kReadChunk = 4096;
constexpr int kMaxReadsPerPump = 16;

// The locale stays set for its character type: on UTF-8 the widths of the
// characters typed outside Latin-1 come from it.
Charset localeCharset() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) return charsetForCodeset(::nl_langinfo(CODESET));
  // The locale asked for is not installed (a small system or a container
  // often has only C): its name still says what the terminal expects.
  const char* name = "";
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      name = value;
      break;
    }
  }
  const Charset charset = charsetForCodeset(codesetOfLocaleName(name));
  if (charset == Charset::kUtf8) std::setlocale(LC_CTYPE, "C.UTF-8");
  return charset;
}

bool localeColours() {
  return coloursWanted(std::getenv("NO_COLOR"), std::getenv("TERM"), ::isatty(kOutputFd) == 1);
}

}  // namespace

struct TerminalConsole::Impl {
  Impl(Charset charset, bool colours)
      : charset(charset), decoder(charset), output(charset, colours), session(colours) {}

  // Sends bytes for the terminal, with the colour again if the terminal
  // lost it while the game was stopped.
  void send(const std::string& bytes);
  // Reads what has arrived without waiting.
  void readAvailable(std::vector<std::string>& keys);
  // Waits up to timeoutMs for input; false on timeout or interruption.
  bool waitReadable(int timeoutMs);
  // Sleeps until input arrives or the session has news for the game (it was
  // continued after a stop, or asked to end), without a timeout: a waiting
  // menu costs no wakeups. Ctrl-C restores the terminal in its handler and
  // needs no wakeup here.
  void waitForInput();
  void endInput(bool terminalGone) {
    inputEnded = true;
    TerminalSession::noteInputEnded(terminalGone);
  }

  Charset charset;
  KeyDecoder decoder;
  OutputEncoder output;
  TerminalSession session;
  bool inputEnded = false;
};

void TerminalConsole::Impl::send(const std::string& bytes) {
  if (!bytes.empty()) writeFully(kOutputFd, bytes.data(), bytes.size());
}

void TerminalConsole::Impl::readAvailable(std::vector<std::string>& keys) {
  char buffer[kReadChunk];
  for (int reads = 0; reads < kMaxReadsPerPump && !inputEnded; ++reads) {
    if (!waitReadable(0)) break;
    const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      // The end of a file or pipe, or a terminal that has gone away: a read
      // in raw mode gives 0 or EIO only then.
      endInput(session.inputIsTerminal());
      break;
    }
    for (std::string& key : decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)))) {
      keys.push_back(std::move(key));
    }
    if (static_cast<std::size_t>(n) < sizeof buffer) break;
  }
}

bool TerminalConsole::Impl::waitReadable(int timeoutMs) {
  pollfd p{kInputFd, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs);
  if (ready > 0 && (p.revents & POLLNVAL)) {
    endInput(false);  // standard input is closed
    return false;
  }
  return ready > 0;  // readable, or hung up: the read then reports the end
}

void TerminalConsole::Impl::waitForInput() {
  pollfd p[2] = {{kInputFd, POLLIN, 0}, {TerminalSession::wakeupFd(), POLLIN, 0}};
  const nfds_t count = p[1].fd >= 0 ? 2 : 1;
  // Interrupted by a signal: the caller looks again.
  if (::poll(p, count, -1) <= 0) return;
  // Standard input closed; a hang-up or the end of a pipe is seen by the read.
  if (p[0].revents & POLLNVAL) endInput(false);
  if (count == 2 && p[1].revents != 0) TerminalSession::clearWakeup();
}

TerminalConsole::TerminalConsole() : impl_(new Impl(localeCharset(), localeColours())) {}

TerminalConsole::~TerminalConsole() {
  flushOutput();
  delete impl_;
}

void TerminalConsole::write(std::string_view text) {
  if (TerminalSession::takeColourLost()) impl_->output.forgetShownColour();
  impl_->send(impl_->output.text(text));
}

void TerminalConsole::erase(std::string_view, int column, int columns) {
  if (TerminalSession::takeColourLost()) impl_->output.forgetShownColour();
  impl_->send(impl_->output.erase(column, columns, impl_->session.outputColumns()));
}

void TerminalConsole::backToLineAbove(int column) {
  impl_->send(impl_->output.backToLineAbove(column));
}

int TerminalConsole::columns() { return impl_->session.outputColumns(); }

int TerminalConsole::columnsOf(std::string_view character) {
  return encodedColumns(character, impl_->charset);
}

void TerminalConsole::showColour(int foreground, int background) {
  impl_->output.setColour(foreground, background);
}

BufferedConsole::Nanos TerminalConsole::now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + Nanos(ts.tv_nsec);
}

namespace {

void stopIfAskedToEnd() {
  if (const int sig = TerminalSession::endingSignal()) throw EndedBySignal{sig};
}

}  // namespace

void TerminalConsole::sleepUntil(Nanos deadline) {
  stopIfAskedToEnd();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(deadline);
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds.count());
  ts.tv_nsec = static_cast<long>((deadline - seconds).count());
  // An absolute deadline: a wait cut by a signal goes on to the same end,
  // unless the signal asks the game to end.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    stopIfAskedToEnd();
  }
}

void TerminalConsole::pumpKeys() {
  std::vector<std::string> keys;
  impl_->readAvailable(keys);
  // An Escape at the end of what was read may begin a sequence whose rest is
  // on its way; it counts as the Escape key only when nothing follows soon.
  // (The clock is read only then: a look for keys is one poll, no more.)
  if (impl_->decoder.pending() && !impl_->inputEnded) {
    const Nanos deadline = now() + kEscapeWait;
    while (impl_->decoder.pending() && !impl_->inputEnded) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now()).count();
      if (left <= 0) break;
      if (impl_->waitReadable(static_cast<int>(left))) impl_->readAvailable(keys);
    }
  }
  if (impl_->decoder.pending()) {
    for (std::string& key : impl_->decoder.flush()) keys.push_back(std::move(key));
  }
  for (std::string& key : keys) enqueueKey(std::move(key));
}

bool TerminalConsole::takeLineLost() { return TerminalSession::takeLineLost(); }

void TerminalConsole::awaitInput(const WantedInput& /*wanted*/) {
  // A terminal that went away is a hang-up, not the end of a pipe.
  stopIfAskedToEnd();
  if (impl_->inputEnded) throw InputEnded{};
  impl_->waitForInput();
  stopIfAskedToEnd();
}

}  // namespace nerok
