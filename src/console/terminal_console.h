#pragma once

#include <string>

#include "console/buffered_console.h"

namespace nerok {

// The game was asked to end by SIGTERM or SIGHUP. The program ends the
// console (which gives the terminal back), keeps what it must, and then
// ends by the signal (endBySignal).
struct EndedBySignal {
  int signal;
};

// The console on the real terminal: standard input in raw mode (single key
// presses, no echo, signals kept), ANSI colours, and the game's Latin-1 texts
// converted to the terminal's encoding (UTF-8 or Latin-1 as the locale's
// character set says, ASCII stand-ins for any other). Lines are wrapped to
// the terminal's width, read again whenever it changes. Standard input that
// is not a terminal is read as it comes; at its end InputEnded is thrown.
//
// Settings from the environment: NO_COLOR, TERM=dumb, or output that is not
// a terminal: no colour codes. The pace of the pauses is the program's to
// set (setPauseScale).
//
// Only one may exist at a time: it installs signal handlers that restore the
// terminal on Ctrl-C, SIGTERM, SIGHUP and crashes, and on Ctrl-Z / fg.
// SIGTERM and SIGHUP end the game at its next wait, or at once when it
// waits, by throwing EndedBySignal.
class TerminalConsole : public BufferedConsole {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

 protected:
  void write(std::string_view text) override;
  void erase(std::string_view character, int column, int columns) override;
  void backToLineAbove(int column) override;
  void showColour(int foreground, int background) override;
  int columns() override;
  int columnsOf(std::string_view character) override;
  Nanos now() override;
  void sleepUntil(Nanos deadline) override;
  void pumpKeys() override;
  void awaitInput(const WantedInput& wanted) override;
  bool takeLineLost() override;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace nerok
