/*
 * Scans the game's sources for what the catalog tests check translations against: the texts shown
 * as prompts, with whether "? " follows each, the labels a number follows, the names of gaps split
 * into number gaps and others, and the letter keys menus take. Every .cpp and .h file is read with
 * its comments blanked, and the helpers that pass a question on to a reader (askers) are gathered
 * from all files before any file is scanned. The scanners work on raw text, finding calls by name
 * and bracket depth and splitting their arguments at top-level commas. The result for the game's
 * src folder is built once and shared by the tests.
 */
#include "catalog/source_texts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string_view>
#include <vector>

namespace nerok::testing {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Skips the string or character literal that starts at i; returns the
// index after it.
std::size_t skipLiteral(const std::string& s, std::size_t i) {
  const char quote = s[i];
  for (++i; i < s.size() && s[i] != quote; ++i) {
    if (s[i] == '\\') ++i;
  }
  return i + 1;
}

// The code with its comments blanked out, so that a word in a comment is
// never taken for a call.
std::string withoutComments(const std::string& s) {
  std::string out = s;
  for (std::size_t i = 0; i < out.size();) {
    if (out[i] == '"' || out[i] == '\'') {
      i = skipLiteral(out, i);
    } else if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const std::size_t end = out.find("*/", i);
      // An unclosed block comment blanks the rest of the file.
      const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
      while (i < stop) out[i++] = ' ';
    } else {
      ++i;
    }
  }
  return out;
}

// The index of the bracket that closes the one at open, or npos.
std::size_t closing(const std::string& s, std::size_t open) {
  // All three kinds of bracket count alike and brackets inside literals are passed over; open must
  // index a bracket. For "f(a, g(b))" from the first '(' the depth runs 1, 2, 1, 0 and the last
  // ')' is returned.
  int depth = 0;
  for (std::size_t i = open; i < s.size();) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      i = skipLiteral(s, i);
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) return i;
    }
    ++i;
  }
  return std::string::npos;
}

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

// The parts of a list at its top-level commas.
std::vector<std::string> splitList(const std::string& s) {
  // Commas inside brackets or literals do not split: tr("a, b"), true gives two parts. An empty
  // text still gives one empty part, so a call with no arguments has one argument here.
  std::vector<std::string> parts;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      i = skipLiteral(s, i);
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(trimmed(s.substr(start, i - start)));
      start = i + 1;
    }
    ++i;
  }
  parts.push_back(trimmed(s.substr(start)));
  return parts;
}

bool isNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The arguments of every call of name( in the code.
std::vector<std::vector<std::string>> callsOf(const std::string& code, const std::string& name) {
  std::vector<std::vector<std::string>> calls;
  const std::string call = name + "(";
  // A match right after a name character is part of a longer name: myreadText( is not taken,
  // obj.readText( is; a blank between name and bracket is not found.
  for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
    if (at > 0 && isNameCharacter(code[at - 1])) continue;
    const std::size_t open = at + name.size();
    const std::size_t close = closing(code, open);
    if (close == std::string::npos) continue;
    calls.push_back(splitList(code.substr(open + 1, close - open - 1)));
  }
  return calls;
}

