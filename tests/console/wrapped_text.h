#pragma once

#include <string>
#include <string_view>

namespace nerok::testing {

// What is wrong with `shown` as `text` wrapped to `columns` columns, or
// the empty text when nothing is: a line wider than the screen, an empty
// line that the wrap put in (a line end it adds must end a line that shows
// something), or a difference beyond the line ends the wrap may put in and
// the blanks it may leave out right before them (those past the edge of a
// full line). Colour marks {f/b} of the scripted console take no columns; a
// tab runs to the next multiple of 8.
inline std::string wrapFault(std::string_view text, std::string_view shown, int columns) {
  int width = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char c = shown[i];
    if (c == '{' && shown.find('}', i) != std::string_view::npos) {
      i = shown.find('}', i);
    } else {
      width = c == '\n' ? 0 : c == '\t' ? (width / 8 + 1) * 8 : width + 1;
    }
    if (width > columns) {
      return "a line wider than " + std::to_string(columns) + ": " +
             std::string(shown.substr(shown.rfind('\n', i) + 1, 2 * columns));
    }
  }
  std::size_t i = 0;  // in text
  std::size_t j = 0;  // in shown
  bool atBreak = false;
  bool lineShown = false;  // the line in shown so far has more than colour marks
  bool inMark = false;
  while (i < text.size() || j < shown.size()) {
    if (i < text.size() && j < shown.size() && text[i] == shown[j]) {
      if (text[i] == '{' && text.find('}', i) != std::string_view::npos) {
        inMark = true;
      } else if (inMark) {
        inMark = text[i] != '}';
      } else {
        lineShown = text[i] != '\n';
      }
      ++i;
      ++j;
      atBreak = false;
    } else if (j < shown.size() && shown[j] == '\n') {
      if (!lineShown) {
        const std::size_t from = i < 40 ? 0 : i - 40;
        return "an empty line put in after '" + std::string(text.substr(from, i - from)) + "'";
      }
      ++j;  // a line end the wrap put in
      atBreak = true;
      lineShown = false;
    } else if (i < text.size() && (text[i] == ' ' || text[i] == '\t') && atBreak) {
      ++i;  // a blank past the edge
    } else {
      const std::size_t from = i < 40 ? 0 : i - 40;
      return "differs after '" + std::string(text.substr(from, i - from)) + "'";
    }
  }
  return {};
}

}  // namespace nerok::testing
