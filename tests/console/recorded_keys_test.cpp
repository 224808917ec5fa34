// Every key the terminal can put into the key buffer must survive a
// recording: written in its notation and read back as the same key. A key
// the reader refused would make the whole recording unreadable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/recording.h"
#include "console/terminal_keys.h"

namespace nerok {
namespace {

using namespace std::string_literals;

TEST(RecordedKeys, EveryKeyTheTerminalDecodesReadsBackAsItself) {
  struct Case {
    const char* what;
    Charset charset;
    std::string bytes;
  };
  // The longest sequence the decoder takes whole: Escape, "[", parameters
  // up to its limit, and the final byte.
  const std::string longest = "\x1b[" + std::string(30, ';') + "A";
  const std::vector<Case> cases = {
      {"printable keys and blanks", Charset::kUtf8, "a Z<1\t"},
      {"Enter, Backspace, control keys", Charset::kUtf8, "\r\x7f\x01\x1a"s + '\0'},
      {"arrows and function keys", Charset::kUtf8, "\x1b[A\x1b[1;5C\x1b[15~\x1bOP\x1b[[A"},
      {"Alt with a key", Charset::kUtf8, "\x1bx\x1b\r\x1b\xc3\xa4"},
      {"umlauts, the shade and a character outside Latin-1", Charset::kUtf8,
       "\xc3\xa4\xc2\xb0\xe2\x82\xac"},
      {"Latin-1 umlaut", Charset::kLatin1, "\xe4\xdf"},
      {"the longest escape sequence", Charset::kUtf8, longest},
      {"a runaway sequence cut at the limit", Charset::kUtf8,
       "\x1b[" + std::string(100, ';') + "A"},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(c.charset);
    std::vector<std::string> keys = decoder.feed(c.bytes);
    for (std::string& key : decoder.flush()) keys.push_back(key);
    ASSERT_FALSE(keys.empty()) << c.what;
    for (const std::string& key : keys) {
      EXPECT_TRUE(isKeyboardKey(key)) << c.what << ": " << keyNotation(key);
      EXPECT_EQ(keyFromNotation(keyNotation(key)), key) << c.what << ": " << keyNotation(key);
    }
  }
  // One byte more than any key the decoder makes is no key.
  EXPECT_FALSE(isKeyboardKey(longest + "A"));
}

}  // namespace
}  // namespace nerok
