#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_replay.h"
#include "console/key_step.h"
#include "console/word_wrap.h"

namespace nerok {

// What the game waits for when it waits for the player: any key, one of a
// menu's keys, or a typed line. A device that can offer input (keys to
// tap) uses it; a terminal ignores it.
struct WantedInput {
  enum class Kind { kAnyKey, kChoice, kLine };
  Kind kind = Kind::kAnyKey;
  // The keys of the menu, for kChoice.
  std::vector<std::string_view> keys;
};

// The behaviour of the ten console operations, written once on top of a few
// device primitives: the key buffer and its new-key mark, pauses in 50 ms
// steps that a new key cuts short, choice keys, the line editor, and lines
// broken at a blank to the screen's width (see WordWrap). The terminal and
// the scripted test console differ only in their devices.
class BufferedConsole : public Console {
 public:
  using Nanos = std::chrono::nanoseconds;

  BufferedConsole() = default;
  BufferedConsole(const BufferedConsole&) = delete;
  BufferedConsole& operator=(const BufferedConsole&) = delete;

  void printText(std::string_view text, bool endLine) override;
  void printNumber(std::int32_t value, bool endLine) override;
  void newLine() override;
  void setColour(int foreground) override;
  void setColour(int foreground, int background) override;
  void pause(int ms) override;
  void waitForKey() override;
  std::string pollKey() override;
  std::string readChoiceKey(const std::vector<std::string_view>& choices) override;
  std::int32_t readNumber(std::string_view prompt, bool questionMark) override;
  std::string readText(std::string_view prompt, bool questionMark) override;

  // Multiplies the real length of every pause (0 = no waiting). Which pauses
  // test and clear the new-key mark does not depend on it.
  void setPauseScale(double scale) { pauseScale_ = scale < 0 ? 0 : scale; }

  // The longest line the line editor accepts, in characters.
  static constexpr std::size_t kMaxLineLength = 200;

  // Recording: called for every key as it enters the key buffer, with the
  // step in which it arrived.
  void setKeyListener(std::function<void(const RecordedKey&)> listener) {
    keyListener_ = std::move(listener);
  }
  // Replaying: from now on the keys come from keys, each in its recorded
  // step; the device's keys are dropped. A wait with no recorded key left
  // throws InputEnded; a game that leaves the recorded path throws
  // ReplayLeftRecording.
  void replayKeys(std::vector<RecordedKey> keys);
  // The steps begun so far, the current one included: where something the
  // game does between two steps belongs in a recording.
  std::uint64_t stepsBegun() const { return step_; }

 protected:
  // Writes text of the game's encoding at the cursor ("\n" ends a line).
  virtual void write(std::string_view text) = 0;
  // Removes the last character of the line being typed from view. It
  // begins at `column` and takes `columns` columns; the cursor goes back to
  // `column`.
  virtual void erase(std::string_view character, int column, int columns) = 0;
  // Takes back the line end that the wrap put before a typed character once
  // that character is erased: the cursor goes to `column` of the line above.
  virtual void backToLineAbove(int column) = 0;
  virtual void showColour(int foreground, int background) = 0;
  // The screen's width in columns, asked before each output; 0 when it is
  // not known (output to a file or pipe): then no line is broken.
  virtual int columns() { return 0; }
  // The columns one character of the game's encoding takes on screen; 0
  // for one drawn in the cell of the character before it (a combining
  // mark), which the line editor then erases together with that character.
  virtual int columnsOf(std::string_view /*character*/) { return 1; }
  // A monotonic clock and a wait until one of its instants.
  virtual Nanos now() = 0;
  virtual void sleepUntil(Nanos deadline) = 0;
  // Moves every key that has arrived into the buffer (through enqueueKey).
  virtual void pumpKeys() = 0;
  // Waits until more keys may have arrived. Throws InputEnded when none can.
  virtual void awaitInput(const WantedInput& wanted) = 0;
  // Called when the game has taken a key as an answer: a wait for any key
  // has ended, a menu's key was chosen, a line was finished, or a key was
  // polled. What it prints next answers that key.
  virtual void keyTaken() {}
  // True once after the screen lost sight of the line being typed (the game
  // was stopped and continued), so that the line editor shows it again.
  virtual bool takeLineLost() { return false; }

  // Called by the device for each key press, in the order typed.
  void enqueueKey(std::string key);
  // Shows the end of a word that is held back in case more of it follows.
  // Every wait does this first; a device calls it before its last output.
  void flushOutput();

 private:
  // Hands the wrapped output to the device primitives above.
  class WrapDevice : public WordWrap::Device {
   public:
    explicit WrapDevice(BufferedConsole& console) : console_(console) {}
    void showText(std::string_view text) override { console_.write(text); }
    void showColour(int foreground, int background) override {
      console_.showColour(foreground, background);
    }
    int columnsOf(std::string_view character) override { return console_.columnsOf(character); }

   private:
    BufferedConsole& console_;
  };

  // Every operation that looks at the keys is a step; it begins here. An
  // untimed step (a pause scaled to 0) does not read the clock.
  void beginStep(StepKind kind, bool timed = true);
  // Moves the keys that have arrived into the buffer; pauseMs is how far a
  // pause has got.
  void lookForKeys(std::int64_t pauseMs = 0);
  // Waits until more keys may have arrived (awaitInput, or the next
  // recorded key of a replay).
  void awaitKeys(const WantedInput& wanted);
  // The replay's view of the current look.
  KeyReplay::Look replayLook(bool first);
  // Where a key that enters the buffer now arrived.
  KeyStep arrivalNow(bool firstLook, std::int64_t pauseMs);
  void admitKey(std::string key, const KeyStep& at);
  std::string takeKey();
  std::string nextKey(const WantedInput& wanted);
  std::string readLine(std::string_view prompt, bool questionMark);

  WrapDevice wrapDevice_{*this};
  WordWrap wrap_{wrapDevice_};

  std::deque<std::string> keys_;
  bool newKeyMark_ = false;
  int background_ = colour::kBlack;
  double pauseScale_ = 1.0;

  // The current step, its start, and the looks at the keys it has made.
  std::uint64_t step_ = 0;
  StepKind stepKind_ = StepKind::kPause;
  Nanos stepStart_{0};
  int looks_ = 0;
  bool looking_ = false;  // inside lookForKeys
  KeyStep lookAt_;        // where keys arrive during that look
  std::int64_t pauseMs_ = 0;

  std::function<void(const RecordedKey&)> keyListener_;
  std::unique_ptr<KeyReplay> replay_;
};

}  // namespace nerok
