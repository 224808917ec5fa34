#include "console/terminal_settings.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace nerok {

Charset charsetForCodeset(std::string_view codeset) {
  // Names are compared without case and without "-" or "_", so that
  // "ISO-8859-1", "iso88591" and "ISO_8859-1" all count.
  std::string name;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return name == "ISO88591" || name == "ISO885915" ? Charset::kLatin1 : Charset::kUtf8;
}

bool coloursWanted(const char* noColor, const char* term, bool outputIsTerminal) {
  if (noColor != nullptr && noColor[0] != '\0') return false;
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return outputIsTerminal;
}

std::optional<double> parsePauseScale(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* end = text + std::strlen(text);
  double value = 0;
  auto [rest, error] = std::from_chars(text, end, value);
  if (error != std::errc() || rest != end || text == end) return std::nullopt;
  if (!std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

}  // namespace nerok