// A source text (Latin-1, C escapes) as the catalog holds it (UTF-8).
std::string decoded(std::string_view literal) {
  std::string out;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    // After its escape is resolved, each byte is taken as a Latin-1 character: below 0x80 it
    // stays, above it becomes two UTF-8 bytes, 0xE4 giving 0xC3 0xA4.
    unsigned char c = static_cast<unsigned char>(literal[i]);
    if (c == '\\' && i + 1 < literal.size()) {
      const char e = literal[++i];
      if (e == 'n') {
        c = '\n';
      } else if (e == 't') {
        c = '\t';
      } else if (e == 'x') {
        // \x takes every hex digit that follows, and only the low byte of the value is kept.
        std::size_t digits = 0;
        while (i + 1 + digits < literal.size() &&
               std::isxdigit(static_cast<unsigned char>(literal[i + 1 + digits]))) {
          ++digits;
        }
        c = static_cast<unsigned char>(
            std::stoi(std::string(literal.substr(i + 1, digits)), nullptr, 16));
        i += digits;
      } else {
        c = static_cast<unsigned char>(e);
      }
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

// The texts marked by marker("...") in an expression, each made of the
// adjacent literals that follow the marker.
std::vector<std::string> markedTexts(const std::string& expression, const std::string& marker) {
  std::vector<std::string> texts;
  for (std::size_t at = expression.find(marker); at != std::string::npos;
       at = expression.find(marker, at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(expression[at - 1])) ||
                   expression[at - 1] == '_')) {
      continue;
    }
    // After the marker, literals separated only by whitespace are joined: tr("ab" "cd") gives
    // "abcd". Anything else after the marker, as in tr(name), leaves text empty and adds nothing.
    std::size_t i = at + marker.size();
    std::optional<std::string> text;
    for (;;) {
      while (i < expression.size() && std::isspace(static_cast<unsigned char>(expression[i]))) ++i;
      if (i >= expression.size() || expression[i] != '"') break;
      const std::size_t end = skipLiteral(expression, i);
      text = text.value_or("") + decoded(std::string_view(expression).substr(i + 1, end - i - 2));
      i = end;
    }
    if (text) texts.push_back(*text);
  }
  return texts;
}

// The texts of a struct's field in the rows of the tables of that struct
// in the same file: tr(source.prompt) shows the prompt column of kSources.
std::vector<std::string> fieldTexts(const std::string& code, const std::string& field) {
  std::vector<std::string> texts;
  const std::regex structure(R"(struct (\w+) \{)");
  for (auto s = std::sregex_iterator(code.begin(), code.end(), structure);
       s != std::sregex_iterator(); ++s) {
    // open is the struct's brace. Members are split at ';' and column counts the non-empty ones up
    // to the one ending in the field's name: in struct Source { Key key; const char* prompt; } the
    // prompt column is 1.
    const std::size_t open = s->position() + s->length() - 1;
    const std::string body = code.substr(open + 1, closing(code, open) - open - 1);
    std::optional<std::size_t> column;
    std::size_t index = 0;
    std::istringstream members(body);
    for (std::string member; std::getline(members, member, ';');) {
      member = trimmed(member);
      if (member.empty()) continue;
      if (std::regex_search(member, std::regex("\\b" + field + "$"))) column = index;
      ++index;
    }
    if (!column) continue;
    // A table of rows (Source kSources[] = {{...}, ...}) or a single value
    // (Conversion kWeapons{...}).
    const std::regex table("\\b" + (*s)[1].str() + R"( \w+(\[\] = )?\{)");
    for (auto t = std::sregex_iterator(code.begin(), code.end(), table);
         t != std::sregex_iterator(); ++t) {
      const std::size_t open = t->position() + t->length() - 1;
      const std::string inside = code.substr(open + 1, closing(code, open) - open - 1);
      std::vector<std::string> rows;
      // The table form ([] = {) gives a row for each braced part of its list, its outer braces
      // stripped; the single value is one row.
      if ((*t)[1].matched) {
        for (const std::string& row : splitList(inside)) {
          if (!row.empty() && row.front() == '{') rows.push_back(row.substr(1, row.size() - 2));
        }
      } else {
        rows.push_back(inside);
      }
      for (const std::string& row : rows) {
        const std::vector<std::string> cells = splitList(row);
        // Only texts marked N_( in that cell count; a row too short for the column adds nothing.
        if (*column < cells.size()) {
          for (const std::string& text : markedTexts(cells[*column], "N_(")) texts.push_back(text);
        }
      }
    }
  }
  return texts;
}

