/*
 * Turns a typed line into a 32-bit number or a text, and formats numbers with a sign column.
 * parseNumberField cuts the first field with firstField, then hands it to readReal when it holds a
 * point or an exponent letter and to readInteger otherwise. Both readers saturate at the 32-bit
 * bounds instead of overflowing.
 */
#include "console/line_fields.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace nerok {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

// Skips leading blanks and tabs, then takes characters up to the first comma, blank or tab; an
// all-blank line gives an empty field.
std::string_view firstField(std::string_view line) {
  std::size_t begin = 0;
  while (begin < line.size() && isBlank(line[begin])) ++begin;
  std::size_t end = begin;
  while (end < line.size() && line[end] != ',' && !isBlank(line[end])) ++end;
  return line.substr(begin, end - begin);
}

std::int32_t readInteger(std::string_view field) {
  std::size_t i = 0;
  bool negative = false;
  // A lone sign with no digits after it leaves magnitude at 0, so "-" reads as 0.
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  std::int64_t magnitude = 0;
  for (; i < field.size() && isDigit(field[i]); ++i) {
    magnitude = magnitude * 10 + (field[i] - '0');
    // Capping at kMax + 1 keeps the 64-bit product from overflowing on long digit runs, yet lets
    // -2147483648 come out exact; a positive 2147483648 is cut to kMax below.
    if (magnitude > kMax + 1) magnitude = kMax + 1;  // saturated, stays in range
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > kMax) value = kMax;
  if (value < kMin) value = kMin;
  return static_cast<std::int32_t>(value);
}

// The longest prefix of the field that forms a real number:
// [sign] digits [. digits] [exponent [sign] digits], with d and D as exponent
// letters too. Returns 0 when the prefix holds no digit.
std::int32_t readReal(std::string_view field) {
  std::string text;
  std::size_t i = 0;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) text += field[i++];
  bool anyDigit = false;
  for (; i < field.size() && isDigit(field[i]); ++i, anyDigit = true) text += field[i];
  if (i < field.size() && field[i] == '.') {
    text += field[i++];
    for (; i < field.size() && isDigit(field[i]); ++i, anyDigit = true) text += field[i];
  }
  // A field like "." or "-e5" has no mantissa digit and reads as 0 here.
  if (!anyDigit) return 0;
  if (i < field.size() && isExponentLetter(field[i])) {
    std::size_t j = i + 1;
    // d and D reach strtod as e; an exponent letter with no digits after it is dropped, so "2e"
    // reads as 2.
    std::string exponent = "e";
    if (j < field.size() && (field[j] == '+' || field[j] == '-')) exponent += field[j++];
    bool expDigit = false;
    for (; j < field.size() && isDigit(field[j]); ++j, expDigit = true) exponent += field[j];
    if (expDigit) text += exponent;
  }
  double value = std::strtod(text.c_str(), nullptr);
  // An exponent too large, such as 1e999, makes strtod give infinity, which lands here as kMax;
  // 1e10 gives 2147483647 the same way.
  if (!(value < static_cast<double>(kMax))) return static_cast<std::int32_t>(kMax);
  if (!(value > static_cast<double>(kMin))) return static_cast<std::int32_t>(kMin);
  // With the default rounding mode, halves go to even: 2.5 gives 2, 3.5 gives 4.
  return static_cast<std::int32_t>(std::rint(value));  // ties to even, inlined
}

}  // namespace

std::int32_t parseNumberField(std::string_view line) {
  std::string_view field = firstField(line);
  for (char c : field) {
    // One point or exponent letter anywhere makes the field a real, so "1.2.3" goes to readReal,
    // which reads "1.2" and gives 1.
    if (c == '.' || isExponentLetter(c)) return readReal(field);
  }
  return readInteger(field);
}

std::string parseTextField(std::string_view line) {
  std::size_t begin = 0;
  while (begin < line.size() && isBlank(line[begin])) ++begin;
  std::string_view rest = line.substr(begin);
  // A quote with no closing quote runs to the end of the line, since find gives npos and substr
  // then takes the rest.
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    return std::string(rest.substr(0, rest.find('"')));
  }
  return std::string(rest.substr(0, rest.find(',')));
}

std::string signColumn(std::int32_t value) {
  std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

}  // namespace nerok
