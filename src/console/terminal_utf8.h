#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nerok {

// One UTF-8 character at the start of a byte string.
struct Utf8Char {
  enum class Kind {
    kChar,        // a complete, well-formed character
    kIncomplete,  // the bytes end inside a character that may still be completed
    kInvalid,     // the first byte cannot start a well-formed character here
  };
  Kind kind;
  char32_t code;       // the code point, for kChar
  std::size_t length;  // the bytes it takes, for kChar
};

// Decodes the first character of bytes (which must not be empty). Overlong
// forms, surrogates and code points beyond U+10FFFF count as invalid.
Utf8Char decodeUtf8(std::string_view bytes);

std::string encodeUtf8(char32_t code);

// The bytes that the first character of a text in the game's encoding takes
// (the text must not be empty): kForeignCharMark with the UTF-8 character
// after it, when that is a printable character outside Latin-1's controls;
// otherwise the one byte, whatever it is.
std::size_t gameCharacterLength(std::string_view text);

}  // namespace nerok
