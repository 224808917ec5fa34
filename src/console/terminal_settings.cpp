#include "console/terminal_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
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
  if (name == "UTF8") return Charset::kUtf8;
  if (name == "ISO88591" || name == "ISO885915") return Charset::kLatin1;
  return Charset::kAscii;
}

std::string_view codesetOfLocaleName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view codeset = name.substr(dot + 1);
  return codeset.substr(0, codeset.find('@'));
}

bool coloursWanted(const char* noColor, const char* term, bool outputIsTerminal) {
  if (noColor != nullptr && noColor[0] != '\0') return false;
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return outputIsTerminal;
}

std::optional<double> parsePauseScale(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::nullopt;
  // Plain decimal notation only: strtod alone would also take leading
  // blanks, a plus sign, hexadecimal, "inf" and "nan". (std::from_chars
  // would do, but it brings a large floating-point parser into the binary
  // for this one setting.)
  if (text[0] == '+' || std::strspn(text, "0123456789.eE+-") != std::strlen(text)) {
    return std::nullopt;
  }
  char* rest = nullptr;
  errno = 0;
  const double value = std::strtod(text, &rest);
  if (*rest != '\0' || errno == ERANGE) return std::nullopt;
  if (!std::isfinite(value) || value < 0 || value > kMaxPauseScale) return std::nullopt;
  return value;
}

}  // namespace nerok
