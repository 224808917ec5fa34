/*
 * Decodes and encodes single UTF-8 characters, rejecting every malformed form on decode. It also
 * measures one character of the game's encoding, where kForeignCharMark introduces an embedded
 * UTF-8 character; decodeUtf8 supplies that check.
 */
#include "console/terminal_utf8.h"

#include "console/console.h"

namespace nerok {

Utf8Char decodeUtf8(std::string_view bytes) {
  constexpr Utf8Char kInvalid{Utf8Char::Kind::kInvalid, 0, 0};
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {Utf8Char::Kind::kChar, lead, 1};

  std::size_t length = 0;
  char32_t code = 0;
  // The range the second byte must fall in; it excludes overlong forms,
  // surrogates and code points beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  // The lead byte fixes the length and supplies its payload bits. 0x80-0xc1 and 0xf5-0xff fall to
  // kInvalid, since 0xc0 and 0xc1 could only start overlong forms.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
    // A second byte below 0xa0 after 0xe0 would be overlong, and one above 0x9f after 0xed would
    // give a surrogate.
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return kInvalid;
  }

  for (std::size_t i = 1; i < length; ++i) {
    // This is checked before each read, so a prefix that is valid so far reports kIncomplete
    // rather than kInvalid.
    if (i >= bytes.size()) return {Utf8Char::Kind::kIncomplete, 0, 0};
    const unsigned char next = byte(i);
    const bool fits = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xbf);
    if (!fits) return kInvalid;
    // Example: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
    code = (code << 6) | (next & 0x3f);
  }
  return {Utf8Char::Kind::kChar, code, length};
}

std::string encodeUtf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
  return out;
}

std::size_t gameCharacterLength(std::string_view text) {
  // The mark stands alone as one byte unless a complete character of at least U+00A0 follows it.
  if (text.size() < 2 || text[0] != kForeignCharMark) return 1;
  const Utf8Char c = decodeUtf8(text.substr(1));
  return c.kind == Utf8Char::Kind::kChar && c.code >= 0xa0 ? 1 + c.length : 1;
}

}  // namespace nerok
