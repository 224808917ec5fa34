// The English catalog against what the code does with each message: menu
// lines fit the screen and show their keys as typed, prompts leave room for
// the answer, and a number gap brings its own blank.

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/source_texts.h"

namespace nerok::testing {
namespace {

const Message* messageWithId(const std::string& id) {
  for (const Message& m : catalog()) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

// "1 - ...", "K - ...": a line of a menu, whose first character is the key.
bool isMenuLine(const std::string& id) {
  return id.size() > 4 && std::isalnum(static_cast<unsigned char>(id[0])) &&
         id.compare(1, 3, " - ") == 0;
}

// Columns of a UTF-8 text whose characters are all Latin-1, one column each.
std::size_t columns(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return count;
}

// The names the player types are read as lines of up to 200 characters, and
// no menu line could hold the longest of them. The bound is a first and a
// last name of ordinary length; the German command menu holds a name of
// only 8. A number is at most 11 columns wide ("-2147483648"), and a menu
// line that ends in a colon is followed by one and by ")" or "%)".
constexpr std::size_t kLongestName = 24;
constexpr std::size_t kWidestNumber = 11;
constexpr std::size_t kAfterNumber = 2;

std::size_t filledWidth(const std::string& text) {
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    if (close == std::string::npos) {
      filled += text[i];
      continue;
    }
    const std::string name = text.substr(i + 1, close - i - 1);
    const bool number = gameSources().numberGaps.count(name) != 0;
    filled += std::string(number ? kWidestNumber : kLongestName, 'x');
    i = close;
  }
  std::size_t width = columns(filled);
  const std::size_t last = filled.find_last_not_of(' ');
  if (last != std::string::npos && filled[last] == ':') width += kWidestNumber + kAfterNumber;
  return width;
}

TEST(EnglishCatalogRules, TheSourcesAreReadWhole) {
  // Each way the code hands a prompt over is found: a text in the call, a
  // table's column, a name given its text above, a helper that passes the
  // question on, and a helper that passes on whether "? " follows.
  const SourceTexts& s = gameSources();
  const std::pair<const char*, bool> known[] = {
      {"Bitte Koordinatenwert eingeben: ", false},
      {"Wieviel Schildenergie?", false},
      {"Neben dir siehst du deinen ersten Offizier. Sein Name ist ", false},
      {"Wer bist du? (achte auf Gross-/Kleinschreibung)", false},
      {"Bestaetige mit 'JA': ", true},
      {"Wie viel Energie moechtest du uns geben?", false},
      {"Antwort: ", true},
  };
  for (const auto& [prompt, questionMark] : known) {
    ASSERT_EQ(s.prompts.count(prompt), 1u) << prompt;
    EXPECT_EQ(s.prompts.at(prompt), questionMark) << prompt;
  }
  EXPECT_GT(s.prompts.size(), 20u);
  EXPECT_EQ(s.numberGaps.count("count"), 1u);
  EXPECT_EQ(s.otherGaps.count("officer"), 1u);
  EXPECT_EQ(s.letterKeys.count('k'), 1u);
  // A label in a printLine call, a table's column, and a single value's.
  for (const char* label : {"Unsere Energie: ", "Unsere Schilde: ", "Unsere Waffenstaerke: ",
                            "(0 zum abbrechen; max: ", "3 - Schilde aufladen. (Schild: "}) {
    EXPECT_EQ(s.numberLabels.count(label), 1u) << label;
  }
  for (const auto& [prompt, questionMark] : s.prompts) {
    EXPECT_NE(messageWithId(prompt), nullptr) << "a prompt the catalog lacks: " << prompt;
  }
}

TEST(EnglishCatalogRules, MenuLinesFitTheScreenWithTheirNamesFilled) {
  int lines = 0;
  for (const Message& m : catalog()) {
    if (!isMenuLine(m.id)) continue;
    ++lines;
    EXPECT_LE(filledWidth(m.text), 80u) << where(m) << m.text;
  }
  EXPECT_GT(lines, 50);
}

TEST(EnglishCatalogRules, MenuLinesEndTheirOrderWithAFullStop) {
  // "3 - Charge the shield. (Currently: 100)": the order, then what it
  // costs or a value in brackets.
  for (const Message& m : catalog()) {
    if (!isMenuLine(m.id)) continue;
    const std::string order = m.text.substr(0, m.text.find(" ("));
    EXPECT_EQ(order.back(), '.') << where(m) << m.text;
  }
}

TEST(EnglishCatalogRules, LetterKeysAreShownAsTheyAreTyped) {
  // The menus take lowercase letters only; an English menu line shows the
  // key the player must press.
  for (const char key : gameSources().letterKeys) {
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(key))) << key;
  }
  for (const Message& m : catalog()) {
    if (!isMenuLine(m.id) || !std::isalpha(static_cast<unsigned char>(m.id[0]))) continue;
    const char shown = m.text[0];
    EXPECT_EQ(shown, std::tolower(static_cast<unsigned char>(m.id[0]))) << where(m) << m.text;
    EXPECT_EQ(gameSources().letterKeys.count(shown), 1u) << where(m) << "no menu takes " << shown;
  }
}

