/*
 * Tests KeyDecoder, which turns raw terminal bytes into one string per key. Printable ASCII stays
 * as itself. Latin-1 characters such as umlauts become their single byte, while other characters,
 * the degree sign included, are kept as a 0x80 mark followed by their UTF-8 bytes. Bytes that form
 * no character become "^~", control keys become caret names, and escape sequences stay whole. Each
 * feed returns the keys its bytes complete and holds back the bytes of an unfinished key. pending
 * reports whether anything is held, and flush turns the held bytes into keys when no more bytes
 * are coming.
 */
#include "console/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace nerok {
namespace {

using Keys = std::vector<std::string>;
using namespace std::string_literals;

// These are strings built from the console constants, so they compare directly with the decoder's
// output.
const std::string kEnter(kKeyEnter);
const std::string kBackspace(kKeyBackspace);
const std::string kEscape(kKeyEscape);

struct KeyCase {
  const char* what;
  std::string bytes;
  Keys keys;
};

// Bytes that form whole keys: decoded at once, nothing left waiting.
void expectWholeKeys(Charset charset, const std::vector<KeyCase>& cases) {
  // A new decoder for each case keeps bytes held back from one case out of the next.
  for (const KeyCase& c : cases) {
    KeyDecoder decoder(charset);
    EXPECT_EQ(decoder.feed(c.bytes), c.keys) << c.what;
    // pending being false means no byte is waiting for a later read.
    EXPECT_FALSE(decoder.pending()) << c.what;
  }
}

// Only an LF right after a CR is absorbed into that CR's Enter, so LF CR and CR LF LF each give
// two Enters. An invalid UTF-8 form gives one "^~" per byte, and the next byte starts fresh, as
// the "\xc3x" case shows.
TEST(KeyDecoder, DecodesWholeKeysFromAUtf8Terminal) {
  expectWholeKeys(
      Charset::kUtf8,
      {
          {"letters keep their case", "aZ", {"a", "Z"}},
          {"digits and blanks", "1 ", {"1", " "}},
          {"Enter as CR", "\r", {kEnter}},
          {"Enter as LF", "\n", {kEnter}},
          {"CR LF is one Enter", "\r\n", {kEnter}},
          {"two CRs are two Enters", "\r\r", {kEnter, kEnter}},
          {"LF CR is two Enters", "\n\r", {kEnter, kEnter}},
          {"CR LF LF is two Enters", "\r\n\n", {kEnter, kEnter}},
          {"Backspace as DEL and as Ctrl-H", "\x7f\b", {kBackspace, kBackspace}},
          {"tab", "\t", {"\t"}},
          {"other control keys count as keys without a character",
           "\x01\x03\x1a\x04"s + '\0' + "a",
           {"^A", "^C", "^Z", "^D", "^@", "a"}},
          {"arrow key", "\x1b[A", {"\x1b[A"}},
          {"arrow with modifier", "\x1b[1;5C", {"\x1b[1;5C"}},
          {"function key with number", "\x1b[15~", {"\x1b[15~"}},
          {"application-mode key", "\x1bOP", {"\x1bOP"}},
          {"Linux console F1", "\x1b[[A", {"\x1b[[A"}},
          {"Alt+letter", "\x1bx", {"\x1bx"}},
          {"Alt+Enter", "\x1b\r", {"\x1b\r"}},
          {"Alt+umlaut", "\x1b\xc3\xa4", {"\x1b\xc3\xa4"}},
          {"Escape twice, then an arrow", "\x1b\x1b\x1b[D", {kEscape, kEscape, "\x1b[D"}},
          {"keys around a sequence", "ab\x1b[Dc", {"a", "b", "\x1b[D", "c"}},
          {"umlauts become Latin-1 bytes", "\xc3\xa4\xc3\x9f", {"\xe4", "\xdf"}},
          {"no-break space", "\xc2\xa0", {"\xa0"}},
          {"degree sign is kept as typed, not as the shade byte", "\xc2\xb0", {"\x80\xc2\xb0"}},
          {"euro sign as a foreign character", "\xe2\x82\xac", {"\x80\xe2\x82\xac"}},
          {"four-byte character", "\xf0\x9f\x9a\x80", {"\x80\xf0\x9f\x9a\x80"}},
          {"C1 control is a key without a character", "\xc2\x85x", {"^~", "x"}},
          {"stray continuation byte", "\x80x", {"^~", "x"}},
          {"byte that never starts a character", "\xffx", {"^~", "x"}},
          {"overlong slash", "\xc0\xafx", {"^~", "^~", "x"}},
          {"overlong three-byte form", "\xe0\x80\xafx", {"^~", "^~", "^~", "x"}},
          {"surrogate", "\xed\xa0\x80x", {"^~", "^~", "^~", "x"}},
          {"beyond U+10FFFF", "\xf4\x90\x80\x80x", {"^~", "^~", "^~", "^~", "x"}},
          {"a lead byte cut off by an ASCII letter", "\xc3x", {"^~", "x"}},
      });
}

// With Latin-1, every byte from 0xa0 up is a character, while the bytes 0x80 to 0x9f become "^~".
TEST(KeyDecoder, DecodesWholeKeysFromALatin1Terminal) {
  expectWholeKeys(
      Charset::kLatin1,
      {
          {"umlaut as its byte", "\xe4\xf6", {"\xe4", "\xf6"}},
          {"degree sign as its byte", "\xb0", {"\xb0"}},
          {"what would be UTF-8 is two Latin-1 characters", "\xc3\xa4", {"\xc3", "\xa4"}},
          {"C1 bytes are keys without a character", "\x85\x9bx", {"^~", "^~", "x"}},
          {"Alt+umlaut", "\x1b\xe4", {"\x1b\xe4"}},
          {"arrow key", "\x1b[B", {"\x1b[B"}},
          {"CR LF", "\r\n", {kEnter}},
      });
}

// A terminal whose locale names neither encoding most likely sends UTF-8.
TEST(KeyDecoder, ReadsUtf8FromAnAsciiTerminal) {
  // The ASCII charset decodes as UTF-8, so a lone 0xe4, valid in Latin-1, yields "^~".
  expectWholeKeys(Charset::kAscii,
                  {
                      {"umlauts become Latin-1 bytes", "\xc3\xa4\xc3\x9f", {"\xe4", "\xdf"}},
                      {"euro sign as a foreign character", "\xe2\x82\xac", {"\x80\xe2\x82\xac"}},
                      {"Alt+umlaut", "\x1b\xc3\xa4", {"\x1b\xc3\xa4"}},
                      {"a byte that is no UTF-8", "\xe4x", {"^~", "x"}},
                  });
}

// The keys of a choice are single characters, so a key of two or more bytes starting with Escape
// can never match one.
TEST(KeyDecoder, EveryKeyWithoutACharacterIsLongerThanOneByte) {
  // Menus compare keys with one-character choices; no sequence may equal one.
  KeyDecoder decoder(Charset::kUtf8);
  for (const std::string& key : decoder.feed("\x1b[A\x1bOP\x1b[[B\x1bq\x1b[1;2D\x1b[3~")) {
    // Printing from the second byte keeps the raw Escape out of the failure message.
    EXPECT_GT(key.size(), 1u) << key.substr(1);
    EXPECT_EQ(key[0], '\x1b');
  }
}

// Keys from each feed are joined in order, so a key is only returned once its last byte has
// arrived.
TEST(KeyDecoder, PutsTogetherKeysSplitBetweenReads) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    Keys keys;
  };
  // An Escape at the end of one read stays held, so the next read's "x" completes Alt+x.
  const std::vector<Case> cases = {
      {"arrow in two reads", {"\x1b[", "A"}, {"\x1b[A"}},
      {"arrow in three reads", {"\x1b", "[1;5", "C"}, {"\x1b[1;5C"}},
      {"umlaut in two reads", {"\xc3", "\xa4"}, {"\xe4"}},
      {"euro sign byte by byte", {"\xe2", "\x82", "\xac"}, {"\x80\xe2\x82\xac"}},
      {"CR and LF in two reads", {"a\r", "\nb"}, {"a", kEnter, "b"}},
      {"Escape, then a letter soon after", {"ab\x1b", "x"}, {"a", "b", "\x1bx"}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(Charset::kUtf8);
    Keys keys;
    for (const std::string& read : c.reads) {
      for (std::string& key : decoder.feed(read)) keys.push_back(key);
    }
    EXPECT_EQ(keys, c.keys) << c.what;
    EXPECT_FALSE(decoder.pending()) << c.what;
  }
}

