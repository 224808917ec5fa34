/*
 * Checks the functions and the OutputEncoder that turn the game's Latin-1 text and 4-bit console
 * colours into bytes for a terminal. Each encoder is built for one charset and a flag that turns
 * colours on. setColour only records the wanted colour, and text() sends its escape code just
 * before the next printable text, so the order of setColour and text calls decides what comes out.
 * erase and backToLineAbove produce cursor movements. encodedColumns gives the width the terminal
 * draws a character with, which for UTF-8 depends on the C library's LC_CTYPE locale.
 */
#include "console/terminal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace nerok {
namespace {

// The table fixes how the console bits map to SGR codes: the three low bits are reordered into
// ANSI's red-green-blue order, and the bright bit moves the code into the 90s and 100s. For
// example, 9 is blue plus bright, which gives 94 for the foreground and 104 for the background.
TEST(ColourCodes, MapConsoleColoursToAnsiCodes) {
  struct Case {
    int colour;
    int foreground;
    int background;
  };
  // Console order: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright.
  const std::vector<Case> cases = {
      {0, 30, 40},    // black; as background real black, not the terminal's own
      {1, 34, 44},    // blue
      {2, 32, 42},    // green
      {3, 36, 46},    // cyan
      {4, 31, 41},    // red
      {5, 35, 45},    // magenta
      {6, 33, 43},    // brown / yellow
      {7, 37, 47},    // light grey
      {8, 90, 100},   // dark grey
      {9, 94, 104},   // light blue
      {10, 92, 102},  // light green
      {11, 96, 106},  // light cyan
      {12, 91, 101},  // light red
      {14, 93, 103},  // yellow
      {15, 97, 107},  // bright white
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foregroundCode(c.colour), c.foreground) << c.colour;
    EXPECT_EQ(backgroundCode(c.colour), c.background) << c.colour;
  }
}

// Bytes up to 0xff are the game's Latin-1 and go unchanged to a Latin-1 terminal. A 0x80 byte
// marks a typed character that follows as UTF-8; only a UTF-8 terminal gets it, even a degree sign
// that Latin-1 has, and the others get '?'. A mark without a full sequence after it, and other C1
// bytes, become '?' in every charset.
TEST(OutputEncoder, ConvertsTheGamesLatin1TextForTheTerminal) {
  struct Case {
    const char* what;
    std::string text;
    std::string utf8;
    std::string latin1;
    std::string ascii;
  };
  const std::vector<Case> cases = {
      {"ASCII", "Crew:  200\n", "Crew:  200\n", "Crew:  200\n", "Crew:  200\n"},
      {"Latin-1 letters", "zers\xf6rt \xfc", "zers\xc3\xb6rt \xc3\xbc", "zers\xf6rt \xfc",
       "zersoert ue"},
      {"umlauts and sharp s", "\xc4\xd6\xdc\xe4\xf6\xfc\xdf",
       "\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f", "\xc4\xd6\xdc\xe4\xf6\xfc\xdf",
       "AeOeUeaeoeuess"},
      {"the shade byte: a block, or '#' where Latin-1 has none", "\xb0", "\xe2\x96\x91", "#", "#"},
      {"the shade bar of the naming dialogue", "[\xb0\xb0 ]", "[\xe2\x96\x91\xe2\x96\x91 ]",
       "[## ]", "[## ]"},
      {"no-break space and y with diaeresis", "\xa0\xff", "\xc2\xa0\xc3\xbf", "\xa0\xff", "??"},
      {"a foreign character", "\x80\xe2\x82\xac!", "\xe2\x82\xac!", "?!", "?!"},
      {"a typed degree sign", "\x80\xc2\xb0", "\xc2\xb0", "?", "?"},
      {"a stray C1 byte", "a\x85", "a?", "a?", "a?"},
      {"a mark with nothing after it", "a\x80", "a?", "a?", "a?"},
      {"a mark before ASCII",
       "\x80"
       "A",
       "?A", "?A", "?A"},
  };
  // Fresh encoders with colours off for each case, so only the charset conversion shows and no
  // state carries over from an earlier case.
  for (const Case& c : cases) {
    OutputEncoder utf8(Charset::kUtf8, false);
    OutputEncoder latin1(Charset::kLatin1, false);
    OutputEncoder ascii(Charset::kAscii, false);
    EXPECT_EQ(utf8.text(c.text), c.utf8) << c.what;
    EXPECT_EQ(latin1.text(c.text), c.latin1) << c.what;
    EXPECT_EQ(ascii.text(c.text), c.ascii) << c.what;
  }
}