TEST(EnglishCatalogRules, AskingForYesSaysCapitals) {
  // "yes" in lowercase cancels the order. Each order asks for it once, so
  // no prompt asks to confirm "once more" or "again".
  int prompts = 0;
  for (const Message& m : catalog()) {
    if (m.id.find("'JA'") == std::string::npos) continue;
    ++prompts;
    EXPECT_NE(m.text.find("capitals"), std::string::npos) << where(m) << m.text;
    EXPECT_EQ(m.text.find("once more"), std::string::npos) << where(m) << m.text;
    EXPECT_EQ(m.text.find("again"), std::string::npos) << where(m) << m.text;
  }
  EXPECT_GE(prompts, 7);
}

TEST(EnglishCatalogRules, NoPluralInBrackets) {
  // A count has a line or a sentence of its own: "Frigate(s)" or "ship(s)"
  // reads like a form to fill in.
  static const std::regex bracketed(R"([A-Za-z]\((s|es)\))");
  for (const Message& m : catalog()) {
    EXPECT_FALSE(std::regex_search(m.text, bracketed)) << where(m) << m.text;
  }
}

TEST(EnglishCatalogRules, TypedAnswersDoNotRunIntoTheirPrompts) {
  // A prompt ends with a blank; where the game prints "? " after it, it
  // ends with neither a blank nor a colon ("Answer: ?").
  for (const auto& [prompt, questionMark] : gameSources().prompts) {
    const Message* m = messageWithId(prompt);
    if (m == nullptr || m->text.empty()) continue;
    const char last = m->text.back();
    if (questionMark) {
      EXPECT_TRUE(last != ' ' && last != ':' && last != '?') << where(*m) << '"' << m->text << '"';
    } else {
      EXPECT_EQ(last, ' ') << where(*m) << '"' << m->text << '"';
    }
  }
}

TEST(EnglishCatalogRules, NoBlankOfItsOwnBeforeANumberGap) {
  // The number brings its sign column: "lost{count} people" reads
  // "lost 5 people", and "lost {count}" would read "lost  5".
  const SourceTexts& s = gameSources();
  for (const std::string& name : s.numberGaps) {
    EXPECT_EQ(s.otherGaps.count(name), 0u) << "{" << name << "} is filled with numbers and text";
  }
  for (const Message& m : catalog()) {
    for (const std::string& name : s.numberGaps) {
      EXPECT_EQ(m.text.find(" {" + name + "}"), std::string::npos) << where(m) << m.text;
    }
  }
  // The same for a label the number follows: "Our energy:" and " 4000"
  // read "Our energy: 4000".
  for (const std::string& label : s.numberLabels) {
    const Message* m = messageWithId(label);
    ASSERT_NE(m, nullptr) << label;
    EXPECT_NE(m->text.back(), ' ') << where(*m) << '"' << m->text << '"';
  }
}

}  // namespace
}  // namespace nerok::testing
