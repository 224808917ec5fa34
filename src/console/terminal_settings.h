#pragma once

#include <optional>
#include <string_view>

namespace nerok {

// The character encoding the terminal expects. The game's texts are Latin-1
// bytes; on a UTF-8 terminal they are converted on the way in and out. On
// an ASCII terminal the characters beyond ASCII are shown by stand-ins; what
// is typed is read as UTF-8 there, the most likely encoding of a terminal
// whose locale is not set.
enum class Charset { kUtf8, kLatin1, kAscii };

// The encoding for a locale's character set name (as nl_langinfo(CODESET)
// reports it): UTF-8, Latin-1 for ISO-8859-1 and ISO-8859-15, and ASCII for
// everything else, the plain C locale's ANSI_X3.4-1968 included: the
// stand-ins are safe on any terminal.
Charset charsetForCodeset(std::string_view codeset);

// The character set named in a locale's name, as "UTF-8" in
// "de_DE.UTF-8@euro"; empty when the name has none.
std::string_view codesetOfLocaleName(std::string_view name);

// Whether colour codes may be sent: not when NO_COLOR is set to a non-empty
// value, not for TERM=dumb, and not when output goes to a file or pipe.
// A null pointer stands for an unset variable.
bool coloursWanted(const char* noColor, const char* term, bool outputIsTerminal);

// The value of NEROK_PAUSE_SCALE: a real number from 0 to kMaxPauseScale,
// written in full ("0", "0.05", "2"). Anything else, or no value, gives no
// scale. The bound keeps the longest pause (4 s) within a day or so, and its
// length in nanoseconds far inside 64 bits.
inline constexpr double kMaxPauseScale = 1000;
std::optional<double> parsePauseScale(const char* text);

}  // namespace nerok
