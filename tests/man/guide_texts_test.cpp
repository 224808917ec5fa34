// The player's guide stands in four places: in English in the README and
// the manual page, in German in doc/guide.de.md and the German manual
// page. Each pair says the same, word for word and headings included; only
// the markup differs.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace nerok::testing {
namespace {

// The source folder: po/en.po lies in it.
std::filesystem::path sourceFile(const std::string& name) {
  return std::filesystem::path(NEROK_CATALOG).parent_path().parent_path() / name;
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The text from the line that begins with first up to the line that begins
// with end, which is left out.
std::string between(const std::string& text, const std::string& first, const std::string& end) {
  const std::size_t from = text.find("\n" + first);
  if (from == std::string::npos) return {};
  const std::size_t to = text.find("\n" + end, from + 1);
  return text.substr(from + 1, to == std::string::npos ? std::string::npos : to - from);
}

// The typographic quotes and dashes of UTF-8 text, which separate words
// as their plain forms do.
const char* const kPunctuation[] = {"\u201E", "\u201C", "\u201D", "\u2018",
                                    "\u2019", "\u2013", "\u2014"};

// The words of a text, in order: runs of letters (any beyond ASCII too),
// digits, and apostrophes within a word. Everything else, markup and
// punctuation, separates them.
std::vector<std::string> words(std::string text) {
  for (const std::string mark : kPunctuation) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.replace(at, mark.size(), " ");
    }
  }
  std::vector<std::string> found;
  std::string word;
  auto finish = [&] {
    while (!word.empty() && word.back() == '\'') word.pop_back();
    if (!word.empty()) found.push_back(word);
    word.clear();
  };
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || u >= 0x80 || (c == '\'' && !word.empty())) {
      word += c;
    } else {
      finish();
    }
  }
  finish();
  return found;
}

// Markdown as the guide uses it: headings, list items, **bold**, `code`.
std::string markdownText(const std::string& markdown) {
  std::string text;
  std::istringstream lines(markdown);
  for (std::string line; std::getline(lines, line);) {
    text += line + '\n';
  }
  for (const std::string mark : {"**", "`", "#"}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.erase(at, mark.size());
    }
  }
  return text;
}

// Roff as the manual pages use it: a request line keeps its arguments
// (the words of .B, .BR, .SS), and the escapes for characters become
// those characters.
std::string roffText(const std::string& roff) {
  static const std::pair<const char*, const char*> kEscapes[] = {
      {"\\(:a", "\xC3\xA4"}, {"\\(:o", "\xC3\xB6"}, {"\\(:u", "\xC3\xBC"}, {"\\(:A", "\xC3\x84"},
      {"\\(:O", "\xC3\x96"}, {"\\(:U", "\xC3\x9C"}, {"\\(ss", "\xC3\x9F"}, {"\\(lq", "\""},
      {"\\(rq", "\""},       {"\\(Bq", "\""},       {"\\(bu", " "},        {"\\%", ""},
      {"\\-", "-"},          {"\\&", ""},           {"\\fB", ""},          {"\\fI", ""},
      {"\\fR", ""},          {"\\fP", ""},
  };
  std::string text;
  std::istringstream lines(roff);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".\\\"", 0) == 0) continue;  // a comment
    if (!line.empty() && line[0] == '.') {
      const std::size_t space = line.find(' ');
      const std::string request = line.substr(1, space == std::string::npos ? space : space - 1);
      // Requests that only lay out the text: their arguments are no words.
      if (request == "TP" || request == "PP" || request == "IP" || request == "LP" ||
          request == "br" || request == "sp" || request == "RS" || request == "RE") {
        continue;
      }
      line = space == std::string::npos ? "" : line.substr(space + 1);
    }
    text += line + '\n';
  }
  for (const auto& [escape, character] : kEscapes) {
    const std::string from = escape;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, from.size(), character);
    }
  }
  return text;
}

// Where two lists of words part, with a few words of each around it.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return {};
  auto around = [i](const std::vector<std::string>& list) {
    std::string shown;
    for (std::size_t k = i < 6 ? 0 : i - 6; k < list.size() && k < i + 6; ++k) {
      shown += (k == i ? "[" : "") + list[k] + (k == i ? "] " : " ");
    }
    return shown;
  };
  return "word " + std::to_string(i + 1) + ":\n  " + around(a) + "\n  " + around(b);
}

struct GuidePair {
  const char* language;
  std::string markdown;  // the guide in Markdown
  std::string roff;      // the same guide in the manual page
};

std::vector<GuidePair> guides() {
  const std::string readme = readText(sourceFile("README.md"));
  return {
      {"English", between(readme, "## First steps", "## Settings"),
       between(readText(sourceFile("man/nerok.6")), ".SS First steps", ".SH ")},
      {"German", readText(sourceFile("doc/guide.de.md")),
       between(readText(sourceFile("man/de/nerok.6")), ".SS Erste Schritte", ".SH ")},
  };
}

TEST(PlayersGuide, SaysTheSameInTheManualPage) {
  for (const GuidePair& guide : guides()) {
    const std::vector<std::string> markdown = words(markdownText(guide.markdown));
    const std::vector<std::string> roff = words(roffText(guide.roff));
    EXPECT_GT(markdown.size(), 500u) << guide.language << ": the guide was not found";
    EXPECT_EQ(firstDifference(markdown, roff), "") << guide.language << ", Markdown then roff";
  }
}

TEST(PlayersGuide, OpensWithFirstStepsThenPlayingWell) {
  // The web page shows the README's two sections as its English guide.
  const std::string readme = readText(sourceFile("README.md"));
  const std::size_t first = readme.find("\n## First steps\n");
  const std::size_t then = readme.find("\n## Playing well\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(then, std::string::npos);
  EXPECT_LT(first, then);
  EXPECT_EQ(readme.find("\n## ", first + 1), then);
  const std::string german = readText(sourceFile("doc/guide.de.md"));
  EXPECT_EQ(german.rfind("# Erste Schritte\n", 0), 0u);
  EXPECT_NE(german.find("\n# Gut spielen\n"), std::string::npos);
}

}  // namespace
}  // namespace nerok::testing
