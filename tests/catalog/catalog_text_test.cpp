// The English catalog read as text: each translation keeps what the game
// joins to it or fills in, and what the player must type.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/terminal_utf8.h"

namespace nerok::testing {
namespace {

struct Message {
  std::string id;
  std::string text;
  int line;  // where the entry begins
};

// A quoted PO string's contents with the escapes resolved.
std::string unquoted(const std::string& quoted) {
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      out += quoted[i];
      continue;
    }
    const char c = quoted[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// The translated messages of the catalog, without its header.
std::vector<Message> readCatalog(const std::string& path) {
  std::ifstream file(path);
  std::vector<Message> messages;
  std::string line;
  std::string* field = nullptr;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.rfind("msgid ", 0) == 0) {
      messages.push_back({unquoted(line.substr(6)), "", number});
      field = &messages.back().id;
    } else if (line.rfind("msgstr ", 0) == 0 && !messages.empty()) {
      messages.back().text = unquoted(line.substr(7));
      field = &messages.back().text;
    } else if (line.rfind("\"", 0) == 0 && field != nullptr) {
      *field += unquoted(line);
    } else {
      field = nullptr;
    }
  }
  std::erase_if(messages, [](const Message& m) { return m.id.empty(); });
  return messages;
}

const std::vector<Message>& catalog() {
  static const std::vector<Message> messages = readCatalog(NEROK_CATALOG);
  return messages;
}

std::string where(const Message& m) { return "po/en.po:" + std::to_string(m.line) + ": "; }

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
  EXPECT_EQ(translationOf("Bestaetigt."), "Confirmed.");
}

TEST(EnglishCatalog, KeepsTheGapsAndTheBlanksAtBothEnds) {
  for (const Message& m : catalog()) {
    EXPECT_EQ(gaps(m.text), gaps(m.id)) << where(m) << m.id;
    EXPECT_EQ(leadingBlanks(m.text), leadingBlanks(m.id)) << where(m) << m.id;
    EXPECT_EQ(trailingBlanks(m.text), trailingBlanks(m.id)) << where(m) << m.id;
  }
}

TEST(EnglishCatalog, KeepsTheMenuKeysAndWhatTextsBeginWith) {
  for (const Message& m : catalog()) {
    // "1 - ...", "K - ...": the key the menu takes.
    if (m.id.size() > 4 && m.id.compare(1, 3, " - ") == 0) {
      EXPECT_EQ(m.text.substr(0, 4), m.id.substr(0, 4)) << where(m) << m.id;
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
  // The console shows Latin-1: a character beyond it would become '?'.
  for (const Message& m : catalog()) {
    std::string_view rest = m.text;
    while (!rest.empty()) {
      const Utf8Char c = decodeUtf8(rest);
      ASSERT_EQ(c.kind, Utf8Char::Kind::kChar) << where(m) << "not UTF-8";
      EXPECT_TRUE(c.code >= 0x20 && c.code != 0x7f && (c.code < 0x80 || c.code >= 0xa0) &&
                  c.code <= 0xff)
          << where(m) << "U+" << std::hex << static_cast<std::uint32_t>(c.code);
      rest.remove_prefix(c.length);
    }
  }
}

TEST(EnglishCatalog, TranslatesEveryText) {
  // A German text copied over unchanged; only these read the same in English.
  const std::set<std::string> same = {"Captain", "Crew", "Crew: ", "T - Tutorial", "Vernichter"};
  for (const Message& m : catalog()) {
    if (same.count(m.id) == 0) {
      EXPECT_NE(m.text, m.id) << where(m);
    }
  }
}

}  // namespace
}  // namespace nerok::testing