// The German texts an expression passed as a prompt can show: its tr()
// texts, a table's column, or the value given to a name in the same file.
std::vector<std::string> promptTexts(const std::string& expression, const std::string& code) {
  // The three forms are tried in order and only the first that fits gives texts: literal tr texts,
  // then exactly tr(x.field), then a bare name.
  std::vector<std::string> texts = markedTexts(expression, "tr(");
  if (!texts.empty()) return texts;
  static const std::regex field(R"(tr\(\w+\.(\w+)\))");
  static const std::regex name(R"(\w+)");
  std::smatch m;
  if (std::regex_match(expression, m, field)) {
    return fieldTexts(code, m[1]);
  }
  if (std::regex_match(expression, name)) {
    // The name must stand as a whole word before = but not ==; the texts are taken from each such
    // assignment up to its next ';'.
    const std::regex given("\\b" + expression + R"(\s*=(?!=))");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), given);
         it != std::sregex_iterator(); ++it) {
      const std::size_t from = it->position() + it->length();
      const std::size_t end = code.find(';', from);
      for (const std::string& text : markedTexts(code.substr(from, end - from), "tr(")) {
        texts.push_back(text);
      }
    }
  }
  return texts;
}

// A helper that passes its question on as the prompt of a typed answer:
// contactAsks(console, question, reply) reads readText(question, false).
struct Asker {
  // question is the position, among the helper's parameters, of the one passed on as the prompt.
  std::string name;
  std::size_t question;
  std::optional<std::size_t> markArgument;  // the parameter passed on as questionMark
  bool mark = false;                        // else the constant passed
};

// A parameter's position in a list of declarations ("std::string_view
// question"), or none.
std::optional<std::size_t> parameterIndex(const std::vector<std::string>& parameters,
                                          const std::string& name) {
  // Only a plain name can be a parameter, so tr(...) is never found. A declaration matches when it
  // ends in the name after a non-name character: std::string_view question matches question.
  if (name.empty() || !std::all_of(name.begin(), name.end(), isNameCharacter)) return std::nullopt;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string& p = parameters[i];
    if (p.size() > name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0 &&
        !isNameCharacter(p[p.size() - name.size() - 1])) {
      return i;
    }
  }
  return std::nullopt;
}

// Functions defined as name(Console& console, ...) { ... } that pass one of
// their parameters to readNumber or readText as the prompt.
std::vector<Asker> askersIn(const std::string& code) {
  std::vector<Asker> askers;
  const std::string marker = "(Console& ";
  for (std::size_t open = code.find(marker); open != std::string::npos;
       open = code.find(marker, open + 1)) {
    // The function's name is the run of name characters right before the bracket; a lambda's
    // [](Console& ...) gives none and is passed over.
    std::size_t start = open;
    while (start > 0 && isNameCharacter(code[start - 1])) --start;
    const std::size_t close = closing(code, open);
    if (start == open || close == std::string::npos) continue;
    const std::size_t body = code.find_first_not_of(" \t\n", close + 1);
    // Only a definition counts: a brace must follow the closing bracket, so declarations and calls
    // are skipped.
    if (body == std::string::npos || code[body] != '{') continue;
    const std::string bodyText = code.substr(body, closing(code, body) - body + 1);
    const std::vector<std::string> parameters = splitList(code.substr(open + 1, close - open - 1));
    for (const char* reader : {"readNumber", "readText"}) {
      for (const std::vector<std::string>& args : callsOf(bodyText, reader)) {
        // A reader call with two arguments whose prompt is a parameter makes the function an
        // asker; its mark is the parameter passed second, or else whether the constant is true.
        if (args.size() != 2) continue;
        const std::optional<std::size_t> question = parameterIndex(parameters, args[0]);
        if (!question) continue;
        askers.push_back({code.substr(start, open - start), *question,
                          parameterIndex(parameters, args[1]), args[1] == "true"});
      }
    }
  }
  return askers;
}

void scanPrompts(const std::string& code, const std::vector<Asker>& askers, SourceTexts& found) {
  // Each text maps to whether "? " follows it; a text noted twice keeps the last mark.
  auto note = [&](const std::string& prompt, bool mark) {
    for (const std::string& text : promptTexts(prompt, code)) found.prompts[text] = mark;
  };
  for (const char* reader : {"readNumber", "readText"}) {
    for (const std::vector<std::string>& args : callsOf(code, reader)) {
      if (args.size() == 2) note(args[0], args[1] == "true");
    }
  }
  // Askers come from every file, so a helper is found where another file calls it. Its own
  // definition matches as a call too, but a declaration such as std::string_view question yields
  // no text.
  for (const Asker& asker : askers) {
    for (const std::vector<std::string>& args : callsOf(code, asker.name)) {
      if (asker.question >= args.size()) continue;
      bool mark = asker.mark;
      if (asker.markArgument) {
        if (*asker.markArgument >= args.size()) continue;
        mark = args[*asker.markArgument] == "true";
      }
      note(args[asker.question], mark);
    }
  }
}

