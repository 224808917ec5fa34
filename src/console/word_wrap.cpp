#include "console/word_wrap.h"

#include <algorithm>

#include "console/terminal_utf8.h"

namespace nerok {
namespace {

constexpr int kTabStop = 8;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number, as the game prints them ("512", "-34").
bool isNumber(std::string_view word) {
  if (!word.empty() && word.front() == '-') word.remove_prefix(1);
  return !word.empty() && std::all_of(word.begin(), word.end(), isDigit);
}

bool isOperator(std::string_view word) { return word == "+" || word == "-" || word == "*"; }

}  // namespace

int WordWrap::widthOf(std::string_view character) {
  if (character == "\t") return kTabStop - column_ % kTabStop;
  return device_.columnsOf(character);
}

void WordWrap::print(std::string_view text) {
  while (!text.empty()) {
    const char c = text.front();
    if (c == '\n') {
      settleLastBlank();
      placeWord();
      out_ += '\n';
      column_ = 0;
      inWord_ = false;
      text.remove_prefix(1);
      continue;
    }
    if (isBlank(c)) {
      settleLastBlank();
      if (c == ' ' && width_ > 0 && bindsNext()) {
        unit_.emplace_back();
      } else {
        placeWord();
        placeBlank(c);
      }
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
    if (unit_.empty()) unit_.emplace_back();
    Word& word = unit_.back();
    if (word.pieces.empty() || word.pieces.back().foreground >= 0) word.pieces.emplace_back();
    word.pieces.back().text += character;
    word.text += character;
    word.columns += widthOf(character);
  }
  sendText();
}

void WordWrap::colour(int foreground, int background) {
  if (unit_.empty()) {
    sendText();
    device_.showColour(foreground, background);
    return;
  }
  unit_.back().pieces.push_back({{}, foreground, background});
}

void WordWrap::flush() {
  settleLastBlank();
  placeWord();
  sendText();
}

// At a blank after the last word held: whether it may bind the next word.
bool WordWrap::bindsNext() const {
  if (unit_.empty()) return false;
  const std::string& word = unit_.back().text;
  return isNumber(word) || (isOperator(word) && unit_.size() >= 2);
}

// Whether the last word held is bound to the one before it.
bool WordWrap::bound() const {
  const std::string& before = unit_[unit_.size() - 2].text;
  const std::string& last = unit_.back().text;
  return (isNumber(before) && isOperator(last)) || (isOperator(before) && isNumber(last));
}

// Once the word after a held blank is whole: if the blank binds nothing
// after all, what came before it is placed, and the blank after it. A sign
// after a number binds only when another number follows it.
void WordWrap::settleLastBlank() {
  if (unit_.size() < 2 || bound()) return;
  Word last = std::move(unit_.back());
  unit_.pop_back();
  if (unit_.size() >= 2 && isOperator(unit_.back().text)) {
    Word sign = std::move(unit_.back());
    unit_.pop_back();
    placeWord();
    placeBlank(' ');
    unit_.push_back(std::move(sign));
  }
  placeWord();
  placeBlank(' ');
  unit_.push_back(std::move(last));
}

void WordWrap::placeWord() {
  if (unit_.empty()) return;
  std::vector<Word> unit = std::move(unit_);
  unit_.clear();
  int columns = static_cast<int>(unit.size()) - 1;
  for (const Word& word : unit) columns += word.columns;
  // Words bound together move as one, unless they are wider than a line or
  // the first of them goes on a word already begun.
  if (unit.size() > 1 && (inWord_ || columns > width_)) {
    for (std::size_t i = 0; i < unit.size(); ++i) {
      if (i > 0) placeBlank(' ');
      placePieces(unit[i].pieces, unit[i].columns);
    }
    return;
  }
  std::vector<Held> pieces;
  for (const Word& word : unit) {
    if (!pieces.empty()) pieces.push_back({" "});
    pieces.insert(pieces.end(), word.pieces.begin(), word.pieces.end());
  }
  placePieces(pieces, columns);
}

void WordWrap::placePieces(const std::vector<Held>& pieces, int columns) {
  auto fits = [&] { return width_ == 0 || column_ + columns <= width_; };
  // A new word that does not fit begins the next line; the rest of a word
  // already begun stays on its line as far as it fits.
  if (!fits() && !inWord_ && column_ > 0) breakLine();
  const bool whole = fits();
  for (const Held& held : pieces) {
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
        const int width = widthOf(character);
        if (column_ > 0 && column_ + width > width_) breakLine();
        out_ += character;
        column_ += width;
      }
    }
  }
  if (whole) column_ += columns;
  if (std::any_of(pieces.begin(), pieces.end(), [](const Held& h) { return !h.text.empty(); })) {
    inWord_ = true;
  }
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