TEST(OutputEncoder, SendsOnlyAsciiToAnAsciiTerminal) {
  std::string every;
  // Byte 0 is left out; every other byte value appears once, with a colour set so that escape
  // codes are checked too.
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  every += "\x80\xe4\xb8\xad\x80\xc3\xa4";  // typed outside Latin-1, and a typed umlaut
  OutputEncoder ascii(Charset::kAscii, true);
  ascii.setColour(15, 1);
  const std::string shown = ascii.text(every);
  const auto beyond = std::find_if(shown.begin(), shown.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  EXPECT_EQ(beyond, shown.end()) << "at byte " << (beyond - shown.begin());
}

// On an ASCII terminal the replacement text is what counts: an umlaut written as two letters takes
// two columns, '#' and '?' take one, and a typed character of any width is shown as one '?'.
TEST(OutputEncoder, CountsTheColumnsOfACharacterAsTheTerminalShowsIt) {
  struct Case {
    std::string character;
    Charset charset;
    int columns;
  };
  const std::vector<Case> cases = {
      {"a", Charset::kAscii, 1},
      {"\xe4", Charset::kAscii, 2},  // ae
      {"\xdf", Charset::kAscii, 2},  // ss
      {"\xb0", Charset::kAscii, 1},  // #
      {"\xe9", Charset::kAscii, 1},  // ?
      {"\x80\xe4\xb8\xad", Charset::kAscii, 1},
      {"\xe4", Charset::kLatin1, 1},
      {"\xe4", Charset::kUtf8, 1},
      {"\xb0", Charset::kUtf8, 1},
      // Typed characters beyond Latin-1, as a UTF-8 terminal draws them.
      {"\x80\xe4\xb8\xad", Charset::kUtf8, 2},  // a Chinese character
      {"\x80\xe2\x82\xac", Charset::kUtf8, 1},  // the euro sign
  };
  // The width of a character comes from the C library, which needs the
  // UTF-8 character type that the terminal console sets for a UTF-8 terminal.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  // LC_CTYPE is process-wide, and the pointer setlocale returns can be overwritten by the next
  // call, which is why the earlier name was copied into a string first. The test stops here if the
  // system has no C.UTF-8 locale.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(encodedColumns(c.character, c.charset), c.columns)
        << c.character << " " << static_cast<int>(c.charset);
  }
  // Puts the earlier character type back so later tests run under the locale they started with.
  std::setlocale(LC_CTYPE, before.c_str());
}

// A colour is sent as one SGR sequence, only before printable text, and only when it differs from
// the last one sent. A run of newlines alone sends nothing. forgetShownColour makes the next text
// send the code again.
TEST(OutputEncoder, SendsAColourOnlyBeforeTextAndOnlyWhenItChanged) {
  OutputEncoder out(Charset::kUtf8, true);
  EXPECT_EQ(out.text("plain"), "plain") << "no colour set yet";
  out.setColour(9, 0);
  EXPECT_EQ(out.text("\n\n"), "\n\n") << "empty lines need no colour";
  EXPECT_EQ(out.text("WILLKOMMEN"), "\x1b[94;40mWILLKOMMEN");
  out.setColour(12, 0);
  out.setColour(10, 0);
  EXPECT_EQ(out.text("x"), "\x1b[92;40mx") << "only the last of several changes";
  out.setColour(10, 0);
  EXPECT_EQ(out.text("y"), "y");
  out.forgetShownColour();
  EXPECT_EQ(out.text("z"), "\x1b[92;40mz") << "sent again after the terminal was away";
  EXPECT_EQ(out.reset(), "\x1b[0m");
}