// printLine(text, number[, after]) and the helpers that pass their text and
// number on to it.
void scanNumberLabels(const std::string& code, SourceTexts& found) {
  for (const char* printer : {"printLine", "lineWith", "valueLine"}) {
    for (const std::vector<std::string>& args : callsOf(code, printer)) {
      // Only calls with a number after the text and tr( in the first argument count.
      if (args.size() < 2 || args[0].find("tr(") == std::string::npos) continue;
      for (const std::string& text : promptTexts(args[0], code)) found.numberLabels.insert(text);
    }
  }
}

void scanGaps(const std::string& code, SourceTexts& found) {
  // fill gets the text, then {"name", value} pairs; the value stops before any bracket, so
  // {"count", signColumn(n)} makes count a number gap, and any other value an other gap.
  static const std::regex value(R"re(\{\s*"(\w+)"\s*,\s*([\w:.]+))re");
  for (const std::vector<std::string>& args : callsOf(code, "fill")) {
    for (std::size_t i = 1; i < args.size(); ++i) {
      for (auto it = std::sregex_iterator(args[i].begin(), args[i].end(), value);
           it != std::sregex_iterator(); ++it) {
        ((*it)[2] == "signColumn" ? found.numberGaps : found.otherGaps).insert((*it)[1]);
      }
    }
  }
}

// Letter keys: those that readChoiceKey is given, and those that begin the
// rows of a menu's table ({"k", ...}).
void scanKeys(const std::string& code, SourceTexts& found) {
  auto noteLetter = [&found](const std::string& literal) {
    // Only a literal holding exactly one letter, such as "k", gives a key; digits and longer texts
    // give none.
    if (literal.size() == 3 && std::isalpha(static_cast<unsigned char>(literal[1]))) {
      found.letterKeys.insert(literal[1]);
    }
  };
  for (const std::vector<std::string>& args : callsOf(code, "readChoiceKey")) {
    static const std::regex literal(R"re("[^"]*")re");
    for (const std::string& arg : args) {
      for (auto it = std::sregex_iterator(arg.begin(), arg.end(), literal);
           it != std::sregex_iterator(); ++it) {
        noteLetter(it->str());
      }
    }
  }
  // A table row starting {"k" counts only when a comma follows the closing quote, past any blanks.
  for (std::size_t at = code.find("{\""); at != std::string::npos; at = code.find("{\"", at + 1)) {
    const std::size_t comma = code.find_first_not_of(" \t\n", at + 4);
    if (at + 3 < code.size() && code[at + 3] == '"' && comma != std::string::npos &&
        code[comma] == ',') {
      noteLetter(code.substr(at + 1, 3));
    }
  }
}

}  // namespace

SourceTexts scanSources(const std::filesystem::path& sourceDir) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".cpp" || extension == ".h") {
      files.push_back(withoutComments(readFile(entry.path())));
    }
  }
  // All askers are gathered before any file is scanned, so calls in any file can be matched.
  std::vector<Asker> askers;
  for (const std::string& code : files) {
    for (const Asker& asker : askersIn(code)) askers.push_back(asker);
  }
  SourceTexts found;
  for (const std::string& code : files) {
    scanPrompts(code, askers, found);
    scanGaps(code, found);
    scanNumberLabels(code, found);
    scanKeys(code, found);
  }
  return found;
}

const SourceTexts& gameSources() {
  // The src folder sits in the folder that holds the catalog's folder; the scan runs once and is
  // kept for every test.
  static const SourceTexts found =
      scanSources(std::filesystem::path(NEROK_CATALOG).parent_path().parent_path() / "src");
  return found;
}

}  // namespace nerok::testing
