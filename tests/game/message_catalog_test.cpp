#include "game/message_catalog.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/english.h"
#include "game/save_file.h"

namespace nerok::testing {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A compiled catalog as msgfmt writes one, without the optional hash table:
// the header, the originals' table, the translations' table, then the texts,
// each ended by a NUL.
std::string compiled(const Entries& entries, bool bigEndian = false) {
  std::string bytes;
  const auto word = [&](std::size_t value) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      bytes += static_cast<char>(value >> shift & 0xff);
    }
  };
  const std::size_t count = entries.size();
  word(0x950412de);
  word(0);
  word(count);
  word(28);
  word(28 + 8 * count);
  word(0);
  word(28 + 16 * count);
  std::string texts;
  std::size_t at = 28 + 16 * count;
  std::vector<std::pair<std::size_t, std::size_t>> originals;
  std::vector<std::pair<std::size_t, std::size_t>> translations;
  for (const auto& [original, translation] : entries) {
    originals.emplace_back(original.size(), at);
    at += original.size() + 1;
    texts += original + '\0';
  }
  for (const auto& [original, translation] : entries) {
    translations.emplace_back(translation.size(), at);
    at += translation.size() + 1;
    texts += translation + '\0';
  }
  for (const auto* table : {&originals, &translations}) {
    for (const auto& [length, offset] : *table) {
      word(length);
      word(offset);
    }
  }
  return bytes + texts;
}

const Entries kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Bestaetigt.", "Confirmed."},
    {"Schiff", "Ship"},
    {"Waehle deine Handlung.", "Choose your action."},
    {"\xc3\x9c"
     "berlebe.",
     "Survive."},
};

TEST(MessageCatalog, FindsEveryEntryAndNothingElseInEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    MessageCatalog catalog;
    ASSERT_TRUE(catalog.load(compiled(kEntries, bigEndian)));
    EXPECT_EQ(catalog.size(), kEntries.size());
    for (const auto& [original, translation] : kEntries) {
      EXPECT_EQ(catalog.find(original), translation) << original;
    }
    // Before the first, between entries, after the last, and a prefix.
    for (const char* missing : {"A", "Bestaetigt", "Bestaetigt.!", "Sc", "Zzz", "\xff"}) {
      EXPECT_EQ(catalog.find(missing), std::nullopt) << missing;
    }
  }
}

// A recording names the catalog by its fingerprint: the same for the same
// messages however the file is laid out or dated, another for any change
// of a message.
TEST(MessageCatalog, FingerprintFollowsTheMessagesAlone) {
  const auto fingerprint = [](const Entries& entries, bool bigEndian = false) {
    MessageCatalog catalog;
    EXPECT_TRUE(catalog.load(compiled(entries, bigEndian)));
    return catalog.fingerprint();
  };
  const std::string base = fingerprint(kEntries);
  EXPECT_EQ(base.size(), 16u);
  EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos) << base;
  EXPECT_EQ(fingerprint(kEntries, true), base);
  Entries redated = kEntries;
  redated[0].second += "PO-Revision-Date: 2027-01-01 00:00+0000\n";
  EXPECT_EQ(fingerprint(redated), base);
  Entries retranslated = kEntries;
  retranslated[2].second = "Vessel";
  EXPECT_NE(fingerprint(retranslated), base);
  // A text moved from one message into the next is another catalog.
  Entries moved = kEntries;
  moved[1].second = "Confirmed";
  moved[2].second = ".Ship";
  EXPECT_NE(fingerprint(moved), base);
}

TEST(MessageCatalog, RefusesFilesWhoseTablesDoNotHold) {
  const std::string good = compiled(kEntries);
  const auto setWord = [](std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> 8 * i & 0xff);
  };
  // The second original's table entry is at 28 + 8, the texts begin after
  // both tables.
  const std::size_t texts = 28 + 16 * kEntries.size();
  const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
      {"shorter than its header", [](std::string& b) { b.resize(20); }},
      {"another magic number", [](std::string& b) { b[0] = 'x'; }},
      {"an unknown major revision", [&](std::string& b) { setWord(b, 4, 1 << 16); }},
      {"more entries than the file holds", [&](std::string& b) { setWord(b, 8, 1000); }},
      {"a table beyond the end", [&](std::string& b) { setWord(b, 16, 1u << 31); }},
      {"a text beyond the end", [&](std::string& b) { setWord(b, 40, 1u << 30); }},
      {"a text longer than the file", [&](std::string& b) { setWord(b, 36, 0xfffffff0); }},
      {"a text without its NUL", [&](std::string& b) { b[texts] = 'x'; }},
      {"cut inside the texts", [](std::string& b) { b.resize(b.size() - 3); }},
      {"originals out of order", [&](std::string& b) { b.replace(b.find("Schiff"), 6, "Achiff"); }},
  };
  for (const auto& [name, spoil] : cases) {
    std::string bytes = good;
    spoil(bytes);
    MessageCatalog catalog;
    EXPECT_FALSE(catalog.load(bytes)) << name;
    EXPECT_TRUE(catalog.empty()) << name;
    EXPECT_EQ(catalog.find("Schiff"), std::nullopt) << name;
  }
}

// The game's own compiled catalog gives exactly what gettext gives for
// each of its messages.
TEST(MessageCatalog, AnswersAsGettextForTheEnglishCatalog) {
  const std::optional<std::string> bytes =
      readFile(NEROK_TEST_LOCALEDIR "/en/LC_MESSAGES/nerok.mo");
  ASSERT_TRUE(bytes);
  MessageCatalog catalog;
  ASSERT_TRUE(catalog.load(*bytes));
  ASSERT_GT(catalog.size(), 100u);
  const English language;
  ASSERT_TRUE(language.ready());
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const std::string original(catalog.original(i));
    EXPECT_EQ(catalog.find(original), catalog.translation(i)) << original;
    EXPECT_EQ(dgettext("nerok", original.c_str()), catalog.translation(i)) << original;
  }
  EXPECT_EQ(catalog.find("Kein Text des Spiels"), std::nullopt);
}

}  // namespace
}  // namespace nerok::testing
