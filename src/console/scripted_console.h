#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/buffered_console.h"

namespace nerok {

// A console for tests and fuzzing. Time is virtual: pauses move the clock
// forward at once. Keys are scripted either at a fixed virtual time or for
// "whenever the game next waits for a key". Output is recorded as text, with
// every change of colour written as {foreground/background}. When the game
// waits for a key and the script has none left, InputEnded is thrown. The
// screen has no width unless a test gives it one: then lines are wrapped,
// every line end the wrap puts in shows as "\n" like any other, and the end
// of a word shows once a blank, a line end or a wait follows it.
class ScriptedConsole : public BufferedConsole {
 public:
  // Keys pressed one after the other whenever the game waits for input.
  ScriptedConsole& press(std::string_view key);
  // Each character of text as a key, then Enter.
  ScriptedConsole& typeLine(std::string_view text);
  // A key that arrives at a fixed virtual time (in ms since the start).
  ScriptedConsole& pressAt(std::int64_t ms, std::string_view key);
  // The game is stopped and continued (Ctrl-Z, fg) when it next waits for a
  // key, between the keys pressed before and after.
  ScriptedConsole& stopAndContinue();
  // The screen's width in columns from now on; 0: none, no wrapping.
  void setColumns(int columns) { columns_ = columns; }

  // What was shown: text with colour changes as {fg/bg}.
  const std::string& transcript() const { return transcript_; }
  // The same with every pause as [n ms] where it began.
  const std::string& timeline() const { return timeline_; }
  void clearTranscript();
  std::int64_t nowMs() const { return clock_.count() / 1'000'000; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  bool scriptDone() const { return onDemand_.empty() && timed_.empty(); }

  void pause(int ms) override;

 protected:
  void write(std::string_view text) override;
  void erase(std::string_view character, int column, int columns) override;
  void backToLineAbove(int column) override;
  void showColour(int foreground, int background) override;
  int columns() override { return columns_; }
  Nanos now() override { return clock_; }
  void sleepUntil(Nanos deadline) override;
  void pumpKeys() override;
  void awaitInput(const WantedInput& wanted) override;
  bool takeLineLost() override;

 private:
  struct TimedKey {
    Nanos at;
    std::string key;
  };
  void record(std::string_view text);

  std::deque<std::string> onDemand_;
  std::deque<TimedKey> timed_;  // kept in order of time
  Nanos clock_{0};
  std::string transcript_;
  std::string timeline_;
  int foreground_ = -1;
  int background_ = -1;
  bool lineLost_ = false;
  int columns_ = 0;
};

}  // namespace nerok
