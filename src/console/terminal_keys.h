#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/terminal_settings.h"

namespace nerok {

// Turns the bytes read from the keyboard into key texts for the key buffer:
//   printable characters      their one-character text (Latin-1); a character
//                             outside Latin-1 as kForeignCharMark + its UTF-8
//   Enter (\r, \n, or \r\n)   kKeyEnter
//   Backspace (DEL or ^H)     kKeyBackspace
//   Tab                       "\t"
//   Escape alone              kKeyEscape
//   ESC [ ... / ESC O x       one text for the whole sequence (arrows,
//                             function keys), and ESC + key for Alt+key
// Other control characters and malformed bytes are dropped. The bytes may
// arrive in pieces; a key split between two reads is put together. Bytes
// beyond ASCII are read as Latin-1 on a Latin-1 terminal, else as UTF-8.
class KeyDecoder {
 public:
  explicit KeyDecoder(Charset charset) : charset_(charset) {}

  // Decodes bytes that follow those fed before; returns the keys completed.
  std::vector<std::string> feed(std::string_view bytes);

  // True while the bytes so far end inside a key: an Escape that may begin a
  // sequence, an unfinished sequence, or part of a UTF-8 character.
  bool pending() const { return !pending_.empty(); }

  // No further bytes are coming soon: a pending Escape is a key of its own,
  // an unfinished sequence is taken as it is, part of a character is dropped.
  std::vector<std::string> flush();

 private:
  // Decodes the key at the start of bytes into keys; returns the bytes it
  // took, or 0 when more bytes are needed (never 0 when final).
  std::size_t decodeOne(std::string_view bytes, bool final, std::vector<std::string>& keys);
  std::size_t decodeEscape(std::string_view bytes, bool final, std::vector<std::string>& keys);
  std::size_t decodeHigh(std::string_view bytes, bool final, std::vector<std::string>& keys);
  std::vector<std::string> decode(bool final);

  Charset charset_;
  std::string pending_;
  bool afterCr_ = false;  // the last key was a \r, so a \n right after it is part of it
};

}  // namespace nerok
