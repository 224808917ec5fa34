#include "console/word_wrap.h"

#include <algorithm>

#include "console/terminal_utf8.h"

namespace nerok {
namespace {

constexpr int kTabStop = 8;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int WordWrap::widthOf(std::string_view character) {
  if (character == "\t") return kTabStop - column_ % kTabStop;
  return device_.columnsOf(character);
}

void WordWrap::print(std::string_view text) {
  while (!text.empty()) {
    const char c = text.front();
    if (c == '\n') {
      placeWord();
      out_ += '\n';
      column_ = 0;
      inWord_ = false;
      text.remove_prefix(1);
      continue;
    }
    if (isBlank(c)) {
      placeWord();
      placeBlank(c);
      text.remove_prefix(1);
      continue;
    }
    const std::string_view character = text.substr(0, gameCharacterLength(text));
    text.remove_prefix(character.size());
    if (width_ == 0) {
      out_ += character;
      column_ += widthOf(character);
      inWord_ = true;
      continue;
    }
    if (held_.empty() || held_.back().foreground >= 0) held_.emplace_back();
    held_.back().text += character;
    heldColumns_ += widthOf(character);
  }
  sendText();
}

void WordWrap::colour(int foreground, int background) {
  if (held_.empty()) {
    sendText();
    device_.showColour(foreground, background);
    return;
  }
  held_.push_back({{}, foreground, background});
}

void WordWrap::flush() {
  placeWord();
  sendText();
}

void WordWrap::placeWord() {
  if (held_.empty()) return;
  auto fits = [&] { return width_ == 0 || column_ + heldColumns_ <= width_; };
  // A new word that does not fit begins the next line; the rest of a word
  // already begun stays on its line as far as it fits.
  if (!fits() && !inWord_ && column_ > 0) breakLine();
  const bool whole = fits();
  for (const Held& held : held_) {
    if (held.foreground >= 0) {
      sendText();
      device_.showColour(held.foreground, held.background);
    } else if (whole) {
      out_ += held.text;
    } else {
      // Longer than the line: broken at the edge.
      for (std::string_view rest = held.text; !rest.empty();) {
        const std::string_view character = rest.substr(0, gameCharacterLength(rest));
        rest.remove_prefix(character.size());
        const int columns = widthOf(character);
        if (column_ > 0 && column_ + columns > width_) breakLine();
        out_ += character;
        column_ += columns;
      }
    }
  }
  if (whole) column_ += heldColumns_;
  held_.clear();
  heldColumns_ = 0;
  inWord_ = true;
}

void WordWrap::placeBlank(char blank) {
  inWord_ = false;
  const int columns = widthOf(std::string_view(&blank, 1));
  if (width_ > 0 && column_ + columns > width_) {
    // Past the edge: the line is full, and the next word begins a new one.
    // (Only a tab can be too wide for an empty line.)
    if (column_ > 0) column_ = std::max(column_, width_);
    return;
  }
  out_ += blank;
  column_ += columns;
}

void WordWrap::breakLine() {
  out_ += '\n';
  column_ = 0;
}

void WordWrap::sendText() {
  if (out_.empty()) return;
  device_.showText(out_);
  out_.clear();
}

WordWrap::Echo WordWrap::echo(std::string_view character) {
  flush();
  Echo echo{column_, widthOf(character), false, 0};
  if (width_ > 0 && column_ > 0 && column_ + echo.columns > width_) {
    echo.brokeLine = true;
    echo.columnAbove = column_;
    breakLine();
    echo.column = 0;
    echo.columns = widthOf(character);  // a tab is wider at the start of a line
  }
  out_ += character;
  column_ += echo.columns;
  inWord_ = !(character.size() == 1 && isBlank(character[0]));
  sendText();
  return echo;
}

void WordWrap::backTo(int column) { column_ = column; }

void WordWrap::startOfLine() {
  flush();
  column_ = 0;
  inWord_ = false;
}

}  // namespace nerok
