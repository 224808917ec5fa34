// The English catalog read as text: each translation keeps what the game
// joins to it or fills in, and what the player must type.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/source_texts.h"
#include "console/terminal_utf8.h"

namespace nerok::testing {
namespace {

// The gaps {name} of a text, each as often as it occurs.
std::multiset<std::string> gaps(const std::string& text) {
  std::multiset<std::string> found;
  for (std::size_t open = text.find('{'); open != std::string::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    found.insert(text.substr(open, close - open + 1));
  }
  return found;
}

std::string leadingBlanks(const std::string& text) {
  return text.substr(0, text.find_first_not_of(' '));
}

std::string trailingBlanks(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? text : text.substr(last + 1);
}

std::string translationOf(const std::string& id) {
  for (const Message& m : catalog()) {
    if (m.id == id) return m.text;
  }
  return {};
}

TEST(EnglishCatalog, IsReadWhole) {
  // Every message of the game is in it; a parser that lost entries would
  // make the checks below pass on nothing.
  EXPECT_GT(catalog().size(), 400u);
  EXPECT_EQ(translationOf("Bestaetigt."), "Acknowledged.");
}

TEST(EnglishCatalog, KeepsTheGapsAndTheBlanksAtBothEnds) {
  for (const Message& m : catalog()) {
    EXPECT_EQ(gaps(m.text), gaps(m.id)) << where(m) << m.id;
    EXPECT_EQ(leadingBlanks(m.text), leadingBlanks(m.id)) << where(m) << m.id;
    // A prompt's end, and a label's that a number follows, follow English
    // rules of their own (catalog_rules_test).
    if (gameSources().prompts.count(m.id) != 0) continue;
    if (gameSources().numberLabels.count(m.id) != 0) continue;
    EXPECT_EQ(trailingBlanks(m.text), trailingBlanks(m.id)) << where(m) << m.id;
  }
}

TEST(EnglishCatalog, KeepsTheMenuKeysAndWhatTextsBeginWith) {
  for (const Message& m : catalog()) {
    // "1 - ...", "K - ...": the key the menu takes, a letter shown in
    // lowercase in English.
    if (m.id.size() > 4 && m.id.compare(1, 3, " - ") == 0) {
      const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(m.id[0])));
      EXPECT_EQ(m.text.substr(0, 4), key + m.id.substr(1, 3)) << where(m) << m.id;
    }
    // ": ..." follows a name, "(" opens a bracket closed by the game.
    if (!m.id.empty() && (m.id[0] == ':' || m.id[0] == '(')) {
      EXPECT_EQ(m.text.substr(0, 1), m.id.substr(0, 1)) << where(m) << m.id;
    }
  }
}

TEST(EnglishCatalog, AsksForTheWordItAccepts) {
  const std::string word = translationOf("JA");
  ASSERT_FALSE(word.empty());
  EXPECT_NE(word, "JA");
  int prompts = 0;
  for (const Message& m : catalog()) {
    if (m.id.find("'JA'") == std::string::npos) continue;
    ++prompts;
    EXPECT_NE(m.text.find("'" + word + "'"), std::string::npos) << where(m) << m.text;
  }
  EXPECT_GT(prompts, 0);
}

TEST(EnglishCatalog, HoldsOnlyWhatTheConsoleShows) {
  // The console shows Latin-1: a character beyond it would become '?'. A
  // line break stands only inside a message (the help text).
  for (const Message& m : catalog()) {
    std::string_view rest = m.text;
    while (!rest.empty()) {
      const Utf8Char c = decodeUtf8(rest);
      ASSERT_EQ(c.kind, Utf8Char::Kind::kChar) << where(m) << "not UTF-8";
      EXPECT_TRUE((c.code >= 0x20 || c.code == '\n') && c.code != 0x7f &&
                  (c.code < 0x80 || c.code >= 0xa0) && c.code <= 0xff)
          << where(m) << "U+" << std::hex << static_cast<std::uint32_t>(c.code);
      rest.remove_prefix(c.length);
    }
  }
}

TEST(EnglishCatalog, TranslatesEveryText) {
  // A German text copied over unchanged; only these read the same in English.
  const std::set<std::string> same = {"Captain", "Crew"};
  for (const Message& m : catalog()) {
    if (same.count(m.id) == 0) {
      EXPECT_NE(m.text, m.id) << where(m);
    }
  }
}

}  // namespace
}  // namespace nerok::testing
