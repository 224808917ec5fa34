#pragma once

#include <string>
#include <string_view>

#include "console/buffered_console.h"
#include "console/terminal_keys.h"
#include "console/terminal_output.h"

namespace nerok {

// What the console needs of the web page that shows it: a terminal widget
// that takes UTF-8 text with ANSI colour codes and hands over what the
// player types as the bytes a terminal would send, a clock, and two ways of
// waiting. Each wait is a single promise on the page, so the page uses no
// time at all while the game waits.
class WebPage {
 public:
  virtual ~WebPage() = default;
  // Shows bytes in the widget: UTF-8 text, "\n" as the line end, ANSI codes.
  virtual void show(std::string_view bytes) = 0;
  // Milliseconds on a monotonic clock.
  virtual double nowMs() = 0;
  // Returns once the clock has reached deadlineMs.
  virtual void waitUntil(double deadlineMs) = 0;
  // Returns once something has been typed that takeTyped has not yet
  // handed over (at once if there is such input already). `wanted` says
  // what the game waits for, so that the page can offer it (keys to tap,
  // or the keyboard for a line).
  virtual void waitForTyping(const WantedInput& wanted) = 0;
  // The oldest input of the widget not yet handed over: the bytes of one
  // key press, or of one paste; empty when there is none. Each is whole, so
  // an Escape typed before a letter stays apart from it.
  virtual std::string takeTyped() = 0;
  // The widget's width in columns.
  virtual int columns() = 0;
};

// Written into the output where the text after a key the game has taken
// begins: an operating system command of the widget's private number 7301.
// The page puts a mark on that line; the menu the game waits on begins
// after it. Game text cannot contain it: the output encoder lets no Escape
// or other control character through.
inline constexpr std::string_view kKeyTakenMark = "\x1b]7301;taken\x07";

// The console in a browser's terminal widget. Everything the game sees of
// its console (the key buffer, pauses cut short by a key, keys typed ahead,
// the line editor, colours) is the terminal's own code; only the device
// differs: the widget's input decoded like a UTF-8 terminal's, the output
// encoded like one, and every wait a wait of the page. Output is gathered
// and handed to the page before each wait and on flush.
class WebConsole : public BufferedConsole {
 public:
  explicit WebConsole(WebPage& page);
  ~WebConsole() override;
  WebConsole(const WebConsole&) = delete;
  WebConsole& operator=(const WebConsole&) = delete;

  // Hands what has been written so far to the page, a word held back for
  // the line's wrap included.
  void flush();

 protected:
  void write(std::string_view text) override;
  void erase(std::string_view character, int column, int columns) override;
  void backToLineAbove(int column) override;
  int columns() override;
  int columnsOf(std::string_view character) override;
  void showColour(int foreground, int background) override;
  Nanos now() override;
  void sleepUntil(Nanos deadline) override;
  void pumpKeys() override;
  void awaitInput(const WantedInput& wanted) override;
  void keyTaken() override;

 private:
  // Hands the encoded output gathered so far to the page.
  void showPending();

  WebPage& page_;
  KeyDecoder decoder_{Charset::kUtf8};
  OutputEncoder output_{Charset::kUtf8, true};
  std::string pending_;
  bool keyWasTaken_ = false;  // the mark goes before the next text
  int lineEnds_ = 0;          // line ends written since the last other character
};

}  // namespace nerok
