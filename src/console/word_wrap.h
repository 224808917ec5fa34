#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nerok {

// Breaks the lines of the game's output at the last blank that fits the
// screen's width, instead of letting the screen cut them mid-word.
//
// Only where the text goes changes, never the text itself:
//   - A line that fits is passed on byte for byte.
//   - A word that does not fit on the line begins the next one: a line end
//     is put before it. The blanks before the word stay at the end of the
//     upper line, where they show as nothing; blanks that would run past the
//     edge (the upper line is already full) are not shown, and no blank is
//     moved to the start of the next line.
//   - A word longer than the whole width is broken where it must, at the
//     edge; so is the rest of a word whose start is already on screen.
//   - Colour changes take no columns; a tab runs to the next multiple of 8.
//   - A single blank beside "+", "-" or "*" between numbers is no place for
//     a break: a sum ("7 + 512 - 34 * 2") moves to the next line whole,
//     unless it is wider than a line or its first number goes on a word
//     already begun.
// A word may come in several pieces (a name, then ": Erwarte Befehle."): the
// end of a piece that may go on is held back until the next blank or line
// end, or until flush(), which the console calls before every wait, so that
// nothing stays unseen while the game waits.
//
// With a width of 0 (unknown, as for a pipe or a file) nothing is wrapped
// or held back.
class WordWrap {
 public:
  // Where the wrapped output goes, and how wide its characters are.
  class Device {
   public:
    // Text of the game's encoding; "\n" ends a line.
    virtual void showText(std::string_view text) = 0;
    virtual void showColour(int foreground, int background) = 0;
    // The columns one character of the game's encoding takes on screen (one
    // byte, or kForeignCharMark and its UTF-8).
    virtual int columnsOf(std::string_view character) = 0;

   protected:
    ~Device() = default;
  };

  // Where a character typed into the line editor was shown.
  struct Echo {
    int column;       // the column it begins at
    int columns;      // the columns it takes
    bool brokeLine;   // a line end was put before it, since it did not fit
    int columnAbove;  // with brokeLine: where the cursor stood on the line above
  };

  explicit WordWrap(Device& device) : device_(device) {}

  // The width to wrap at, in columns; 0: no wrapping.
  void setWidth(int columns) { width_ = columns < 0 ? 0 : columns; }
  void print(std::string_view text);
  void colour(int foreground, int background);
  // Shows what is held back of a word; the rest of the word, should it
  // come, follows it on the same line as far as it fits.
  void flush();

  // Shows one character typed into the line editor at once: where it fits,
  // else at the start of the next line.
  Echo echo(std::string_view character);
  // The line editor took a character back (and the line break before it):
  // the cursor is at column again.
  void backTo(int column);
  // The cursor is at the start of a line, whatever was shown before (the
  // shell wrote over the screen while the game was stopped).
  void startOfLine();

  int column() const { return column_; }

 private:
  // A piece of a word held back: text, or a colour change (foreground >= 0).
  struct Held {
    std::string text;
    int foreground = -1;
    int background = -1;
  };

  // A word held back, in pieces; the words of a unit are bound by single
  // blanks.
  struct Word {
    std::vector<Held> pieces;
    std::string text;
    int columns = 0;
  };

  int widthOf(std::string_view character);
  bool bindsNext() const;
  bool bound() const;
  void settleLastBlank();
  void placePieces(const std::vector<Held>& pieces, int columns);
  void placeWord();
  void placeBlank(char blank);
  void breakLine();
  void sendText();

  Device& device_;
  int width_ = 0;
  int column_ = 0;       // where the cursor is on its line, as far as shown
  bool inWord_ = false;  // the last character shown is part of a word
  // Held back: one word, or several bound together.
  std::vector<Word> unit_;
  std::string out_;  // text placed, not yet handed to the device
};

}  // namespace nerok
