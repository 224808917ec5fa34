/*
 * Checks the functions that derive terminal settings from locale and environment text: the charset
 * for a codeset name, the codeset inside a locale name, whether colours are wanted, and the pause
 * scale. Each is a pure function fed one table of cases.
 */
#include "console/terminal_settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace nerok {
namespace {

// Only UTF-8 and the listed Latin-1 names count, in either case and with or without separators.
// ISO-8859-15 is taken as Latin-1, but ISO-8859-2 and ISO-8859-16 are not.
TEST(TerminalSettings, CharsetFollowsTheLocalesCodeset) {
  struct Case {
    const char* codeset;
    Charset charset;
  };
  const std::vector<Case> cases = {
      {"UTF-8", Charset::kUtf8},
      {"utf8", Charset::kUtf8},
      {"ISO-8859-1", Charset::kLatin1},
      {"ISO-8859-15", Charset::kLatin1},
      {"iso88591", Charset::kLatin1},
      {"ISO_8859-1", Charset::kLatin1},
      // Everything else gets the ASCII stand-ins, never bytes it may not show.
      {"ANSI_X3.4-1968", Charset::kAscii},  // the C and POSIX locales
      {"", Charset::kAscii},
      {"ISO-8859-2", Charset::kAscii},
      {"ISO-8859-16", Charset::kAscii},
      {"KOI8-R", Charset::kAscii},
      {"UTF-16", Charset::kAscii},
  };
  for (const Case& c : cases) EXPECT_EQ(charsetForCodeset(c.codeset), c.charset) << c.codeset;
}

// The codeset is the text after the first '.' up to any '@' modifier. A name without a '.' gives
// an empty codeset.
TEST(TerminalSettings, ALocalesNameSaysItsCharacterSet) {
  struct Case {
    const char* name;
    const char* codeset;
  };
  const std::vector<Case> cases = {
      {"de_DE.UTF-8", "UTF-8"},
      {"en_US.utf8", "utf8"},
      {"de_DE.ISO-8859-15@euro", "ISO-8859-15"},
      {"de_DE@euro", ""},
      {"C", ""},
      {"", ""},
      {"sr_RS.UTF-8@latin", "UTF-8"},
  };
  for (const Case& c : cases) EXPECT_EQ(codesetOfLocaleName(c.name), c.codeset) << c.name;
}

// NO_COLOR turns colours off only when it is set and non-empty, and TERM=dumb turns them off too.
// An unset TERM does not, and output that is no terminal never gets colours.
TEST(TerminalSettings, ColoursOnlyOnATerminalThatWantsThem) {
  struct Case {
    const char* noColor;
    const char* term;
    bool terminal;
    bool colours;
  };
  const std::vector<Case> cases = {
      {nullptr, "xterm-256color", true, true},
      {nullptr, nullptr, true, true},
      {"", "xterm", true, true},  // an empty NO_COLOR does not count
      {"1", "xterm", true, false},
      {nullptr, "dumb", true, false},
      {nullptr, "xterm", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coloursWanted(c.noColor, c.term, c.terminal), c.colours)
        << (c.noColor ? c.noColor : "unset") << " " << (c.term ? c.term : "unset") << " "
        << c.terminal;
  }
}

// The whole text must be a number from 0 to 1000, written as a decimal or with an exponent.
// Leading spaces, trailing characters, a comma, negatives, infinity, NaN and overflow give no
// value.
TEST(TerminalSettings, PauseScaleTakesOnlyWholeNonNegativeNumbers) {
  struct Case {
    const char* text;
    std::optional<double> scale;
  };
  const std::vector<Case> cases = {
      {"0", 0.0},
      {"0.05", 0.05},
      {"2", 2.0},
      {"1e-1", 0.1},
      {nullptr, std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"0,5", std::nullopt},
      {"fast", std::nullopt},
      {" 1", std::nullopt},
      {"1x", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1000", 1000.0},
      {"1001", std::nullopt},   // beyond the longest pause that makes sense
      {"1e999", std::nullopt},  // out of range
  };
  for (const Case& c : cases) {
    // A range error left over from earlier must not count against the text.
    errno = ERANGE;
    EXPECT_EQ(parsePauseScale(c.text), c.scale) << (c.text ? c.text : "unset");
  }
}

}  // namespace
}  // namespace nerok
