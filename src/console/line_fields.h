#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nerok {

// The first field of a typed line read as a number: leading blanks and tabs
// are skipped, the field ends at a comma, blank or tab, and it is read as a
// decimal integer up to its first non-digit. A field with a decimal point or
// an exponent letter (e, E, d, D) is read as a real and rounded half to even.
// Anything that is not a number reads as 0; values beyond 32 bits saturate.
std::int32_t parseNumberField(std::string_view line);

// A typed line read as a text: leading blanks and tabs are skipped, the text
// ends at the first comma; a text that begins with a double quote runs to the
// next double quote, commas included, and the quotes are dropped.
std::string parseTextField(std::string_view line);

// The sign-column format of every number the game prints: "-5", " 0", " 42".
std::string signColumn(std::int32_t value);

}  // namespace nerok
