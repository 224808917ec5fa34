#include "console/terminal_output.h"

#include <cwchar>

#include "console/console.h"
#include "console/terminal_utf8.h"

namespace nerok {
namespace {

constexpr unsigned char kShadeByte = 0xb0;
constexpr std::string_view kLightShade = "\u2591";
// Latin-1 has no shade block (its byte 0xB0 is the degree sign).
constexpr std::string_view kShadeStandIn = "#";
constexpr std::string_view kBackgroundOff = "\x1b[49m";

// What an ASCII terminal shows for a Latin-1 character from 0xA0 on.
std::string_view asciiStandIn(unsigned char b) {
  switch (b) {
    case 0xc4:
      return "Ae";
    case 0xd6:
      return "Oe";
    case 0xdc:
      return "Ue";
    case 0xe4:
      return "ae";
    case 0xf6:
      return "oe";
    case 0xfc:
      return "ue";
    case 0xdf:
      return "ss";
    case kShadeByte:
      return kShadeStandIn;
    default:
      return "?";
  }
}

// Console colour bits (blue 1, green 2, red 4) to ANSI order (red 1,
// green 2, blue 4): blue and red swap places.
int ansiIndex(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

}  // namespace

int foregroundCode(int colour) { return (colour & 8 ? 90 : 30) + ansiIndex(colour); }

int backgroundCode(int colour) { return (colour & 8 ? 100 : 40) + ansiIndex(colour); }

int encodedColumns(std::string_view character, Charset charset) {
  if (character.empty()) return 0;
  const auto b = static_cast<unsigned char>(character[0]);
  if (charset == Charset::kAscii) {
    return character.size() == 1 && b >= 0xa0 ? static_cast<int>(asciiStandIn(b).size()) : 1;
  }
  if (charset != Charset::kUtf8 || character.size() < 2) return 1;
  const Utf8Char c = decodeUtf8(character.substr(1));
  if (c.kind != Utf8Char::Kind::kChar) return 1;
  return ::wcwidth(static_cast<wchar_t>(c.code)) == 2 ? 2 : 1;
}

void OutputEncoder::setColour(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 15;
}

void OutputEncoder::showColour(std::string& out) {
  if (!colours_ || foreground_ == kUnknown) return;
  if (foreground_ == shownForeground_ && background_ == shownBackground_) return;
  out += "\x1b[" + std::to_string(foregroundCode(foreground_)) + ";" +
         std::to_string(backgroundCode(background_)) + "m";
  shownForeground_ = foreground_;
  shownBackground_ = background_;
}

std::string OutputEncoder::text(std::string_view text) {
  std::string out;
  bool coloured = false;  // the colour has been sent for this run of text
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      if (colours_ && shownBackground_ != kUnknown && shownBackground_ != kTerminalDefault) {
        out += kBackgroundOff;
        shownBackground_ = kTerminalDefault;
      }
      out += '\n';
      coloured = false;
      ++i;
      continue;
    }
    if (!coloured) {
      showColour(out);
      coloured = true;
    }
    encode(text, i, out);
  }
  return out;
}

// Appends the character at text[i] and moves i past it.
void OutputEncoder::encode(std::string_view text, std::size_t& i, std::string& out) const {
  const std::string_view character = text.substr(i, gameCharacterLength(text.substr(i)));
  i += character.size();
  const auto b = static_cast<unsigned char>(character[0]);
  if (b < 0x80) {
    // Texts can come from an edited save file: a control character must not
    // reach the terminal, where it could move the cursor, clear the screen
    // or start a command. Only the tab stays.
    const bool control = (b < 0x20 && b != '\t') || b == 0x7f;
    out += control ? '?' : static_cast<char>(b);
  } else if (character.size() > 1) {
    out += charset_ == Charset::kUtf8 ? character.substr(1) : "?";  // a foreign character
  } else if (b < 0xa0) {
    out += '?';
  } else if (charset_ == Charset::kAscii) {
    out += asciiStandIn(b);
  } else if (b == kShadeByte) {
    out += charset_ == Charset::kLatin1 ? kShadeStandIn : kLightShade;
  } else if (charset_ == Charset::kLatin1) {
    out += static_cast<char>(b);
  } else {
    out += encodeUtf8(b);
  }
}

std::string OutputEncoder::erase(int columns) {
  std::string out;
  showColour(out);
  out.append(columns, '\b');
  out.append(columns, ' ');
  out.append(columns, '\b');
  return out;
}

std::string OutputEncoder::erase(int column, int columns, int width) {
  if (width <= 0 || column + columns < width) return erase(columns);
  // The character ends in the last column. A terminal that has just written
  // there leaves the cursor on that column rather than after it, so a
  // backspace would land one column too far left: the cursor is sent to
  // the character's column instead.
  std::string out;
  showColour(out);
  const std::string toColumn = "\x1b[" + std::to_string(column + 1) + "G";
  out += toColumn;
  out.append(columns, ' ');
  out += toColumn;
  return out;
}

std::string OutputEncoder::backToLineAbove(int column) const {
  return "\x1b[A\x1b[" + std::to_string(column + 1) + "G";
}

std::string OutputEncoder::reset() const { return colours_ ? "\x1b[0m" : ""; }

}  // namespace nerok
