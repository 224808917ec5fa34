#pragma once

#include <string>
#include <string_view>

#include "console/terminal_settings.h"

namespace nerok {

// The ANSI select-graphic-rendition code for a console colour (bit 0 blue,
// bit 1 green, bit 2 red, bit 3 bright). ANSI numbers the colours the other
// way round (bit 0 red, bit 2 blue), and bright colours have codes of their
// own (90-97, 100-107). Background 0 is real black, not the terminal's own
// background, so that bright text stays readable on a light theme.
int foregroundCode(int colour);
int backgroundCode(int colour);

// The columns that one character of the game's encoding (a byte, or
// kForeignCharMark and its UTF-8) takes on a terminal of that charset: two
// for an ASCII stand-in of two letters, two for the wide characters of East
// Asian scripts on UTF-8 (as the C library's wcwidth of the current locale
// says), one for everything else.
int encodedColumns(std::string_view character, Charset charset);

// Turns what the game writes into the bytes for the terminal: the text in
// the terminal's encoding, with colour codes where the colour changed.
//
// UTF-8: Latin-1 bytes become their characters, except 0xB0, which is drawn
// as a light shade block (U+2591); kForeignCharMark + UTF-8 is written as
// the UTF-8. Latin-1: bytes as they are, except 0xB0 (a degree sign there),
// which becomes '#'; foreign characters as '?'. ASCII (any other character
// set): umlauts and sharp s as two letters (ae, Oe, ss), 0xB0 as '#', every
// other character beyond ASCII as '?'. Stray C1 bytes show as '?'.
//
// Colours are sent only just before visible text, so runs of empty lines
// carry no codes. Every colour is sent with its background, black included,
// so that text never stands on the terminal's own background. The background
// is switched off before each line end and switched on again with the next
// text, so that it never spreads over the rest of a line or over lines
// scrolled in.
class OutputEncoder {
 public:
  OutputEncoder(Charset charset, bool colours) : charset_(charset), colours_(colours) {}

  bool colours() const { return colours_; }

  // The colour of the text that follows.
  void setColour(int foreground, int background);
  // The bytes that show text of the game's encoding ("\n" ends a line).
  std::string text(std::string_view text);
  // The bytes that blank the last `columns` columns of the line and move
  // the cursor back over them.
  std::string erase(int columns);
  // The same for a character that begins at `column` of a terminal `width`
  // columns wide (0: unknown), which may end in the last column.
  std::string erase(int column, int columns, int width);
  // The bytes that move the cursor to `column` of the line above.
  std::string backToLineAbove(int column) const;
  // The bytes that give the terminal back its own colours (at exit).
  std::string reset() const;
  // The terminal's colours are no longer known (it was handed back to the
  // shell for a while); the next text sends the colour again.
  void forgetShownColour() { shownForeground_ = shownBackground_ = kUnknown; }

 private:
  static constexpr int kUnknown = -1;
  static constexpr int kTerminalDefault = -2;  // shown background after a line end
  void showColour(std::string& out);
  void encode(std::string_view text, std::size_t& i, std::string& out) const;

  Charset charset_;
  bool colours_;
  int foreground_ = kUnknown;  // as set by the game; kUnknown before any setting
  int background_ = kUnknown;
  int shownForeground_ = kUnknown;  // as last sent to the terminal
  int shownBackground_ = kUnknown;
};

}  // namespace nerok
