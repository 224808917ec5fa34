#pragma once

#include <string_view>

namespace nerok {

// The columns a character takes in the web edition's terminal widget,
// whose widths are those of Unicode 11: two for the wide characters of East
// Asian scripts and most pictographs, none for combining marks and the other
// characters drawn in the cell before them, one otherwise.
int unicode11Columns(char32_t code);
// The same for a character of the game's encoding (a Latin-1 byte, or
// kForeignCharMark and its UTF-8).
int webColumnsOf(std::string_view character);

}  // namespace nerok
