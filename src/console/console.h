#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nerok {

// Texts are strings of single-byte Latin-1 characters. A character typed
// outside Latin-1 is kept as the byte 0x80 followed by its UTF-8 bytes, so
// it prints back as typed and survives the save file (0x80 is a control
// character that the game never prints or accepts as a key otherwise).
inline constexpr char kForeignCharMark = '\x80';

// Keys as they appear in the key buffer. Printable keys are their
// one-character text; keys without a character (arrows, function keys) are
// longer texts that start with Escape and never equal a one-character choice.
inline constexpr std::string_view kKeyEnter = "\r";
inline constexpr std::string_view kKeyBackspace = "\x7f";
inline constexpr std::string_view kKeyEscape = "\x1b";

// The console colours: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kBrightWhite = 15;
}  // namespace colour

// The ten operations through which the game talks to the player.
class Console {
 public:
  virtual ~Console() = default;

  // Writes the text at the cursor; with endLine the line is ended afterwards.
  virtual void printText(std::string_view text, bool endLine) = 0;
  // Writes the number with a sign column: "-5", " 0", " 200".
  virtual void printNumber(std::int32_t value, bool endLine) = 0;
  virtual void newLine() = 0;
  // One colour: foreground only, the last background set stays.
  virtual void setColour(int foreground) = 0;
  virtual void setColour(int foreground, int background) = 0;
  // Waits ms milliseconds; from 100 ms on, a new key press ends it early.
  virtual void pause(int ms) = 0;
  // Waits until a new key press has been noticed; the key stays buffered.
  virtual void waitForKey() = 0;
  // Takes the oldest buffered key, or returns the empty text. Never waits.
  virtual std::string pollKey() = 0;
  // Discards keys typed ahead, then waits for a key that is one of choices.
  virtual std::string readChoiceKey(const std::vector<std::string_view>& choices) = 0;
  // Line inputs with echo; buffered keys count as typed first.
  virtual std::int32_t readNumber(std::string_view prompt, bool questionMark) = 0;
  virtual std::string readText(std::string_view prompt, bool questionMark) = 0;

  // Convenience for the many texts that form a line of their own, and for
  // the messages with a number in them: "Crew: " 200 "" -> "Crew:  200".
  void printLine(std::string_view text) { printText(text, true); }
  void printLine(std::string_view before, std::int32_t number, std::string_view after = {}) {
    printText(before, false);
    printNumber(number, false);
    printText(after, true);
  }
};

// Thrown by a console when no key can ever arrive again (input closed, or a
// test script that has run out). The game ends when it sees it.
struct InputEnded {};

}  // namespace nerok