// After coloured text, SGR 49 turns the background off before each newline, and the full colour is
// sent again before the next text.
TEST(OutputEncoder, KeepsABackgroundFromSpreadingPastTheLineEnd) {
  OutputEncoder out(Charset::kUtf8, true);
  out.setColour(15, 1);
  EXPECT_EQ(out.text(">>\n>-\n"),
            "\x1b[97;44m>>\x1b[49m\n"
            "\x1b[97;44m>-\x1b[49m\n");
  EXPECT_EQ(out.text("\n"), "\n") << "the background is already off";
  out.setColour(15, 0);
  EXPECT_EQ(out.text("a\nb"),
            "\x1b[97;40ma\x1b[49m\n"
            "\x1b[97;40mb")
      << "black is a background of its own: off at the line end, on again after it";
  out.setColour(15, 1);
  EXPECT_EQ(out.text("c"), "\x1b[97;44mc");
}

// erase(n) backs over n columns, writes n blanks and backs up again. A pending colour is sent
// first, so the blanks take the current colour.
TEST(OutputEncoder, EraseBlanksColumnsInTheCurrentColour) {
  OutputEncoder out(Charset::kUtf8, true);
  out.setColour(15, 0);
  EXPECT_EQ(out.text("a"), "\x1b[97;40ma");
  EXPECT_EQ(out.erase(1), "\b \b");
  EXPECT_EQ(out.erase(2), "\b\b  \b\b") << "a wide character";
  out.setColour(12, 0);
  EXPECT_EQ(out.erase(1), "\x1b[91;40m\b \b");
}

// This erase takes the cursor column (counted from 0), the character's width and the terminal
// width. When the character ends in the last column, an absolute move (CSI G, counted from 1) goes
// to its first column, blanks are written, and the cursor moves there again. For example, column
// 78 with two columns at width 80 gives 79G. A width of 0 means unknown and keeps the backspaces.
TEST(OutputEncoder, EraseGoesToTheColumnOfACharacterInTheLastColumn) {
  struct Case {
    const char* what;
    int column;
    int columns;
    int width;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"width unknown", 79, 1, 0, "\b \b"},
      {"before the last column", 78, 1, 80, "\b \b"},
      {"in the last column", 79, 1, 80, "\x1b[80G \x1b[80G"},
      {"a wide character in the last two", 78, 2, 80, "\x1b[79G  \x1b[79G"},
      {"an ASCII stand-in at the start of a narrow line", 0, 2, 2, "\x1b[1G  \x1b[1G"},
  };
  for (const Case& c : cases) {
    OutputEncoder out(Charset::kUtf8, false);
    EXPECT_EQ(out.erase(c.column, c.columns, c.width), c.bytes) << c.what;
  }
  OutputEncoder out(Charset::kUtf8, false);
  // Moves up one line and then to column 81, one past an 80-column terminal.
  EXPECT_EQ(out.backToLineAbove(80), "\x1b[A\x1b[81G") << "beyond the last column stops at it";
}

// With colours off, no escape codes are produced even after setColour, reset gives an empty
// string, and erase uses only backspaces.
TEST(OutputEncoder, SendsNoCodesWhenColoursAreOff) {
  OutputEncoder out(Charset::kUtf8, false);
  out.setColour(15, 1);
  EXPECT_EQ(out.text("a\nb"), "a\nb");
  EXPECT_EQ(out.erase(1), "\b \b");
  EXPECT_EQ(out.reset(), "");
}

}  // namespace
}  // namespace nerok
