#include "console/terminal_output.h"

#include "console/console.h"
#include "console/terminal_utf8.h"

namespace nerok {
namespace {

constexpr unsigned char kShadeByte = 0xb0;
constexpr std::string_view kLightShade = "\u2591";
// Latin-1 has no shade block (its byte 0xB0 is the degree sign).
constexpr std::string_view kShadeStandIn = "#";
constexpr std::string_view kBackgroundOff = "\x1b[49m";

// Console colour bits (blue 1, green 2, red 4) to ANSI order (red 1,
// green 2, blue 4): blue and red swap places.
int ansiIndex(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

}  // namespace

int foregroundCode(int colour) { return (colour & 8 ? 90 : 30) + ansiIndex(colour); }

int backgroundCode(int colour) { return (colour & 8 ? 100 : 40) + ansiIndex(colour); }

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
  const auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    // Texts can come from an edited save file: a control character must not
    // reach the terminal, where it could move the cursor, clear the screen
    // or start a command. Only the tab stays.
    const bool control = (b < 0x20 && b != '\t') || b == 0x7f;
    out += control ? '?' : static_cast<char>(b);
    ++i;
    return;
  }
  if (b == static_cast<unsigned char>(kForeignCharMark) && i + 1 < text.size()) {
    const Utf8Char c = decodeUtf8(text.substr(i + 1));
    if (c.kind == Utf8Char::Kind::kChar && c.code >= 0xa0) {
      out += charset_ == Charset::kUtf8 ? text.substr(i + 1, c.length) : "?";
      i += 1 + c.length;
      return;
    }
  }
  ++i;
  if (b < 0xa0) {
    out += '?';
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

std::string OutputEncoder::reset() const { return colours_ ? "\x1b[0m" : ""; }

}  // namespace nerok