// In each case the bytes end in an unfinished key. flush then turns a lone Escape into kEscape and
// returns ESC [ or ESC O whole, and it gives one "^~" for each leftover byte of a cut character.
TEST(KeyDecoder, FlushDecidesWhatIsLeftWhenNoMoreBytesCome) {
  struct Case {
    const char* what;
    std::string bytes;
    Keys beforeFlush;
    Keys onFlush;
  };
  const std::vector<Case> cases = {
      {"a lone Escape", "\x1b", {}, {kEscape}},
      {"Escape after letters", "ab\x1b", {"a", "b"}, {kEscape}},
      {"ESC [ without its end, as Alt+[ sends it", "\x1b[", {}, {"\x1b["}},
      {"ESC O without its end, as Alt+O sends it", "\x1bO", {}, {"\x1bO"}},
      {"part of a character is a key without one", "x\xe2\x82", {"x"}, {"^~", "^~"}},
      {"Escape and part of a character", "\x1b\xc3", {}, {kEscape, "^~"}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(Charset::kUtf8);
    EXPECT_EQ(decoder.feed(c.bytes), c.beforeFlush) << c.what;
    EXPECT_TRUE(decoder.pending()) << c.what;
    EXPECT_EQ(decoder.flush(), c.onFlush) << c.what;
    EXPECT_FALSE(decoder.pending()) << c.what;
    // Once flush has run, nothing remains held, so "k" comes back on its own instead of being
    // joined to earlier bytes.
    EXPECT_EQ(decoder.feed("k"), Keys{"k"}) << c.what << ": the next key stands alone";
  }
}

// One hundred semicolons run past the decoder's sequence limit. The cut sequence still comes out
// starting with Escape, and the CR and "z" after it remain keys of their own.
TEST(KeyDecoder, ARunawaySequenceDoesNotSwallowTheKeysAfterIt) {
  KeyDecoder decoder(Charset::kUtf8);
  Keys keys = decoder.feed("\x1b[" + std::string(100, ';') + "A\rz");
  // Requiring at least three keys makes the indexing below safe, whatever number of keys the
  // runaway sequence turns into.
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[0][0], '\x1b');
  EXPECT_EQ(keys[keys.size() - 2], kEnter);
  EXPECT_EQ(keys.back(), "z");
  EXPECT_FALSE(decoder.pending());
}

}  // namespace
}  // namespace nerok
